#include "picker_text.h"

#include <vector>

#include "win/case_folding.h"
#include "win/text_codecs.h"

namespace pickers {

namespace {

constexpr std::u16string_view kLocal = u"Local";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// How many leading code units of text fit into limit units without splitting a pair.
std::size_t BoundedLength(std::u16string_view text, std::size_t limit)
{
    if (text.size() <= limit) return text.size();
    return limit > 0 && IsHighSurrogate(text[limit - 1]) ? limit - 1 : limit;
}

}  // namespace

std::u16string_view ArgumentText(LPCWSTR text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

std::string ToAnsi(std::u16string_view text, std::size_t bufferBytes)
{
    win::text::AnsiOptions options;
    options.composite = win::text::CompositeCheck::SeparateChars;
    std::string ansi = win::text::Utf16ToAnsi(text, options);
    // The code page has one byte per character, so any byte count is a character boundary.
    if (bufferBytes > 0 && ansi.size() >= bufferBytes) ansi.resize(bufferBytes - 1);
    return ansi;
}

std::u16string Bounded(std::u16string_view text, std::size_t units)
{
    return std::u16string(text.substr(0, BoundedLength(text, units == 0 ? 0 : units - 1)));
}

std::u16string ToUtf16(std::string_view ansi, std::size_t units)
{
    return Bounded(win::text::AnsiToUtf16(ansi), units);
}

void WriteBounded(std::u16string_view text, WCHAR *buffer, std::size_t units)
{
    if (units == 0) return;
    const std::size_t length = BoundedLength(text, units - 1);
    text.copy(buffer, length);
    buffer[length] = u'\0';
}

std::u16string TranslateNotesText(const LNString &text, std::size_t units)
{
    std::vector<char16_t> buffer(units + 1, u'\0');
    const LNSTATUS status = LNStringTranslate(text, 0, static_cast<LNINT>(units), buffer.data());
    // A cut text is still a valid, shorter text; anything else is the API's failure.
    if (status != LNNOERROR && status != LNERR_TEXT_TRUNCATED) throw status;
    return std::u16string(buffer.data());
}

bool IsLocalServer(std::string_view ansiServer)
{
    return win::text::CompareIgnoringCase(win::text::AnsiToUtf16(ansiServer), kLocal) == 0;
}

std::string NotesServerName(std::string_view ansiServer)
{
    return IsLocalServer(ansiServer) ? std::string() : std::string(ansiServer);
}

}  // namespace pickers
