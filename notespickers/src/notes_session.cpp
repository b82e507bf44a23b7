/*
 * Keeps the library's single Notes session in a file-scope pointer. EnsureNotesSession creates and
 * initializes it the first time it is needed. Session() hands it to the server queries, and
 * EndNotesSession terminates it and clears the pointer.
 */
#include "notes_session.h"

#include <memory>

#include "picker_text.h"

namespace pickers {

namespace {

// The widths of the conversions a server name passes through.
constexpr std::size_t kServerNameUnits = 1024;
// A listed server name is cut to at most 1023 ANSI bytes.
constexpr std::size_t kServerNameBytes = 1024;
// A name to be checked must be under 512 ANSI bytes; a 600-byte name is rejected without asking
// the session.
constexpr std::size_t kReachableNameBytes = 512;

// This pointer is non-null only after an initialization that succeeded.
std::unique_ptr<LNNotesSession> heldSession;

}  // namespace

bool EnsureNotesSession()
{
    if (heldSession) return true;
    try {
        auto session = std::make_unique<LNNotesSession>();
        // If either check fails, the unique_ptr destroys the half-made session and heldSession
        // stays empty.
        if (session->Initialize(210, 0, nullptr, nullptr) != LNNOERROR) return false;
        if (!session->IsInitialized()) return false;
        heldSession = std::move(session);
        return true;
    } catch (...) {
        return false;
    }
}

void EndNotesSession()
{
    if (!heldSession) return;
    // The session is moved out first, so heldSession is already empty even if Term throws.
    auto session = std::move(heldSession);
    session->Term(0);
}

LNNotesSession &Session()
{
    if (!heldSession) throw LNSTATUS{LNERR_SESSION_NOT_INITIALIZED};
    return *heldSession;
}

std::vector<std::string> GetServerList()
{
    LNNotesSession &session = Session();
    LNText names;
    session.GetServerNames(&names);  // a failed look-up leaves the list empty: "Local" alone
    std::vector<std::string> list;
    // The extra slot is for "Local".
    list.reserve(static_cast<std::size_t>(names.GetCount()) + 1);
    list.emplace_back("Local");
    for (LNINT i = 0; i < names.GetCount(); ++i) {
        const LNString abbreviated = session.AbbreviateName(names[i]);
        list.push_back(ToAnsi(TranslateNotesText(abbreviated, kServerNameUnits), kServerNameBytes));
    }
    return list;
}

bool IsServerReachable(std::u16string_view name)
{
    try {
        // A name cut to its buffer would ask about another server.
        const std::string ansi = ToAnsi(name);
        if (ansi.size() >= kReachableNameBytes) return false;
        return Session().IsServerAvailable(LNString(ansi));
    } catch (...) {
        return false;
    }
}

}  // namespace pickers
