#include "regional_settings.h"

#include <QLocale>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "locale_names.h"
#include "qt_date_pictures.h"

namespace win::regional {
namespace {

const CalendarNames kEnglish{
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
};

// Windows' own formats for the United States, which Qt's data does not give (it has
// two-digit years and a time zone in the long time).
const Settings kUnitedStates{"M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt", "AM", "PM", kEnglish};
const Settings kInvariant{"MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm:ss", "AM", "PM", kEnglish};

std::string Utf8(const QString &text) { return text.toStdString(); }

Settings FromQt(const QLocale &locale)
{
    Settings settings;
    settings.shortDate = datetime::WindowsDatePicture(locale.dateFormat(QLocale::ShortFormat));
    settings.longDate = datetime::WindowsDatePicture(locale.dateFormat(QLocale::LongFormat));
    settings.longTime = datetime::WindowsTimePicture(locale.timeFormat(QLocale::LongFormat));
    settings.am = Utf8(locale.amText());
    settings.pm = Utf8(locale.pmText());
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;  // Qt counts from Monday = 1
        settings.names.days[day] = Utf8(locale.dayName(qtDay, QLocale::LongFormat));
        settings.names.abbreviatedDays[day] = Utf8(locale.dayName(qtDay, QLocale::ShortFormat));
    }
    for (int month = 0; month < 12; ++month) {
        settings.names.months[month] = Utf8(locale.monthName(month + 1, QLocale::LongFormat));
        settings.names.abbreviatedMonths[month] =
            Utf8(locale.monthName(month + 1, QLocale::ShortFormat));
    }
    return settings;
}

}  // namespace

const Settings &ForLocaleName(std::string_view localeName)
{
    const std::string name = locales::LanguageAndTerritory(std::string(localeName));
    if (name.empty() || name == "en_US") return kUnitedStates;
    const QLocale locale(QString::fromStdString(name));
    // Qt answers a language it does not know with the C locale.
    if (locale.language() == QLocale::C) return kUnitedStates;

    // Read once per locale: the formats are looked up for every log line.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const Settings>> read;
    const std::lock_guard lock(mutex);
    auto &settings = read[name];
    if (!settings) settings = std::make_unique<const Settings>(FromQt(locale));
    return *settings;
}

const Settings *ForLcid(LCID locale)
{
    if (locale == LOCALE_INVARIANT) return &kInvariant;
    const std::optional<std::string> name = locales::OfLcid(locale, "LC_TIME");
    return name ? &ForLocaleName(*name) : nullptr;
}

}  // namespace win::regional
