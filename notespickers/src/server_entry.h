// Adding a server by name, as both server dialogs offer it.
#pragma once

#include "vcl/vcl.h"

namespace pickers {

// Asks for a server name and appends it to items when it is not empty, the server can be
// reached now and no item equals it without regard to case. Every rejection is silent and
// every error is swallowed; the dialog shows the hourglass while the server is tried.
// Returns the new item's index, or -1 when nothing was added.
int AddServerByName(vcl::TForm &dialog, vcl::TStrings &items);

}  // namespace pickers
