// UTF-8 helpers of the Notes client: the stand-in keeps every text as UTF-8.
#ifndef OUTFITTER_NOTES_TEXT_H
#define OUTFITTER_NOTES_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace lnimpl::text {

bool IsValidUtf8(std::string_view bytes);
// Valid UTF-8 is kept; anything else is read as Windows-1252 (the deliverables' ANSI).
std::string FromAnsiOrUtf8(std::string_view bytes);
std::size_t CharCount(std::string_view utf8);
// Byte offset of character index (clamped to the end).
std::size_t ByteOffset(std::string_view utf8, std::size_t charIndex);
std::size_t CharIndex(std::string_view utf8, std::size_t byteOffset);
// Simple case folding (ASCII, Latin-1, Latin Extended-A), for look-ups that ignore case.
std::string FoldCase(std::string_view utf8);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

}  // namespace lnimpl::text

#endif
