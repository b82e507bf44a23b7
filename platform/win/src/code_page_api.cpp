// MultiByteToWideChar / WideCharToMultiByte with Windows' parameter rules: a count of -1
// takes the text up to and including its terminator, an output size of 0 asks for the size
// needed, and a buffer that is too short fails with ERROR_INSUFFICIENT_BUFFER.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "code_page_text.h"
#include "code_pages.h"
#include "win/text_codecs.h"
#include "win/winapi.h"

namespace {

// A single-byte page, or null for UTF-8.
struct CodePage {
    // Null selects the UTF-8 branch in both conversion functions. Anything else is a page obtained
    // from Ansi() or Find.
    const win::codepages::SingleBytePage *singleByte;
};

// The override variable is read again on every CP_ACP call, so a change to it shows up in the next
// conversion. A number Find does not carry gives nothing, and callers report that as
// ERROR_INVALID_PARAMETER.
std::optional<CodePage> ResolveCodePage(UINT codePage)
{
    if (codePage == CP_UTF8) return CodePage{nullptr};
    if (codePage == CP_ACP) return CodePage{&win::codepages::Ansi()};
    if (const auto *page = win::codepages::Find(codePage)) return CodePage{page};
    return std::nullopt;
}

// Both conversion functions return 0 for failure, so a caller tells failure from a size by the 0
// and then reads GetLastError.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// With count -1 the terminator is counted too, so the output also ends in one and the returned
// size includes it. For example, "ab" with -1 converts three units and returns 3.
template <typename Char>
std::basic_string_view<Char> InputText(const Char *text, int count)
{
    if (count >= 0) return {text, static_cast<std::size_t>(count)};
    return {text, std::char_traits<Char>::length(text) + 1};
}

// Rejects a null input, a count of 0 or below -1, a negative output size, and a null buffer when a
// size is given. It also rejects input and output that start at the same address.
template <typename In, typename Out>
bool ValidBuffers(const In *input, int inputCount, const Out *output, int outputSize)
{
    if (!input || inputCount == 0 || inputCount < -1 || outputSize < 0) return false;
    if (outputSize > 0 && !output) return false;
    return static_cast<const void *>(input) != static_cast<const void *>(output);
}

// An output size of 0 returns the needed count without writing. Otherwise the whole text is copied
// or nothing is: 5 units into a 4-unit buffer fail with ERROR_INSUFFICIENT_BUFFER and leave the
// buffer untouched. A size above INT_MAX cannot be returned as int and fails as a bad parameter.
template <typename Char>
int Deliver(const std::basic_string<Char> &converted, Char *output, int outputSize)
{
    if (converted.size() > static_cast<std::size_t>(INT_MAX)) return Fail(ERROR_INVALID_PARAMETER);
    const int needed = static_cast<int>(converted.size());
    if (outputSize == 0) return needed;
    if (needed > outputSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(converted.begin(), converted.end(), output);
    return needed;
}

// MB_PRECOMPOSED is accepted for single-byte pages but changes nothing, since SingleByteToUtf16
// takes no flags.
constexpr DWORD kAnsiToWideFlags = MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
constexpr DWORD kCompositeModes = WC_DEFAULTCHAR | WC_DISCARDNS | WC_SEPCHARS;
// WC_NO_BEST_FIT_CHARS is accepted but not passed on. AnsiOptions carries only the composite mode
// and the default character.
constexpr DWORD kWideToAnsiFlags = WC_COMPOSITECHECK | kCompositeModes | WC_NO_BEST_FIT_CHARS;

// The composite mode flags only make sense with WC_COMPOSITECHECK, and only one at a time.
std::optional<win::text::CompositeCheck> CompositeMode(DWORD flags)
{
    // Any flag outside kWideToAnsiFlags fails before the mode is read. A mode flag without
    // WC_COMPOSITECHECK also fails, so WC_DISCARDNS alone is an error and not ignored.
    if (flags & ~kWideToAnsiFlags) return std::nullopt;
    const DWORD mode = flags & kCompositeModes;
    if (!(flags & WC_COMPOSITECHECK)) {
        if (mode) return std::nullopt;
        return win::text::CompositeCheck::Off;
    }
    // WC_COMPOSITECHECK alone behaves as WC_SEPCHARS. Two modes together, such as WC_SEPCHARS |
    // WC_DISCARDNS (0x30), match no case and fail.
    switch (mode) {
    case 0:
    case WC_SEPCHARS: return win::text::CompositeCheck::SeparateChars;
    case WC_DISCARDNS: return win::text::CompositeCheck::DiscardNonSpacing;
    case WC_DEFAULTCHAR: return win::text::CompositeCheck::DefaultChar;
    default: return std::nullopt;
    }
}

}  // namespace

// Reports the page Ansi() resolves right now, so it agrees with the page CP_ACP converts with.
extern "C" UINT WINAPI GetACP(void) { return win::codepages::Ansi().number; }

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                          int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar)
{
    const auto codePage = ResolveCodePage(CodePage);
    if (!codePage || !ValidBuffers(lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // The -1 count is turned into a length only after validation, so a null input never reaches
    // the length scan.
    const auto input = InputText(lpMultiByteStr, cbMultiByte);
    if (codePage->singleByte) {
        if (dwFlags & ~kAnsiToWideFlags) return Fail(ERROR_INVALID_FLAGS);
        // Every byte of a single-byte page has a character, so MB_ERR_INVALID_CHARS never
        // fails here.
        return Deliver(win::text::SingleByteToUtf16(*codePage->singleByte, input), lpWideCharStr,
                       cchWideChar);
    }
    // UTF-8 takes only MB_ERR_INVALID_CHARS. MB_PRECOMPOSED, accepted for single-byte pages, fails
    // here with ERROR_INVALID_FLAGS.
    if (dwFlags & ~DWORD{MB_ERR_INVALID_CHARS}) return Fail(ERROR_INVALID_FLAGS);
    // With the flag set, ill-formed input yields nothing and fails with
    // ERROR_NO_UNICODE_TRANSLATION. Without it, each bad sequence becomes U+FFFD.
    const auto converted = win::text::Utf8ToUtf16(input, dwFlags & MB_ERR_INVALID_CHARS);
    if (!converted) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    return Deliver(*converted, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                          int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                          LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    const auto codePage = ResolveCodePage(CodePage);
    if (!codePage || !ValidBuffers(lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const auto input = InputText(lpWideCharStr, cchWideChar);
    if (!codePage->singleByte) {
        // Every character has UTF-8 bytes, so no default character can be used, and passing either
        // pointer is a parameter error.
        if (lpDefaultChar || lpUsedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
        if (dwFlags & ~DWORD{WC_ERR_INVALID_CHARS}) return Fail(ERROR_INVALID_FLAGS);
        const auto converted = win::text::Utf16ToUtf8(input, dwFlags & WC_ERR_INVALID_CHARS);
        if (!converted) return Fail(ERROR_NO_UNICODE_TRANSLATION);
        return Deliver(*converted, lpMultiByteStr, cbMultiByte);
    }
    const auto composite = CompositeMode(dwFlags);
    if (!composite) return Fail(ERROR_INVALID_FLAGS);
    win::text::AnsiOptions options;
    options.composite = *composite;
    // Only the first byte of lpDefaultChar is used.
    if (lpDefaultChar) options.defaultChar = *lpDefaultChar;
    bool usedDefault = false;
    const std::string converted =
        win::text::Utf16ToSingleByte(*codePage->singleByte, input, options, &usedDefault);
    // usedDefault is always computed but is written back only when the caller passed a pointer.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return Deliver(converted, lpMultiByteStr, cbMultiByte);
}
