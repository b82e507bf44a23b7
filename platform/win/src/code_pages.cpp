/*
 * Looks up carried single-byte pages and maps between their bytes and Unicode. Find scans
 * kCarriedPages by number. ToUnicode and FromUnicode pass ASCII through unchanged and use the
 * page's 128-entry table for 0x80..0xFF, with FromUnicode searching that table.
 */
#include "code_pages.h"

#include <algorithm>

namespace win::codepages {

const SingleBytePage *Find(UINT number)
{
    const auto page = std::find_if(kCarriedPages.begin(), kCarriedPages.end(),
                                   [&](const SingleBytePage &p) { return p.number == number; });
    return page == kCarriedPages.end() ? nullptr : &*page;
}

char16_t ToUnicode(const SingleBytePage &page, unsigned char byte)
{
    return byte < 0x80 ? char16_t{byte} : page.upper[byte - 0x80];
}

std::optional<unsigned char> FromUnicode(const SingleBytePage &page, char32_t codePoint)
{
    if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
    const auto found = std::find(page.upper.begin(), page.upper.end(), codePoint);
    if (found == page.upper.end()) return std::nullopt;
    return static_cast<unsigned char>(0x80 + (found - page.upper.begin()));
}

}  // namespace win::codepages
