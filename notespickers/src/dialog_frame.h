// What the picker dialogs share in their look: a fixed dialog border, the centre of the screen,
// 8-point "MS Sans Serif" on button face, and controls named and placed as designed.
#pragma once

#include <string>

#include "vcl/vcl.h"

namespace pickers {

void SetUpDialog(vcl::TForm &form, const std::string &designCaption, int clientWidth,
                 int clientHeight, vcl::TBorderIcons icons);

// Names the control and places it; tabOrder < 0 leaves the tab order alone.
template <class Control>
Control *Place(Control *control, const std::string &name, int left, int top, int width, int height,
               int tabOrder = -1)
{
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    if constexpr (std::is_base_of_v<vcl::TWinControl, Control>) {
        if (tabOrder >= 0) control->SetTabOrder(tabOrder);
    }
    return control;
}

vcl::TButton *NewPushButton(vcl::TForm &form, const std::string &name, const std::string &caption,
                            vcl::TModalResult result, int left, int top, int tabOrder);

}  // namespace pickers
