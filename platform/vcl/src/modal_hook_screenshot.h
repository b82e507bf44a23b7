// Pictures of modal dialogs for a person to look at (OUTFITTER_SCREENSHOT_DIR).
#ifndef OUTFITTER_VCL_MODAL_HOOK_SCREENSHOT_H
#define OUTFITTER_VCL_MODAL_HOOK_SCREENSHOT_H

#include <string>

class QPixmap;
class QWidget;

namespace vcl::detail {

// The window as a person sees it: with the title bar and border a window manager gave it,
// or the client area where there is none (the offscreen platform).
QPixmap WindowPicture(QWidget &window);

// Writes the window as NNN-name.png into OUTFITTER_SCREENSHOT_DIR; does nothing without it.
void WriteScreenshot(QWidget &window, const std::string &name);

}  // namespace vcl::detail

#endif
