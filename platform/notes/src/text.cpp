#include "text.h"

#include "win/unicode.h"
#include "win/winapi.h"

namespace lnimpl::text {

using win::unicode::AppendUtf16;
using win::unicode::AppendUtf8;
using win::unicode::DecodeUtf16;
using win::unicode::DecodeUtf8;
using win::unicode::kReplacementCharacter;

namespace {

// Database files keep names folded by this (their note_names index): a change here needs a
// new schema version in connection.cpp, so that older files rebuild the index when opened.
char32_t Fold(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if ((cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) ||
        (cp >= 0x14A && cp <= 0x177))
        return cp | 1;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E))
        return (cp & 1) ? cp + 1 : cp;
    if (cp == 0x178)
        return 0xFF;
    return cp;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size())
        if (!DecodeUtf8(bytes, i))
            return false;
    return true;
}

std::string FromAnsiOrUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    const int count = MultiByteToWideChar(CP_WINDOWS_1252, 0, bytes.data(),
                                          static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(count > 0 ? count : 0), u'\0');
    if (count > 0)
        MultiByteToWideChar(CP_WINDOWS_1252, 0, bytes.data(), static_cast<int>(bytes.size()),
                            wide.data(), count);
    return FromUtf16(wide);
}

std::size_t CharCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::size_t ByteOffset(std::string_view utf8, std::size_t charIndex)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == charIndex)
                return i;
            ++chars;
        }
    }
    return utf8.size();
}

std::size_t CharIndex(std::string_view utf8, std::size_t byteOffset)
{
    return CharCount(utf8.substr(0, byteOffset));
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        if (const auto cp = DecodeUtf8(utf8, i))
            AppendUtf8(out, Fold(*cp));
        else
            out.append(utf8.substr(start, i - start));  // ill-formed bytes stay as they are
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return FoldCase(a) == FoldCase(b);
}

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size())
        AppendUtf16(out, DecodeUtf8(utf8, i).value_or(kReplacementCharacter));
    return out;
}

std::string FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size())
        AppendUtf8(out, DecodeUtf16(utf16, i).value_or(kReplacementCharacter));
    return out;
}

}  // namespace lnimpl::text
