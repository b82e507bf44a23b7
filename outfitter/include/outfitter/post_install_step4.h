// Wizard step 4: the remote-delivery option; its Next button finishes the wizard.
#ifndef OUTFITTER_OUTFITTER_POST_INSTALL_STEP4_H
#define OUTFITTER_OUTFITTER_POST_INSTALL_STEP4_H

#include "outfitter/wizard_step.h"

namespace outfitter {

class TStep4Dlg : public TWizardStepDlg {
public:
    explicit TStep4Dlg(vcl::TForm *owner);

    // Copies the controls into RdEnabled and RdMailInDb.
    void CollectSettings();

    vcl::TCheckBox *checkEnable;
    vcl::TLabel *labelMailInDB;
    vcl::TEdit *editMailInDB;

    int RdEnabled = 0;
    std::string RdMailInDb;

private:
    void ChangeCheck(vcl::TObject *Sender);
    void EnableRdControls();
};

}  // namespace outfitter

#endif
