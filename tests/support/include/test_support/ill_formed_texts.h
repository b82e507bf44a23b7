// Ill-formed and edge texts with the one answer every converting entry must give. Byte texts are
// read both as UTF-8 and as the ANSI code page (Windows-1252), UTF-16 texts are written both
// ways; the answers are written out by hand, as Windows gives them. Where a UTF-8 reader meets an
// ill-formed sequence, each maximal subpart of it becomes one U+FFFD.
#pragma once

#include <string_view>

namespace illformed {

using namespace std::string_view_literals;

struct ByteText {
    const char *name;
    std::string_view bytes;
    std::u16string_view fromUtf8;
    bool validUtf8;
    std::u16string_view fromAnsi;
    std::string_view ansiAsUtf8;  // the ANSI reading, in UTF-8
    std::string_view utf8AsAnsi;  // the UTF-8 reading, in ANSI
};

inline constexpr ByteText kByteTexts[] = {
    {"empty", ""sv, u""sv, true, u""sv, ""sv, ""sv},
    {"embedded NUL", "a\0b"sv, u"a\0b"sv, true, u"a\0b"sv, "a\0b"sv, "a\0b"sv},
    {"Latin letters", "\xC4\x8Crka \xC3\xA9"sv, u"\u010Crka \u00E9"sv, true,
     u"\u00C4\u0152rka \u00C3\u00A9"sv, "\xC3\x84\xC5\x92rka \xC3\x83\xC2\xA9"sv, "?rka \xE9"sv},
    {"trade mark sign as UTF-8", "Tavo\xE2\x84\xA2"sv, u"Tavo\u2122"sv, true,
     u"Tavo\u00E2\u201E\u00A2"sv, "Tavo\xC3\xA2\xE2\x80\x9E\xC2\xA2"sv, "Tavo\x99"sv},
    {"trade mark byte 0x99", "Tavo\x99"sv, u"Tavo\uFFFD"sv, false, u"Tavo\u2122"sv,
     "Tavo\xE2\x84\xA2"sv, "Tavo?"sv},
    {"supplementary character", "\xF0\x9F\x98\x80"sv, u"\U0001F600"sv, true,
     u"\u00F0\u0178\u02DC\u20AC"sv, "\xC3\xB0\xC5\xB8\xCB\x9C\xE2\x82\xAC"sv, "?"sv},
    {"encoded high surrogate", "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv, false,
     u"\u00ED\u00A0\u20AC"sv, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"sv, "???"sv},
    {"encoded low surrogate", "\xED\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD"sv, false,
     u"\u00ED\u00BF\u00BF"sv, "\xC3\xAD\xC2\xBF\xC2\xBF"sv, "???"sv},
    {"overlong two-byte NUL", "\xC0\x80"sv, u"\uFFFD\uFFFD"sv, false, u"\u00C0\u20AC"sv,
     "\xC3\x80\xE2\x82\xAC"sv, "??"sv},
    {"overlong three-byte slash", "\xE0\x80\xAF"sv, u"\uFFFD\uFFFD\uFFFD"sv, false,
     u"\u00E0\u20AC\u00AF"sv, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"sv, "???"sv},
    {"overlong four-byte form", "\xF0\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, false,
     u"\u00F0\u20AC\u20AC\u20AC"sv, "\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"sv, "????"sv},
    {"past U+10FFFF", "\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, false,
     u"\u00F4\u0090\u20AC\u20AC"sv, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"sv, "????"sv},
    {"truncated at the end", "a\xE2\x84"sv, u"a\uFFFD"sv, false, u"a\u00E2\u201E"sv,
     "a\xC3\xA2\xE2\x80\x9E"sv, "a?"sv},
    {"truncated before ASCII",
     "\xF0\x9F\x98"
     "A"sv,
     u"\uFFFDA"sv, false,
     u"\u00F0\u0178\u02DC"
     u"A"sv,
     "\xC3\xB0\xC5\xB8\xCB\x9C"
     "A"sv,
     "?A"sv},
    {"lone continuation and 0xFF", "\x80\xFF"sv, u"\uFFFD\uFFFD"sv, false, u"\u20AC\u00FF"sv,
     "\xE2\x82\xAC\xC3\xBF"sv, "??"sv},
    {"the five undefined 1252 bytes", "\x81\x8D\x8F\x90\x9D"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"sv,
     false, u"\u0081\u008D\u008F\u0090\u009D"sv, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"sv,
     "?????"sv},
};

struct WideText {
    const char *name;
    std::u16string_view text;
    std::string_view toUtf8;
    bool validUtf16;
    std::string_view toAnsi;
};

inline constexpr WideText kWideTexts[] = {
    {"empty", u""sv, ""sv, true, ""sv},
    {"embedded NUL", u"a\0b"sv, "a\0b"sv, true, "a\0b"sv},
    {"surrogate pair", u"\xD83D\xDE00"sv, "\xF0\x9F\x98\x80"sv, true, "?"sv},
    {"lone high surrogate at the end", u"a\xD800"sv, "a\xEF\xBF\xBD"sv, false, "a?"sv},
    {"high surrogate before ASCII",
     u"\xD83D"
     u"A"sv,
     "\xEF\xBF\xBD"
     "A"sv,
     false, "?A"sv},
    {"lone low surrogate", u"\xDC00z"sv, "\xEF\xBF\xBDz"sv, false, "?z"sv},
    {"reversed pair", u"\xDE00\xD83D"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"sv, false, "??"sv},
    {"C1 controls of the undefined bytes", u"\x0081\x008D\x008F\x0090\x009D"sv,
     "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"sv, true, "\x81\x8D\x8F\x90\x9D"sv},
    {"trade mark sign", u"Tavo\x2122"sv, "Tavo\xE2\x84\xA2"sv, true, "Tavo\x99"sv},
    {"Latin-1 letter and euro sign", u"\x00E9\x20AC"sv, "\xC3\xA9\xE2\x82\xAC"sv, true,
     "\xE9\x80"sv},
    {"outside the code page", u"\x03A9\x010C"sv, "\xCE\xA9\xC4\x8C"sv, true, "??"sv},
    {"replacement character itself", u"\xFFFD"sv, "\xEF\xBF\xBD"sv, true, "?"sv},
    {"noncharacter U+FFFF", u"\xFFFF"sv, "\xEF\xBF\xBF"sv, true, "?"sv},
};

// Entries that take a NUL-terminated text see only what comes before the first NUL.
template <class Char>
constexpr std::basic_string_view<Char> UpToNul(std::basic_string_view<Char> text)
{
    return text.substr(0, text.find(Char{}));
}

}  // namespace illformed
