// GetLocalTime and the regional date and time formats. Results are ANSI texts with Windows'
// buffer rules: the count includes the terminator, a size of 0 asks for it, and a buffer that
// is too short fails with ERROR_INSUFFICIENT_BUFFER.
#include <algorithm>
#include <climits>
#include <ctime>
#include <string>

#include "date_time_pictures.h"
#include "regional_settings.h"
#include "win/text_codecs.h"
#include "win/winapi.h"

namespace {

// The only flags GetDateFormatA accepts; any other bit fails with ERROR_INVALID_FLAGS.
constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;
constexpr DWORD kTimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                             TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;

// Sets the thread's last error and returns 0, the failure result of every formatting entry point
// here.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Gregorian rule: 2000 is a leap year, 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The range of dates a SYSTEMTIME can express.
bool ValidDate(const SYSTEMTIME &date)
{
    // February's 28 is raised to 29 below for leap years.
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years outside 1601 through 30827 fail, and a month outside 1..12 fails before it can index
    // kDaysInMonth.
    if (date.wYear < 1601 || date.wYear > 30827 || date.wMonth < 1 || date.wMonth > 12)
        return false;
    const int days =
        kDaysInMonth[date.wMonth - 1] + (date.wMonth == 2 && IsLeapYear(date.wYear) ? 1 : 0);
    return date.wDay >= 1 && date.wDay <= days;
}

bool ValidTime(const SYSTEMTIME &time)
{
    return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

// A size of 0 only asks for the needed count, so the buffer may then be null; a negative size
// fails.
bool ValidOutput(LPSTR buffer, int size) { return size == 0 || (size > 0 && buffer); }

int Deliver(const std::string &utf8, LPSTR buffer, int size)
{
    // Converted before measuring, since both the count and the copy are in the ANSI encoding, not
    // UTF-8.
    const std::string ansi = win::text::Utf8ToAnsi(utf8);
    // Keeps the terminator's +1 below from overflowing int.
    if (ansi.size() >= static_cast<std::size_t>(INT_MAX)) return Fail(ERROR_INVALID_PARAMETER);
    const int needed = static_cast<int>(ansi.size()) + 1;
    // Example: a 10-character result needs 11, so size 0 returns 11, size 10 fails and size 11 or
    // more receives it.
    if (size == 0) return needed;
    if (needed > size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(ansi.begin(), ansi.end(), buffer);
    buffer[ansi.size()] = '\0';
    return needed;
}

SYSTEMTIME Now()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

}  // namespace

extern "C" void WINAPI GetLocalTime(SYSTEMTIME *lpSystemTime)
{
    if (!lpSystemTime) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
    localtime_r(&now.tv_sec, &local);
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec);
    // Nanoseconds within the second, cut to milliseconds 0..999.
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

extern "C" int WINAPI GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME *lpDate,
                                     LPCSTR lpFormat, LPSTR lpDateStr, int cchDate)
{
    const win::regional::Settings *settings = win::regional::ForLcid(Locale);
    // An LCID without regional settings and a bad output buffer both give ERROR_INVALID_PARAMETER,
    // and are checked before the flags.
    if (!settings || !ValidOutput(lpDateStr, cchDate)) return Fail(ERROR_INVALID_PARAMETER);
    // An explicit picture takes no format flags; without one, short and long exclude each other.
    const DWORD formatFlags = dwFlags & ~DWORD{LOCALE_NOUSEROVERRIDE};
    // Rejected are unknown bits, any format flag beside an explicit picture, and short and long
    // together; LOCALE_NOUSEROVERRIDE alone passes.
    if ((dwFlags & ~kDateFlags) || (lpFormat && formatFlags) ||
        formatFlags == (DATE_SHORTDATE | DATE_LONGDATE)) {
        return Fail(ERROR_INVALID_FLAGS);
    }
    // A null date means the current local time, validated like a given one.
    const SYSTEMTIME date = lpDate ? *lpDate : Now();
    if (!ValidDate(date)) return Fail(ERROR_INVALID_PARAMETER);
    // With neither picture nor flags the short date is used; DATE_LONGDATE | LOCALE_NOUSEROVERRIDE
    // still picks the long one because that flag was stripped from formatFlags.
    const std::string picture = lpFormat                       ? win::text::AnsiToUtf8(lpFormat)
                                : formatFlags == DATE_LONGDATE ? settings->longDate
                                                               : settings->shortDate;
    return Deliver(win::datetime::FormatDate(date, picture, *settings), lpDateStr, cchDate);
}

extern "C" int WINAPI GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME *lpTime,
                                     LPCSTR lpFormat, LPSTR lpTimeStr, int cchTime)
{
    const win::regional::Settings *settings = win::regional::ForLcid(Locale);
    if (!settings || !ValidOutput(lpTimeStr, cchTime)) return Fail(ERROR_INVALID_PARAMETER);
    if (dwFlags & ~kTimeFlags) return Fail(ERROR_INVALID_FLAGS);
    const SYSTEMTIME time = lpTime ? *lpTime : Now();
    if (!ValidTime(time)) return Fail(ERROR_INVALID_PARAMETER);
    win::datetime::TimeOptions options;
    options.noMinutesOrSeconds = dwFlags & TIME_NOMINUTESORSECONDS;
    options.noSeconds = dwFlags & TIME_NOSECONDS;
    options.noTimeMarker = dwFlags & TIME_NOTIMEMARKER;
    options.force24Hour = dwFlags & TIME_FORCE24HOURFORMAT;
    // Without an explicit picture the locale's long time picture is used, and FormatTime then
    // trims it by the options.
    const std::string picture =
        lpFormat ? win::text::AnsiToUtf8(lpFormat) : std::string(settings->longTime);
    return Deliver(win::datetime::FormatTime(time, picture, *settings, options), lpTimeStr,
                   cchTime);
}
