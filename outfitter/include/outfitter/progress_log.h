// The progress log: one writer every part of the program (and DesignGraft, through its log
// callback) appends lines with. The main window names the memo it writes into.
#ifndef OUTFITTER_OUTFITTER_PROGRESS_LOG_H
#define OUTFITTER_OUTFITTER_PROGRESS_LOG_H

#include <string>

#include "win/winapi.h"

namespace vcl {
class TMemo;
}

namespace outfitter {

inline constexpr int kLogInformation = 0;
inline constexpr int kLogError = 1;

// DesignGraft's log callback too. Appends the line "<short date> <long time>   <prefix><text>"; the prefix is "INFO: " for
// kind 0, "ERROR: " for kind 1 and nothing for any other kind. A null text counts as empty.
// Without a log memo (before the main window exists, after it is gone) the line is dropped.
void WINAPI WriteProgressLog(LPCSTR text, int kind);

// The line WriteProgressLog appends, for a given time stamp text.
std::string ProgressLogLine(const std::string &timeStamp, const char *text, int kind);

// The user's short date and long time of now, with a blank between.
std::string RegionalTimeStamp();

// Names the memo the log goes to (null for none). The main window sets itself as the target
// while it exists.
void SetProgressLogTarget(vcl::TMemo *memo);

}  // namespace outfitter

#endif
