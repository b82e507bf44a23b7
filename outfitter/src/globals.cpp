#include "outfitter/globals.h"

#include <algorithm>
#include <array>

namespace outfitter {

std::string AclLevelName(int level)
{
    static constexpr std::array<const char *, 7> kNames = {
        "No access",     "Depositor access", "Reader access",  "Author access",
        "Editor access", "Designer access",  "Manager access",
    };
    if (level < 0 || level >= static_cast<int>(kNames.size())) {
        return "Unknown ACL level";
    }
    return kNames[static_cast<std::size_t>(level)];
}

std::string ShortenText(const std::string &text, int width)
{
    if (static_cast<int>(text.size()) <= width) {
        return text;
    }
    // A width too small to hold both ends gives no head or tail rather than a negative one.
    const int half = width / 2;
    const auto head = static_cast<std::size_t>(std::max(half - 2, 0));
    const auto tail = static_cast<std::size_t>(std::max(half - 1, 0));
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}

}  // namespace outfitter
