/*
 * Maps Windows-1252 bytes to UTF-16 and back with one 32-entry table for 0x80..0x9F. Every other
 * byte is the Latin-1 code point of the same value.
 */
#include "codepage_1252.h"

#include <array>
#include <cstddef>

namespace win::cp1252 {
namespace {

// Bytes 0x80..0x9F; every other byte is the code point of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};
constexpr unsigned kHighFirst = 0x80;

bool InHighRange(char32_t value)
{
    return value >= kHighFirst && value < kHighFirst + kHighControls.size();
}

}  // namespace

char16_t ToUnicode(unsigned char byte)
{
    return InHighRange(byte) ? kHighControls[byte - kHighFirst] : char16_t{byte};
}

std::optional<unsigned char> FromUnicode(char32_t codePoint)
{
    // Code points in 0x80..0x9F skip this shortcut and go through the table. For example, 0x81 is
    // found at index 1, while 0x80 has no byte because byte 0x80 is the euro sign.
    if (codePoint < 0x100 && !InHighRange(codePoint)) return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<unsigned char>(kHighFirst + i);
    }
    return std::nullopt;
}

}  // namespace win::cp1252
