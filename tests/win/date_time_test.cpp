// Regional date and time formats under several locales, explicit pictures, the TIME_ flags
// and the buffer rules.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "test_support/environment_variable.h"
#include "win/winapi.h"

namespace {

// Thursday, 5 March 2026, 13:07:09; wDayOfWeek is deliberately wrong: the formats work it out.
constexpr SYSTEMTIME kAfternoon{2026, 3, 0, 5, 13, 7, 9, 250};

// Formats into a 128-byte buffer and returns the text without its terminator. The returned count
// includes the terminator, so a length of 9 for "3/5/2026" yields 8 characters. A zero result
// means failure and becomes nullopt, so tests can compare with a plain string or check success
// with EXPECT_TRUE.
std::optional<std::string> Date(DWORD flags, const SYSTEMTIME &when, const char *picture = nullptr,
                                LCID locale = LOCALE_USER_DEFAULT)
{
    char buffer[128];
    const int length = GetDateFormatA(locale, flags, &when, picture, buffer, sizeof buffer);
    if (length == 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length - 1));
}

// Same as Date, but uses GetTimeFormatA and the same terminator arithmetic.
std::optional<std::string> Time(DWORD flags, const SYSTEMTIME &when, const char *picture = nullptr,
                                LCID locale = LOCALE_USER_DEFAULT)
{
    char buffer[128];
    const int length = GetTimeFormatA(locale, flags, &when, picture, buffer, sizeof buffer);
    if (length == 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length - 1));
}

// Sets the locale variables for one test and puts the previous values back. The code page,
// which the results are in, follows the same variables.
class LocaleEnvironment {
public:
    // LC_CTYPE and OUTFITTER_ANSI_CODE_PAGE are always given nullptr, so each test's locale and
    // code page depend only on the three arguments.
    LocaleEnvironment(const char *lcAll, const char *lcTime, const char *lang)
        : lcAll_("LC_ALL", lcAll), lcTime_("LC_TIME", lcTime), lang_("LANG", lang),
          lcCtype_("LC_CTYPE", nullptr), codePage_("OUTFITTER_ANSI_CODE_PAGE", nullptr)
    {}

private:
    // Members are destroyed in reverse order of declaration, so the previous values are put back
    // in the reverse of the order they were set.
    test_support::ScopedEnvironmentVariable lcAll_, lcTime_, lang_, lcCtype_, codePage_;
};

// Holds the expected outputs of the three default formats for one LANG value. A null locale is the
// Unset row.
struct RegionalCase {
    const char *name;
    const char *locale;
    const char *shortDate;
    const char *longTime;
    const char *longDate;
};

class WinRegionalFormats : public testing::TestWithParam<RegionalCase> {};

// Only LANG is set here. The precedence of LC_ALL and LC_TIME is tested separately in
// LcAllThenLcTimeThenLang.
TEST_P(WinRegionalFormats, UserDefaultFollowsTheEnvironment)
{
    const RegionalCase &c = GetParam();
    LocaleEnvironment environment(nullptr, nullptr, c.locale);
    EXPECT_EQ(Date(DATE_SHORTDATE, kAfternoon), c.shortDate);
    EXPECT_EQ(Date(0, kAfternoon), c.shortDate) << "no flag is the short date";
    EXPECT_EQ(Time(0, kAfternoon), c.longTime);
    EXPECT_EQ(Date(DATE_LONGDATE, kAfternoon), c.longDate);
}

// C, POSIX, Unset and an unknown locale all expect the same formats. de_LU with a modifier expects
// the same results as de_DE, so neither the territory nor the modifier changes these outputs.
INSTANTIATE_TEST_SUITE_P(
    Locales, WinRegionalFormats,
    testing::Values(
        RegionalCase{"C", "C", "3/5/2026", "1:07:09 PM", "Thursday, March 5, 2026"},
        RegionalCase{"POSIX", "POSIX", "3/5/2026", "1:07:09 PM", "Thursday, March 5, 2026"},
        RegionalCase{"Unset", nullptr, "3/5/2026", "1:07:09 PM", "Thursday, March 5, 2026"},
        RegionalCase{"UnitedStates", "en_US.UTF-8", "3/5/2026", "1:07:09 PM",
                     "Thursday, March 5, 2026"},
        RegionalCase{"Britain", "en_GB.UTF-8", "05/03/2026", "13:07:09", "Thursday, 5 March 2026"},
        // A twelve-hour clock of Qt's data keeps its day-half marker.
        RegionalCase{"Australia", "en_AU.UTF-8", "5/3/2026", "1:07:09 pm",
                     "Thursday, 5 March 2026"},
        RegionalCase{"Germany", "de_DE.UTF-8", "05.03.2026", "13:07:09",
                     "Donnerstag, 5. M\xE4rz 2026"},
        RegionalCase{"GermanOfAnotherTerritory", "de_LU.UTF-8@euro", "05.03.2026", "13:07:09",
                     "Donnerstag, 5. M\xE4rz 2026"},
        // The texts are in the locale's code page: 1250 for Slovenian and Croatian, 1251 for
        // Russian. Two-digit years of Qt's short dates show four digits, as on Windows.
        RegionalCase{"Slovenia", "sl_SI.UTF-8", "5. 03. 2026", "13:07:09",
                     "\xE8"
                     "etrtek, 5. marec 2026"},
        RegionalCase{"Croatia", "hr_HR.UTF-8", "05. 03. 2026.", "13:07:09",
                     "\xE8"
                     "etvrtak, 5. o\x9E"
                     "ujka 2026."},
        RegionalCase{"Russia", "ru_RU.UTF-8", "05.03.2026", "13:07:09",
                     "\xF7\xE5\xF2\xE2\xE5\xF0\xE3, 5 \xEC\xE0\xF0\xF2\xE0 2026 \xE3."},
        RegionalCase{"UnknownLanguage", "xx_YY", "3/5/2026", "1:07:09 PM",
                     "Thursday, March 5, 2026"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each block's LocaleEnvironment restores the variables at its closing brace, so the three cases
// do not leak into one another.
TEST(WinLocaleEnvironment, LcAllThenLcTimeThenLang)
{
    {
        // LC_ALL is set, so de_DE wins over both LC_TIME and LANG.
        LocaleEnvironment environment("de_DE", "en_GB", "en_US");
        EXPECT_EQ(Date(0, kAfternoon), "05.03.2026");
    }
    {
        // With LC_ALL empty, LC_TIME's en_GB must beat LANG's de_DE.
        LocaleEnvironment environment("", "en_GB", "de_DE");
        EXPECT_EQ(Date(0, kAfternoon), "05/03/2026") << "an empty variable does not count";
    }
    {
        LocaleEnvironment environment(nullptr, nullptr, "de_DE");
        EXPECT_EQ(Date(0, kAfternoon, nullptr, 0x0409), "3/5/2026") << "an explicit LCID wins";
        // The invariant locale gives a 24-hour time with seconds.
        EXPECT_EQ(Time(0, kAfternoon, nullptr, LOCALE_INVARIANT), "13:07:09");
    }
}

struct PictureCase {
    const char *picture;
    const char *expected;
};

// In these pictures one letter is unpadded and two letters are padded to two digits. Three and
// four letters give the abbreviated and full names. Single quotes quote literals, and a doubled
// quote gives one quote.
TEST(WinDatePictures, AllPictureLettersAndLiterals)
{
    LocaleEnvironment environment(nullptr, nullptr, "C");
    // A single-digit day and month and the year 2005 make the padding visible: "y" gives 5 and
    // "yy" gives 05.
    const SYSTEMTIME early{2005, 1, 0, 7, 0, 4, 5, 0};
    const PictureCase cases[] = {
        {"d/M/y", "7/1/5"},
        {"dd/MM/yy", "07/01/05"},
        {"ddd, MMM d yyyy", "Fri, Jan 7 2005"},
        {"dddd MMMM", "Friday January"},
        {"'Day' d 'of' yyyy", "Day 7 of 2005"},
        {"'It''s' d", "It's 7"},
        {"''d''", "'7'"},
        {"yyyy-MM-dd hh:mm", "2005-01-07 hh:mm"},  // time letters are no date pictures
        {"g yyyy", "A.D. 2005"},
    };
    for (const PictureCase &c : cases)
        EXPECT_EQ(Date(0, early, c.picture), c.expected) << c.picture;
}

// h is the 12-hour field, so hour 0 shows as 12, while H shows 0. t gives the first letter of the
// marker and tt the whole marker. Date letters in a time picture stay literal, as "dd HH" becomes
// "dd 00".
TEST(WinTimePictures, AllPictureLettersAndLiterals)
{
    LocaleEnvironment environment(nullptr, nullptr, "C");
    const SYSTEMTIME midnight{2005, 1, 0, 7, 0, 4, 5, 0};
    const SYSTEMTIME noon{2005, 1, 0, 7, 12, 30, 0, 0};
    // Under the default 12-hour format, midnight is 12 AM and noon is 12 PM.
    EXPECT_EQ(Time(0, midnight), "12:04:05 AM");
    EXPECT_EQ(Time(0, noon), "12:30:00 PM");
    const PictureCase cases[] = {
        {"h:m:s t", "12:4:5 A"}, {"hh:mm:ss tt", "12:04:05 AM"}, {"H:mm", "0:04"},
        {"HH'h'mm", "00h04"},    {"'at' HH:mm", "at 00:04"},     {"dd HH", "dd 00"},
    };
    for (const PictureCase &c : cases)
        EXPECT_EQ(Time(0, midnight, c.picture), c.expected) << c.picture;
}

// Each flag drops a part together with the separator before it: TIME_NOSECONDS turns "1:07:09 PM"
// into "1:07 PM". In the last case the space after a dropped leading marker also goes, leaving
// "01:07".
TEST(WinTimeFlags, DroppedPicturesTakeTheirSeparators)
{
    LocaleEnvironment environment(nullptr, nullptr, "en_US");
    EXPECT_EQ(Time(TIME_NOSECONDS, kAfternoon), "1:07 PM");
    EXPECT_EQ(Time(TIME_NOMINUTESORSECONDS, kAfternoon), "1 PM");
    EXPECT_EQ(Time(TIME_NOTIMEMARKER, kAfternoon), "1:07:09");
    EXPECT_EQ(Time(TIME_FORCE24HOURFORMAT, kAfternoon), "13:07:09");
    EXPECT_EQ(Time(TIME_NOTIMEMARKER, kAfternoon, "tt hh:mm"), "01:07");
}

// The size query counts the terminator: 8 characters plus 1 gives 9. A buffer of 9 fits exactly
// and 8 fails. A negative buffer size is a parameter error, not a size query.
TEST(WinDateTimeBuffers, SizeQueryExactFitAndShortBuffer)
{
    LocaleEnvironment environment(nullptr, nullptr, "en_US");
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, nullptr, 0),
              9);  // "3/5/2026"
    char exact[9];
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, exact, 9), 9);
    EXPECT_STREQ(exact, "3/5/2026");
    SetLastError(0);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, exact, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, nullptr, 0),
              11);  // "1:07:09 PM"
    SetLastError(0);
    EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, exact, -1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

// Pairs a call's result with the last error read right after that call.
struct Outcome {
    int result;
    DWORD error;
};

// Reads the last error right after the call whose result it is given.
Outcome WithLastError(int result) { return {result, GetLastError()}; }

TEST(WinDateTimeArguments, InvalidDatesTimesFlagsAndLocalesFail)
{
    char buffer[64];
    const SYSTEMTIME month13{2026, 13, 0, 1, 0, 0, 0, 0};
    // 2025 is not a leap year, so 29 February is invalid; leapDay in 2024 must succeed at the end.
    const SYSTEMTIME february29{2025, 2, 0, 29, 0, 0, 0, 0};
    const SYSTEMTIME hour24{2026, 1, 0, 1, 24, 0, 0, 0};
    // Arguments are evaluated before the call, so WithLastError reads GetLastError immediately
    // after the formatting call passed to it.
    auto call = WithLastError;
    struct Named {
        const char *what;
        Outcome outcome;
        DWORD expected;
    };
    // The elements of a braced list are evaluated in order, so each row's call and error capture
    // finish before the next row's call runs.
    const Named cases[] = {
        {"month 13", call(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &month13, nullptr, buffer, 64)),
         ERROR_INVALID_PARAMETER},
        {"29 February 2025",
         call(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &february29, nullptr, buffer, 64)),
         ERROR_INVALID_PARAMETER},
        {"hour 24", call(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &hour24, nullptr, buffer, 64)),
         ERROR_INVALID_PARAMETER},
        {"picture with a format flag",
         call(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kAfternoon, "d", buffer, 64)),
         ERROR_INVALID_FLAGS},
        {"short and long",
         call(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, &kAfternoon,
                             nullptr, buffer, 64)),
         ERROR_INVALID_FLAGS},
        {"unknown time flag",
         call(GetTimeFormatA(LOCALE_USER_DEFAULT, 0x100, &kAfternoon, nullptr, buffer, 64)),
         ERROR_INVALID_FLAGS},
        {"unknown locale", call(GetDateFormatA(0x0411, 0, &kAfternoon, nullptr, buffer, 64)),
         ERROR_INVALID_PARAMETER},
    };
    for (const Named &c : cases) {
        EXPECT_EQ(c.outcome.result, 0) << c.what;
        EXPECT_EQ(c.outcome.error, c.expected) << c.what;
    }
    const SYSTEMTIME leapDay{2024, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_TRUE(Date(0, leapDay));
}

// Converts a local SYSTEMTIME to time_t. tm_isdst of -1 lets mktime decide whether daylight saving
// applies. wMilliseconds is dropped, so the result is in whole seconds.
std::time_t ToTime(const SYSTEMTIME &local)
{
    std::tm fields{};
    fields.tm_year = local.wYear - 1900;
    fields.tm_mon = local.wMonth - 1;
    fields.tm_mday = local.wDay;
    fields.tm_hour = local.wHour;
    fields.tm_min = local.wMinute;
    fields.tm_sec = local.wSecond;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// The reported time must fall between two std::time readings taken around GetLocalTime. Both sides
// are whole seconds, so the bounds hold at that resolution. wDayOfWeek is checked against
// localtime_r of the same instant.
TEST(WinLocalTime, IsTheCurrentLocalTime)
{
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::time_t after = std::time(nullptr);
    const std::time_t reported = ToTime(now);
    EXPECT_LE(before, reported);
    EXPECT_LE(reported, after);
    EXPECT_LT(now.wMilliseconds, 1000);
    std::tm fields{};
    localtime_r(&reported, &fields);
    EXPECT_EQ(now.wDayOfWeek, fields.tm_wday);
}

TEST(WinLocalTime, NullTimeMeansNow)
{
    LocaleEnvironment environment(nullptr, nullptr, "C");
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char withNull[32];
    // A null SYSTEMTIME formats the current time. Only the "yyyy" picture is compared, against the
    // GetLocalTime reading taken just before.
    ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "yyyy", withNull, 32), 0);
    EXPECT_EQ(std::stoi(withNull), now.wYear);
}

}  // namespace
