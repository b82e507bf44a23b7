// Whole-text conversions between the ANSI code page (GetACP), UTF-8 and UTF-16. The exported
// conversion functions, every other part of the library (file names, console output) and the
// other layers (COM runtime, window framework, Notes client) go through these, so that one
// text reads the same everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/winapi.h"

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

WINAPI_EXPORT std::u16string AnsiToUtf16(std::string_view ansi);

// usedDefault, when given, is set to whether any character had no mapping.
WINAPI_EXPORT std::string Utf16ToAnsi(std::u16string_view text, const AnsiOptions &options = {},
                                      bool *usedDefault = nullptr);

// Ill-formed input becomes U+FFFD, or gives nothing when rejectInvalid is set.
WINAPI_EXPORT std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8,
                                                        bool rejectInvalid = false);
WINAPI_EXPORT std::optional<std::string> Utf16ToUtf8(std::u16string_view text,
                                                     bool rejectInvalid = false);
WINAPI_EXPORT bool IsValidUtf8(std::string_view bytes);

// File names and terminals on this system speak UTF-8.
WINAPI_EXPORT std::string AnsiToUtf8(std::string_view ansi);
WINAPI_EXPORT std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace win::text
