/*
 * Builds the third wizard step for the OCR server option: a checkbox that enables the identity
 * edit and the choice of what to send, with Images as the default. Each click on the checkbox
 * applies its state to the dependent controls again, and CollectSettings copies the controls into
 * OcrEnabled, OcrIdentity and OcrMode.
 */
#include "outfitter/post_install_step3.h"

using namespace vcl;

namespace outfitter {

TStep3Dlg::TStep3Dlg(TForm *owner)
    : TWizardStepDlg(owner, "Step3Dlg", "Step 3:  Tavo/OCR Server option...", 483, 211,
                     StepButtons{})
{
    checkEnable = PlaceNew<TCheckBox>(this, "checkEnable", 168, 38, 200, 17);
    checkEnable->SetCaption("Enable Tavo/OCR Server");

    labelIdentity = AddCaption("labelIdentity", 184, 64, "Tavo/OCR Server Notes/Domino identity");
    editIdentity = PlaceNew<TEdit>(this, "editIdentity", 184, 80, 290, 21);

    labelSendAs = AddCaption("labelSendAs", 184, 110, "Send OCR requests as:");
    radioImages = PlaceNew<TRadioButton>(this, "radioImages", 196, 126, 120, 17);
    radioImages->SetCaption("Images");
    radioImages->SetChecked(true);
    radioTavoObjects = PlaceNew<TRadioButton>(this, "radioTavoObjects", 196, 144, 120, 17);
    radioTavoObjects->SetCaption("Tavo objects");

    checkEnable->OnClick = [this](TObject *sender) { ChangeCheck(sender); };
    // Called once after all controls exist, so the dependent controls start in the state that
    // matches the checkbox.
    EnableOcrControls();
}

void TStep3Dlg::ChangeCheck(TObject *) { EnableOcrControls(); }

void TStep3Dlg::EnableOcrControls()
{
    const bool enabled = checkEnable->Checked();
    for (TControl *control : std::initializer_list<TControl *>{
             labelIdentity, editIdentity, labelSendAs, radioImages, radioTavoObjects}) {
        control->SetEnabled(enabled);
    }
}

void TStep3Dlg::CollectSettings()
{
    // Both flags are stored as 1 or 0: OcrMode is 1 for Images and 0 for Tavo objects. The
    // identity is read even while the option is disabled.
    OcrEnabled = checkEnable->Checked() ? 1 : 0;
    OcrIdentity = editIdentity->Text();
    OcrMode = radioImages->Checked() ? 1 : 0;
}

}  // namespace outfitter
