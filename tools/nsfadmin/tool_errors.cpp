/*
 * Turns a Notes status into the message text Notes gives for it, or into "Notes status 0x..." when
 * no text comes back.
 */
#include "tool_errors.h"

#include <array>
#include <cstdio>

namespace nsfadmin {

std::string statusText(LNSTATUS status)
{
    std::array<char, 512> buffer{};
    const LNINT length =
        LNGetErrorMessageText(status, buffer.data(), static_cast<LNINT>(buffer.size()), 0);
    if (length <= 0) {
        std::snprintf(buffer.data(), buffer.size(), "Notes status 0x%08X", status);
        return buffer.data();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace nsfadmin
