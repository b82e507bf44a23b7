// The regional formats of the locales the suite knows, chosen by LCID or, for the user's
// default locale, from the environment (LC_ALL, then LC_TIME, then LANG; C and POSIX behave
// as en_US). Texts are UTF-8; callers convert to ANSI.
#pragma once

#include <array>
#include <string_view>

#include "win/winapi.h"

namespace win::regional {

struct CalendarNames {
    std::array<const char *, 7> days;  // Sunday first, as SYSTEMTIME counts
    std::array<const char *, 7> abbreviatedDays;
    std::array<const char *, 12> months;
    std::array<const char *, 12> abbreviatedMonths;
};

struct Settings {
    const char *name;  // language_TERRITORY as in the environment
    LCID lcid;
    const char *shortDate;  // Windows picture strings
    const char *longDate;
    const char *longTime;
    const char *am;
    const char *pm;
    const CalendarNames *names;
};

// The settings of a locale given by its name (environment form, e.g. "de_DE.UTF-8").
const Settings &ForLocaleName(std::string_view localeName);

// The settings for an LCID; the user and system defaults follow the environment. Nothing for
// a locale the suite does not know.
const Settings *ForLcid(LCID locale);

}  // namespace win::regional
