// The pickers name the user's own machine "Local" (any letter case); the Notes calls want the
// empty server name for it.
#ifndef OUTFITTER_TAVO_LOCAL_SERVER_H
#define OUTFITTER_TAVO_LOCAL_SERVER_H

#include <string>
#include <string_view>

namespace tavo {

inline constexpr const char *kLocalServer = "Local";

bool IsLocalServer(std::string_view serverName);

// The server name as the Notes calls take it: empty for "Local", else the name itself.
std::string ServerForNotes(std::string_view serverName);

}  // namespace tavo

#endif
