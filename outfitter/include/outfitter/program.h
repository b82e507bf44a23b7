// The program's start, run and stop.
#ifndef OUTFITTER_OUTFITTER_PROGRAM_H
#define OUTFITTER_OUTFITTER_PROGRAM_H

#include "outfitter/about_form.h"

namespace outfitter {

// The about box with the program's texts, shown without waiting: the splash screen.
vcl::FormPtr<TAboutForm> ShowSplash();

// Shows the about box as a splash while the main window is made, then runs the message loop
// until the main window closes. Returns the process exit code: 0, also after a critical
// start-up error; 1 when there is no display to show windows on.
int RunDbOutfitter();

}  // namespace outfitter

#endif
