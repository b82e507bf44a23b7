#include "tavo/log_line.h"

namespace tavo {

std::string ProgressLogLine(const std::string &timeStamp, const char *text, std::int32_t kind)
{
    const char *prefix = kind == kLogInformation ? "INFO: " : kind == kLogError ? "ERROR: " : "";
    return timeStamp + "   " + prefix + (text != nullptr ? text : "");
}

}  // namespace tavo
