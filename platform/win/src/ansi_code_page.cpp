// Which code page is "ANSI": the one Windows installs for the system's language, unless the
// user names another.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "code_pages.h"
#include "locale_names.h"

namespace win::codepages {
namespace {

constexpr UINT kDefaultPage = 1252;

struct LanguagePage {
    std::string_view language;  // ISO 639 code, optionally with an @modifier
    UINT page;
};

// Languages whose Windows system page is not the Western one. A script modifier wins over the
// language's usual script (Serbian is Cyrillic unless "@latin", Uzbek Latin unless "@cyrillic").
constexpr LanguagePage kLanguagePages[] = {
    {"sr@latin", 1250}, {"uz@cyrillic", 1251}, {"tg@cyrillic", 1251},

    {"sl", 1250},       {"hr", 1250},          {"bs", 1250},          {"cs", 1250}, {"sk", 1250},
    {"pl", 1250},       {"hu", 1250},          {"ro", 1250},          {"sq", 1250}, {"tk", 1250},

    {"ru", 1251},       {"uk", 1251},          {"be", 1251},          {"bg", 1251}, {"mk", 1251},
    {"sr", 1251},       {"kk", 1251},          {"ky", 1251},          {"tt", 1251}, {"mn", 1251},
    {"ba", 1251},       {"sah", 1251},         {"tg", 1251},

    {"el", 1253},

    {"tr", 1254},       {"az", 1254},          {"uz", 1254},

    {"he", 1255},       {"iw", 1255},          {"yi", 1255},

    {"ar", 1256},       {"fa", 1256},          {"ur", 1256},          {"ug", 1256},

    {"et", 1257},       {"lv", 1257},          {"lt", 1257},

    {"vi", 1258},
};

// A set override that names no carried page is reported once and otherwise ignored, so a
// typing mistake cannot silently change how every text is read.
const SingleBytePage *Override()
{
    const char *value = std::getenv(kOverrideVariable);
    if (!value || !*value) return nullptr;
    const std::string_view text(value);
    UINT number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const SingleBytePage *page =
        error == std::errc() && end == text.data() + text.size() ? Find(number) : nullptr;
    if (!page) {
        static std::once_flag reported;
        std::call_once(reported, [&] {
            std::fprintf(stderr,
                         "%s=%s names no code page this system carries; the locale's is used\n",
                         kOverrideVariable, value);
        });
    }
    return page;
}

}  // namespace

UINT ForLocaleName(std::string_view localeName)
{
    // "sr_RS.UTF-8@latin" -> language "sr", modifier "latin"
    const std::size_t at = localeName.find('@');
    const std::string_view modifier =
        at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    const std::string withModifier = std::string(language) + "@" + std::string(modifier);
    for (const LanguagePage &entry : kLanguagePages) {
        if (!modifier.empty() && entry.language == withModifier) return entry.page;
    }
    for (const LanguagePage &entry : kLanguagePages) {
        if (entry.language == language) return entry.page;
    }
    return kDefaultPage;
}

const SingleBytePage &Ansi()
{
    if (const SingleBytePage *page = Override()) return *page;
    return *Find(ForLocaleName(locales::FromEnvironment("LC_CTYPE")));
}

}  // namespace win::codepages
