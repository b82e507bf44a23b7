// Windows date and time picture strings ("dd.MM.yyyy", "h:mm:ss tt", quoted literals) applied
// to a SYSTEMTIME. Pictures and results are UTF-8; characters that are no picture of the
// kind being formatted are copied as they stand.
#pragma once

#include <string>
#include <string_view>

#include "regional_settings.h"
#include "win/winapi.h"

namespace win::datetime {

struct TimeOptions {
    bool noMinutesOrSeconds = false;
    bool noSeconds = false;
    bool noTimeMarker = false;
    bool force24Hour = false;  // also drops the time marker, which would contradict it
};

std::string FormatDate(const SYSTEMTIME &date, std::string_view picture,
                       const regional::Settings &settings);

std::string FormatTime(const SYSTEMTIME &time, std::string_view picture,
                       const regional::Settings &settings, const TimeOptions &options);

}  // namespace win::datetime
