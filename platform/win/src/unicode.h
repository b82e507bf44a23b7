// UTF-8 and UTF-16 code units <-> code points, with Windows' view of what is ill-formed.
// The building blocks of the whole-text conversions (text_codecs) and of case folding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "win/winapi.h"

namespace win::unicode {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one code point at pos and advances pos. An ill-formed sequence gives nothing and
// advances past its maximal subpart, so each bad stretch yields exactly one replacement.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t &pos);

// Reads one code point at pos and advances pos; an unpaired surrogate gives nothing.
std::optional<char32_t> DecodeUtf16(std::u16string_view text, std::size_t &pos);

void AppendUtf8(std::string &out, char32_t codePoint);
void AppendUtf16(std::u16string &out, char32_t codePoint);

}  // namespace win::unicode
