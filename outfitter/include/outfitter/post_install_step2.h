// Wizard step 2: the language and the predefined object descriptions.
#ifndef OUTFITTER_OUTFITTER_POST_INSTALL_STEP2_H
#define OUTFITTER_OUTFITTER_POST_INSTALL_STEP2_H

#include <vector>

#include "outfitter/wizard_step.h"

namespace outfitter {

class TStep2Dlg : public TWizardStepDlg {
public:
    explicit TStep2Dlg(vcl::TForm *owner);

    // Copies the controls into Language and DescriptionList.
    void CollectSettings();

    vcl::TRadioButton *langEnglish;
    vcl::TRadioButton *langLocal;
    vcl::TMemo *Descriptions;

    int Language = 1;  // 1 English, 0 Local
    std::vector<std::string> DescriptionList;
};

}  // namespace outfitter

#endif
