/*
 * Stamps progress lines with the user's regional short date and time and appends them to the memo
 * given to SetProgressLogTarget. Until a target is set, or after it is set to null, lines are
 * dropped.
 */
#include "outfitter/progress_log.h"

#include "vcl/stdctrls.h"

namespace outfitter {

namespace {

vcl::TMemo *logTarget = nullptr;

std::string Formatted(int (*format)(LCID, DWORD, const SYSTEMTIME *, LPCSTR, LPSTR, int),
                      DWORD flags, const SYSTEMTIME &time)
{
    char text[128] = {};
    // A failed format gives an empty part instead of an error, so the line is still logged.
    if (format(LOCALE_USER_DEFAULT, flags, &time, nullptr, text, sizeof text) == 0) {
        return std::string();
    }
    return text;
}

}  // namespace

std::string RegionalTimeStamp()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Formatted(GetDateFormatA, DATE_SHORTDATE, now) + " " + Formatted(GetTimeFormatA, 0, now);
}

void WINAPI WriteProgressLog(LPCSTR text, int kind)
{
    if (logTarget == nullptr) {
        return;
    }
    logTarget->Lines().Add(tavo::ProgressLogLine(RegionalTimeStamp(), text, kind));
}

void SetProgressLogTarget(vcl::TMemo *memo) { logTarget = memo; }

}  // namespace outfitter
