/*
 * Builds the common dialog frame and its push buttons, each named and placed as designed.
 */
#include "dialog_frame.h"

namespace pickers {

void SetUpDialog(vcl::TForm &form, const std::string &designCaption, int clientWidth,
                 int clientHeight, vcl::TBorderIcons icons)
{
    form.SetName(designCaption);
    // The design name serves as the caption until a caller sets its own, as TavoGetDatabase does
    // with the dialog title.
    form.SetCaption(designCaption);
    form.SetBorderStyle(vcl::bsDialog);
    form.SetBorderIcons(icons);
    form.SetPosition(vcl::poScreenCenter);
    form.SetClientSize(clientWidth, clientHeight);
    form.SetFont(vcl::TFont("MS Sans Serif", 8));
    form.SetColor(vcl::clBtnFace);
}

vcl::TButton *NewPushButton(vcl::TForm &form, const std::string &name, const std::string &caption,
                            vcl::TModalResult result, int left, int top, int tabOrder)
{
    // Every push button is 75 by 25.
    auto *button = Place(new vcl::TButton(&form), name, left, top, 75, 25, tabOrder);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

}  // namespace pickers
