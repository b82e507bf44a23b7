// The Windows-1252 code page as data: byte -> UTF-16 and back.
#pragma once

#include <optional>

namespace win::cp1252 {

// Every byte has a character; the five bytes the standard leaves undefined map to the C1
// controls of the same value, as Windows maps them.
char16_t ToUnicode(unsigned char byte);

// The byte for a code point, or nothing when the code page has no such character.
std::optional<unsigned char> FromUnicode(char32_t codePoint);

}  // namespace win::cp1252
