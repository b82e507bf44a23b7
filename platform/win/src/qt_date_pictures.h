// Qt's date and time format strings turned into Windows picture strings, as a Windows
// system of the same locale shows them: four-digit years in dates, the time without a time
// zone, 24-hour clocks as 'H', the day-half marker as 'tt'. Results are UTF-8.
#pragma once

#include <QString>
#include <string>

namespace win::datetime {

std::string WindowsDatePicture(const QString &qtFormat);
std::string WindowsTimePicture(const QString &qtFormat);

}  // namespace win::datetime
