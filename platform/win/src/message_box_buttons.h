// The buttons of each message-box type, in the order Windows shows them.
#pragma once

#include <optional>
#include <span>

#include "win/winapi.h"

namespace win::message_box {

struct Button {
    int id;            // IDOK, IDYES, ...
    const char *name;  // as the button reads
};

// Nothing for a type whose button bits name no known button set.
std::optional<std::span<const Button>> ButtonsOf(UINT type);

// The button MB_DEFBUTTONn points at; the first one when n is beyond the buttons shown.
const Button &DefaultButton(UINT type);

}  // namespace win::message_box
