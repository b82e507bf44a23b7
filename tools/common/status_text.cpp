#include "tools/status_text.h"

#include <array>

namespace tools {

std::string StatusText(LNSTATUS status)
{
    // Every text of the Notes client fits; LNGetErrorMessageText cuts one that would not.
    std::array<char, 512> buffer{};
    const LNINT length =
        LNGetErrorMessageText(status, buffer.data(), static_cast<LNINT>(buffer.size()), 0);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace tools
