// Whole-text conversions between the ANSI code page (1252), UTF-8 and UTF-16. The exported
// conversion functions and every other part of the library (file names, console output)
// go through these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::text {

// What WC_COMPOSITECHECK does with a base letter followed by marks that do not compose into
// one character of the code page.
enum class CompositeCheck {
    Off,                // marks are converted on their own
    SeparateChars,      // base, then the default character for each mark (WC_SEPCHARS)
    DiscardNonSpacing,  // base only (WC_DISCARDNS)
    DefaultChar,        // one default character for the whole sequence (WC_DEFAULTCHAR)
};

struct AnsiOptions {
    CompositeCheck composite = CompositeCheck::Off;
    char defaultChar = '?';
};

std::u16string AnsiToUtf16(std::string_view ansi);

// usedDefault, when given, is set to whether any character had no mapping.
std::string Utf16ToAnsi(std::u16string_view text, const AnsiOptions &options = {},
                        bool *usedDefault = nullptr);

// Ill-formed input becomes U+FFFD, or gives nothing when rejectInvalid is set.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, bool rejectInvalid = false);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool rejectInvalid = false);

// File names and terminals on this system speak UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace win::text
