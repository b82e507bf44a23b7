#include "regional_settings.h"

#include <cstdlib>
#include <string>

namespace win::regional {
namespace {

constexpr CalendarNames kEnglish{
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
};

constexpr CalendarNames kGerman{
    {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
};

constexpr CalendarNames kSlovenian{
    {"nedelja", "ponedeljek", "torek", "sreda", "četrtek", "petek", "sobota"},
    {"ned.", "pon.", "tor.", "sre.", "čet.", "pet.", "sob."},
    {"januar", "februar", "marec", "april", "maj", "junij", "julij", "avgust", "september",
     "oktober", "november", "december"},
    {"jan.", "feb.", "mar.", "apr.", "maj", "jun.", "jul.", "avg.", "sep.", "okt.", "nov.", "dec."},
};

constexpr Settings kUnitedStates{"en_US",      0x0409, "M/d/yyyy", "dddd, MMMM d, yyyy",
                                 "h:mm:ss tt", "AM",   "PM",       &kEnglish};
constexpr Settings kInvariant{
    "", LOCALE_INVARIANT, "MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm:ss", "AM", "PM", &kEnglish};

// The first entry of a language also serves its other territories.
constexpr Settings kKnown[] = {
    kUnitedStates,
    {"en_GB", 0x0809, "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm:ss", "AM", "PM", &kEnglish},
    {"de_DE", 0x0407, "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "", "", &kGerman},
    {"de_AT", 0x0C07, "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "", "", &kGerman},
    {"de_CH", 0x0807, "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "", "", &kGerman},
    {"sl_SI", 0x0424, "d. MM. yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "dop.", "pop.", &kSlovenian},
};

std::string_view Language(std::string_view name) { return name.substr(0, name.find('_')); }

const char *EnvironmentLocale()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "";
}

}  // namespace

const Settings &ForLocaleName(std::string_view localeName)
{
    // "de_DE.UTF-8@euro" -> "de_DE"
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    for (const Settings &settings : kKnown) {
        if (name == settings.name) return settings;
    }
    for (const Settings &settings : kKnown) {
        if (Language(name) == Language(settings.name)) return settings;
    }
    return kUnitedStates;
}

const Settings *ForLcid(LCID locale)
{
    switch (locale) {
    case 0:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT: return &ForLocaleName(EnvironmentLocale());
    case LOCALE_INVARIANT: return &kInvariant;
    default:
        for (const Settings &settings : kKnown) {
            if (settings.lcid == locale) return &settings;
        }
        return nullptr;
    }
}

}  // namespace win::regional
