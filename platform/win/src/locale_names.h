// Which locale a request means, by name ("sl_SI.UTF-8"): the user's, from the environment as
// POSIX orders it (LC_ALL, then the category's own variable, then LANG), or the one an LCID
// names. Every regional rule of the library (code page, formats, order) asks here.
#pragma once

#include <optional>
#include <string>

#include "win/winapi.h"

namespace win::locales {

// "" when none of the variables is set.
std::string FromEnvironment(const char *categoryVariable);

// The locale of an LCID: the user and system defaults follow the environment, the invariant
// locale is "C"; nothing for an LCID the suite does not know.
std::optional<std::string> OfLcid(LCID locale, const char *categoryVariable);

// "sl_SI.UTF-8@euro" -> "sl_SI"; "" for C and POSIX, which read as the United States.
std::string LanguageAndTerritory(const std::string &localeName);

}  // namespace win::locales
