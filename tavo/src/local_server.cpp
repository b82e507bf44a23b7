/*
 * Maps the pickers' "Local" server name, compared without letter case, to the empty name the Notes
 * calls take.
 */
#include "tavo/local_server.h"

#include "win/case_folding.h"

namespace tavo {

bool IsLocalServer(std::string_view serverName)
{
    return win::text::EqualsIgnoringCase(serverName, kLocalServer);
}

std::string ServerForNotes(std::string_view serverName)
{
    return IsLocalServer(serverName) ? std::string() : std::string(serverName);
}

}  // namespace tavo
