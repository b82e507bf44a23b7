// CompareString and the lstr helpers. ANSI texts are compared as their UTF-16 form, so both
// entry points order texts the same way.
#include <QCollator>
#include <QLocale>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "collation.h"
#include "locale_names.h"
#include "win/text_codecs.h"
#include "win/winapi.h"

namespace {

constexpr DWORD kSupportedFlags =
    NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT;

// A negative count means the text ends at its terminator.
template <typename Char>
std::basic_string_view<Char> CountedText(const Char *text, int count)
{
    if (count < 0) return {text};
    return {text, static_cast<std::size_t>(count)};
}

// A language's own order (Slovenian puts "č" after "c", Swedish "ä" after "z") comes from
// Qt's collation data. C, POSIX and English keep the suite's order, and so does ignoring
// accents, which Qt's collation cannot be asked to do.
std::optional<int> CompareInLanguage(LCID locale, DWORD flags, std::u16string_view first,
                                     std::u16string_view second)
{
    if (flags & NORM_IGNORENONSPACE) return std::nullopt;
    const std::optional<std::string> name = win::locales::OfLcid(locale, "LC_COLLATE");
    if (!name) return std::nullopt;
    const std::string language = win::locales::LanguageAndTerritory(*name);
    if (language.empty() || language.starts_with("en")) return std::nullopt;
    const QLocale qtLocale(QString::fromStdString(language));
    if (qtLocale.language() == QLocale::C) return std::nullopt;
    // A collator is costly to make and not to be shared between threads: one per thread,
    // locale and set of options.
    thread_local std::map<std::pair<std::string, DWORD>, QCollator> collators;
    auto [entry, made] = collators.try_emplace({language, flags}, qtLocale);
    QCollator &collator = entry->second;
    if (made) {
        collator.setCaseSensitivity((flags & NORM_IGNORECASE) ? Qt::CaseInsensitive
                                                              : Qt::CaseSensitive);
        collator.setIgnorePunctuation(flags & NORM_IGNORESYMBOLS);
    }
    return collator.compare(QStringView(first.data(), static_cast<qsizetype>(first.size())),
                            QStringView(second.data(), static_cast<qsizetype>(second.size())));
}

int CompareTexts(LCID locale, DWORD flags, std::u16string_view first, std::u16string_view second)
{
    if (const std::optional<int> order = CompareInLanguage(locale, flags, first, second)) {
        return *order < 0 ? CSTR_LESS_THAN : *order == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN;
    }
    win::collation::Options options;
    options.ignoreCase = flags & NORM_IGNORECASE;
    options.ignoreNonSpace = flags & NORM_IGNORENONSPACE;
    options.ignoreSymbols = flags & NORM_IGNORESYMBOLS;
    const int order = win::collation::Compare(first, second, options);
    return order < 0 ? CSTR_LESS_THAN : order == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

bool ValidArguments(DWORD flags, const void *first, const void *second)
{
    if (!first || !second) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (flags & ~kSupportedFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return false;
    }
    return true;
}

}  // namespace

extern "C" int WINAPI CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1,
                                     int cchCount1, LPCWSTR lpString2, int cchCount2)
{
    if (!ValidArguments(dwCmpFlags, lpString1, lpString2)) return 0;
    return CompareTexts(Locale, dwCmpFlags, CountedText(lpString1, cchCount1),
                        CountedText(lpString2, cchCount2));
}

extern "C" int WINAPI CompareStringA(LCID Locale, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                                     LPCSTR lpString2, int cchCount2)
{
    if (!ValidArguments(dwCmpFlags, lpString1, lpString2)) return 0;
    return CompareTexts(Locale, dwCmpFlags,
                        win::text::AnsiToUtf16(CountedText(lpString1, cchCount1)),
                        win::text::AnsiToUtf16(CountedText(lpString2, cchCount2)));
}

// A null text sorts before every other text, as lstrcmpi treats it.
extern "C" int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2) return (lpString1 ? 1 : 0) - (lpString2 ? 1 : 0);
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, lpString1, -1, lpString2, -1) -
           CSTR_EQUAL;
}

extern "C" int WINAPI lstrlenA(LPCSTR lpString)
{
    return lpString ? static_cast<int>(std::char_traits<char>::length(lpString)) : 0;
}

extern "C" int WINAPI lstrlenW(LPCWSTR lpString)
{
    return lpString ? static_cast<int>(std::char_traits<char16_t>::length(lpString)) : 0;
}
