/*
 * Resolves an LCID or the environment to a locale name and trims names to language and territory;
 * besides the defaults and the invariant locale, only the eight LCIDs in kKnownLcids resolve.
 */
#include "locale_names.h"

#include <cstdlib>

namespace win::locales {
namespace {

struct KnownLcid {
    LCID lcid;
    const char *name;
};
constexpr KnownLcid kKnownLcids[] = {
    {0x0409, "en_US"}, {0x0809, "en_GB"}, {0x0407, "de_DE"}, {0x0C07, "de_AT"},
    {0x0807, "de_CH"}, {0x0424, "sl_SI"}, {0x041A, "hr_HR"}, {0x0405, "cs_CZ"},
};

}  // namespace

std::string FromEnvironment(const char *categoryVariable)
{
    for (const char *variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char *value = std::getenv(variable);
        // An empty variable counts as unset and the search moves on.
        if (value && *value) return value;
    }
    return {};
}

std::optional<std::string> OfLcid(LCID locale, const char *categoryVariable)
{
    switch (locale) {
    case 0:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT: return FromEnvironment(categoryVariable);
    case LOCALE_INVARIANT: return std::string("C");
    default:
        for (const KnownLcid &known : kKnownLcids) {
            if (known.lcid == locale) return std::string(known.name);
        }
        return std::nullopt;
    }
}

std::string LanguageAndTerritory(const std::string &localeName)
{
    // Cuts at the first '.' or '@': "de_AT.UTF-8" gives "de_AT".
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}

}  // namespace win::locales
