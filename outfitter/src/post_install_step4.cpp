/*
 * Builds the last wizard step for the remote delivery option: a checkbox that enables the MAILIN
 * database edit, with Next turned into a Finish button.
 */
#include "outfitter/post_install_step4.h"

using namespace vcl;

namespace outfitter {

TStep4Dlg::TStep4Dlg(TForm *owner)
    : TWizardStepDlg(owner, "Step4Dlg", "Step 4:  Tavo Remote delivery option...", 481, 211,
                     StepButtons{})
{
    NextBtn->SetCaption("&Finish");
    // kStepFinish is the result that ends the wizard loop and leads to writing the settings.
    NextBtn->SetModalResult(kStepFinish);

    checkEnable = PlaceNew<TCheckBox>(this, "checkEnable", 168, 38, 200, 17);
    checkEnable->SetCaption("Enable Tavo Remote delivery");

    labelMailInDB = AddCaption("labelMailInDB", 184, 64, "Tavo Remote delivery MAILIN database");
    editMailInDB = PlaceNew<TEdit>(this, "editMailInDB", 184, 80, 290, 21);

    checkEnable->OnClick = [this](TObject *sender) { ChangeCheck(sender); };
    // Every paint also collects the settings, in addition to the collection that follows Finish.
    OnPaint = [this](TObject *) { CollectSettings(); };
    EnableRdControls();
}

void TStep4Dlg::ChangeCheck(TObject *) { EnableRdControls(); }

void TStep4Dlg::EnableRdControls()
{
    const bool enabled = checkEnable->Checked();
    labelMailInDB->SetEnabled(enabled);
    editMailInDB->SetEnabled(enabled);
}

void TStep4Dlg::CollectSettings()
{
    RdEnabled = checkEnable->Checked() ? 1 : 0;
    // The MAILIN name is read even while the option is disabled; RdEnabled is 1 or 0.
    RdMailInDb = editMailInDB->Text();
}

}  // namespace outfitter
