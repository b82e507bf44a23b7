#include "text.h"

#include <algorithm>

namespace lnimpl::text {

std::string FromAnsiOrUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return win::text::AnsiToUtf8(bytes);
}

std::size_t CharCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t ByteOffset(std::string_view utf8, std::size_t charIndex)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == charIndex) return i;
            ++chars;
        }
    }
    return utf8.size();
}

std::size_t CharIndex(std::string_view utf8, std::size_t byteOffset)
{
    return CharCount(utf8.substr(0, byteOffset));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Item names are compared on every item set: two ASCII texts need no folded copies. Any
    // other letter is left to the case-folding rule.
    const auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
    };
    if (ascii(a) && ascii(b)) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [&](char x, char y) { return lower(x) == lower(y); });
    }
    return FoldCase(a) == FoldCase(b);
}

}  // namespace lnimpl::text
