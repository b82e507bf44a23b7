/*
 * Builds the second wizard step with a language choice, English by default, and a memo for
 * predefined object descriptions; the controls are read only when CollectSettings copies them into
 * Language and DescriptionList.
 */
#include "outfitter/post_install_step2.h"

using namespace vcl;

namespace outfitter {

TStep2Dlg::TStep2Dlg(TForm *owner)
    : TWizardStepDlg(owner, "Step2Dlg",
                     "Step 2:  Language selection and preset object descriptions...", 506, 212,
                     StepButtons{})
{
    AddCaption("labelLanguage", 168, 40, "Choose language:");
    langEnglish = PlaceNew<TRadioButton>(this, "langEnglish", 260, 38, 113, 17);
    langEnglish->SetCaption("&English");
    langEnglish->SetChecked(true);
    langLocal = PlaceNew<TRadioButton>(this, "langLocal", 260, 56, 113, 17);
    langLocal->SetCaption("&Local");

    AddCaption("labelDescriptions1", 168, 84, "Predefined object");
    AddCaption("labelDescriptions2", 168, 97, "descriptions:");
    Descriptions = PlaceNew<TMemo>(this, "Descriptions", 260, 82, 238, 92);
    Descriptions->SetScrollBars(ssVertical);
}

void TStep2Dlg::CollectSettings()
{
    // English is stored as 1 and Local as 0.
    Language = langEnglish->Checked() ? 1 : 0;
    // One description is stored per memo line.
    DescriptionList = Descriptions->Lines().ToVector();
}

}  // namespace outfitter
