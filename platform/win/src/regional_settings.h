// The regional formats of a locale, chosen by LCID or, for the user's default locale, from
// the environment (LC_ALL, then LC_TIME, then LANG). C, POSIX and en_US keep the United
// States formats Windows has; every other locale's formats and names come from Qt's locale
// data. Texts are UTF-8; callers convert to ANSI.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "win/winapi.h"

namespace win::regional {

struct CalendarNames {
    std::array<std::string, 7> days;  // Sunday first, as SYSTEMTIME counts
    std::array<std::string, 7> abbreviatedDays;
    std::array<std::string, 12> months;
    std::array<std::string, 12> abbreviatedMonths;
};

struct Settings {
    std::string shortDate;  // Windows picture strings
    std::string longDate;
    std::string longTime;
    std::string am;
    std::string pm;
    CalendarNames names;
};

// The settings of a locale given by its name (environment form, e.g. "de_DE.UTF-8").
const Settings &ForLocaleName(std::string_view localeName);

// The settings for an LCID; the user and system defaults follow the environment. Nothing for
// a locale the suite does not know.
const Settings *ForLcid(LCID locale);

}  // namespace win::regional
