// Whole-text conversions for one given single-byte page; the exported Ansi* functions use
// the process's ANSI page, the code-page API the page its caller names.
#pragma once

#include <string>
#include <string_view>

#include "code_pages.h"
#include "win/text_codecs.h"

namespace win::text {

std::u16string SingleByteToUtf16(const codepages::SingleBytePage &page, std::string_view bytes);

std::string Utf16ToSingleByte(const codepages::SingleBytePage &page, std::u16string_view text,
                              const AnsiOptions &options, bool *usedDefault);

}  // namespace win::text
