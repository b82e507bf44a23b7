// Wizard step 3: the OCR server option.
#ifndef OUTFITTER_OUTFITTER_POST_INSTALL_STEP3_H
#define OUTFITTER_OUTFITTER_POST_INSTALL_STEP3_H

#include "outfitter/wizard_step.h"

namespace outfitter {

class TStep3Dlg : public TWizardStepDlg {
public:
    explicit TStep3Dlg(vcl::TForm *owner);

    // Copies the controls into OcrEnabled, OcrIdentity and OcrMode.
    void CollectSettings();

    vcl::TCheckBox *checkEnable;
    vcl::TLabel *labelIdentity;
    vcl::TEdit *editIdentity;
    vcl::TLabel *labelSendAs;
    vcl::TRadioButton *radioImages;
    vcl::TRadioButton *radioTavoObjects;

    int OcrEnabled = 0;
    std::string OcrIdentity;
    int OcrMode = 1;  // 1 images, 0 Tavo objects

private:
    void ChangeCheck(vcl::TObject *Sender);
    void EnableOcrControls();
};

}  // namespace outfitter

#endif
