/*
 * Converts between UTF-8 byte offsets and character indexes by counting only bytes that start a
 * character, and decodes input that is not valid UTF-8 as ANSI.
 */
#include "text.h"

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
    // A cut inside a character still counts its lead byte: byte offset 1 in "é" gives 1.
    return CharCount(utf8.substr(0, byteOffset));
}

}  // namespace lnimpl::text
