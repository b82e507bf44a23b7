// What the four steps of the post-installation wizard share: the picture panel on the left,
// the heading with its shadow and separator, and the Back / Next / Exit buttons, whose modal
// results are the steps' outcomes.
#ifndef OUTFITTER_OUTFITTER_WIZARD_STEP_H
#define OUTFITTER_OUTFITTER_WIZARD_STEP_H

#include <string>

#include "vcl/vcl.h"

namespace outfitter {

inline constexpr vcl::TModalResult kStepFinish = vcl::mrOk;
inline constexpr vcl::TModalResult kStepExit = vcl::mrCancel;
inline constexpr vcl::TModalResult kStepNext = vcl::mrYes;
inline constexpr vcl::TModalResult kStepBack = vcl::mrNo;

struct StepButtons {
    bool backEnabled = true;
    bool nextEnabled = true;
};

class TWizardStepDlg : public vcl::TForm {
public:
    vcl::TPanel *PicturePanel;
    vcl::TImage *Picture;
    vcl::TLabel *HeadingShadow;
    vcl::TLabel *Heading;
    vcl::TPanel *HeadingSeparator;
    vcl::TButton *BackBtn;
    vcl::TButton *NextBtn;
    vcl::TButton *ExitBtn;

protected:
    TWizardStepDlg(vcl::TForm *owner, const std::string &name, const std::string &caption,
                   int clientWidth, int clientHeight, StepButtons buttons);

    // A caption label of the step's own controls.
    vcl::TLabel *AddCaption(const std::string &name, int left, int top, const std::string &text);
};

}  // namespace outfitter

#endif
