// The library's one Notes session, started on the first call that needs it and ended only
// when a call that did not fail asks for it; plus the server queries the server pickers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notesapi/lncpp.h"

namespace pickers {

// True when a session is held and ready (an existing one is reused as it is).
bool EnsureNotesSession();
// Terminates the held session, if any.
void EndNotesSession();
// The held session; throws LNERR_SESSION_NOT_INITIALIZED when there is none.
LNNotesSession &Session();

// "Local", then every server the session knows in its abbreviated form, in the session's
// order, as ANSI texts. Throws on failure.
std::vector<std::string> GetServerList();

// Whether the session can reach the server now; false on any error.
bool IsServerReachable(std::u16string_view name);

}  // namespace pickers
