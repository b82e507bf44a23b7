// The progress log: one writer every part of the program (and DesignGraft, through its log
// callback) appends lines with. The main window names the memo it writes into.
#ifndef OUTFITTER_OUTFITTER_PROGRESS_LOG_H
#define OUTFITTER_OUTFITTER_PROGRESS_LOG_H

#include <string>

#include "tavo/log_line.h"
#include "win/winapi.h"

namespace vcl {
class TMemo;
}

namespace outfitter {

using tavo::kLogError;
using tavo::kLogInformation;

// DesignGraft's log callback too. Appends tavo::ProgressLogLine for the user's short date and
// long time. Without a log memo (before the main window exists, after it is gone) the line is
// dropped.
void WINAPI WriteProgressLog(LPCSTR text, int kind);

// The user's short date and long time of now, with a blank between.
std::string RegionalTimeStamp();

// Names the memo the log goes to (null for none). The main window sets itself as the target
// while it exists.
void SetProgressLogTarget(vcl::TMemo *memo);

}  // namespace outfitter

#endif
