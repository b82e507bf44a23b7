// The accented Latin letters of the ANSI code page as base letter + combining mark. One table
// serves both composition (WC_COMPOSITECHECK) and collation (accents sort next to their base).
#pragma once

#include <optional>

namespace win::latin {

struct Decomposition {
    char32_t base;
    char32_t mark;  // a combining diacritical mark, U+0300..U+036F
};

bool IsCombiningMark(char32_t codePoint);

// The precomposed letter for base + mark, when the code page has one.
std::optional<char32_t> Compose(char32_t base, char32_t mark);

// The base letter and mark of a precomposed letter of the code page.
std::optional<Decomposition> Decompose(char32_t letter);

}  // namespace win::latin
