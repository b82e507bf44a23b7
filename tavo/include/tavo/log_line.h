// The kinds of the engine's log lines and the line the progress log shows for each.
#ifndef OUTFITTER_TAVO_LOG_LINE_H
#define OUTFITTER_TAVO_LOG_LINE_H

#include <cstdint>
#include <string>

namespace tavo {

// The kinds the engine's log callback passes (its C header spells them as macros).
inline constexpr std::int32_t kLogInformation = 0;
inline constexpr std::int32_t kLogError = 1;

// "<time stamp>   <prefix><text>": the prefix is "INFO: " for kind 0, "ERROR: " for kind 1
// and nothing for any other kind. A null text counts as empty.
std::string ProgressLogLine(const std::string &timeStamp, const char *text, std::int32_t kind);

}  // namespace tavo

#endif
