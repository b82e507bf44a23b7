// The kinds of the engine's log lines and the line the progress log shows for each.
#ifndef OUTFITTER_TAVO_LOG_LINE_H
#define OUTFITTER_TAVO_LOG_LINE_H

#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

// The kinds the engine's log callback passes (its C header spells them as macros).
inline constexpr std::int32_t kLogInformation = 0;
inline constexpr std::int32_t kLogError = 1;

// "<time stamp>   <prefix><text>": the prefix is "INFO: " for kind 0, "ERROR: " for kind 1
// and nothing for any other kind. A null text counts as empty.
std::string ProgressLogLine(const std::string &timeStamp, const char *text, std::int32_t kind);

// The engine's line for a chosen form it has opened to insert the client subform into:
// "DLL: Form 'Order' (NT0000010A) initialized and opened...". name is in the code page the
// engine logs in.
std::string FormOpenedLine(const std::string &name, std::uint32_t noteId);
// The note ID such a line names; nothing for any other line.
std::optional<std::uint32_t> FormOpenedIn(const std::string &line);

}  // namespace tavo

#endif
