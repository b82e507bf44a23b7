// UTF-8 helpers of the Notes client: the stand-in keeps every text as UTF-8. Conversions and
// case folding are the Windows subset's, so a name reads and folds as it does everywhere else.
#ifndef OUTFITTER_NOTES_TEXT_H
#define OUTFITTER_NOTES_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "win/case_folding.h"
#include "win/text_codecs.h"

namespace lnimpl::text {

using win::text::EqualsIgnoringCase;
using win::text::FoldCase;
using win::text::IsValidUtf8;

// Valid UTF-8 is kept; anything else is read as Windows-1252 (the deliverables' ANSI).
std::string FromAnsiOrUtf8(std::string_view bytes);
std::size_t CharCount(std::string_view utf8);
// Byte offset of character index (clamped to the end).
std::size_t ByteOffset(std::string_view utf8, std::size_t charIndex);
std::size_t CharIndex(std::string_view utf8, std::size_t byteOffset);

}  // namespace lnimpl::text

#endif
