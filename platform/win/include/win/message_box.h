// What a message box of each type shows: its buttons in order, the one Enter presses and
// what closing it answers. Every presenter of MessageBoxA draws boxes from this and keeps no
// table of its own, so the console and the window framework always agree.
#ifndef OUTFITTER_WIN_MESSAGE_BOX_H
#define OUTFITTER_WIN_MESSAGE_BOX_H

#include <cstddef>
#include <optional>
#include <span>

#include "win/winapi.h"

namespace win::message_box {

struct Button {
    int id;             // what MessageBoxA returns when it is pressed: IDOK, IDYES, ...
    const char *name;   // the label without spaces or access key ("TryAgain"), for naming controls
    const char *label;  // as the button reads; '&' marks the access key ("&Try Again")
};

struct Layout {
    std::span<const Button> buttons;  // left to right
    std::size_t defaultIndex;         // MB_DEFBUTTONn; the first button when n is beyond them
    int closeAnswer;  // what the close box and Escape answer; 0 when they do nothing
};

// Nothing for a type whose button bits name no known button set.
WINAPI_EXPORT std::optional<Layout> LayoutOf(UINT type);

// The button that answers `id` in whichever box has it; null when no box has such a button.
WINAPI_EXPORT const Button *ButtonAnswering(int id);

}  // namespace win::message_box

#endif
