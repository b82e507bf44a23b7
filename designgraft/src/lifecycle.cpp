// DesignGraftInit and DesignGraftTerm: the engine's Notes session and its two databases.
#include <cstdint>

#include "engine_state.h"

using namespace designgraft;

namespace {

constexpr LNINT kApiLevel = 210;

// Binds and opens one database; false after logging why it failed.
bool OpenDatabase(std::unique_ptr<LNDatabase> &slot, const char *server, const char *path,
                  const char *bindError, const char *openError)
{
    EngineState &engine = State();
    // The slot is filled before binding, so a failed bind or open leaves the object in the state
    // for DesignGraftTerm to close.
    slot = std::make_unique<LNDatabase>();
    if (engine.notesSession->GetDatabase(LNString(path), slot.get(), LNString(server)) !=
        LNNOERROR) {
        Log(bindError);
        return false;
    }
    // Open is called only when binding has not already left the database open.
    if (!slot->IsOpen() && slot->Open() != LNNOERROR) {
        Log(openError);
        return false;
    }
    return true;
}

// Closes and destroys one database object; false after logging failLine.
bool CloseDatabase(std::unique_ptr<LNDatabase> &slot, const char *closingLine, const char *failLine)
{
    // A database that was never created counts as closed and writes no log lines.
    if (!slot) return true;
    try {
        Log(closingLine);
        ThrowOnFailure(slot->Close());
        // Reached only after a successful Close; on failure the object stays in its slot.
        slot.reset();
        Log("DLL: OK");
        return true;
    } catch (...) {
        Log(failLine, DESIGNGRAFT_LOG_ERROR);
        return false;
    }
}

bool TerminateSession()
{
    EngineState &engine = State();
    // No session means nothing to end, and nothing is logged.
    if (!engine.notesSession) return true;
    try {
        Log("DLL: Terminating Notes/Domino session...");
        ThrowOnFailure(engine.notesSession->Term(0));
        engine.notesSession.reset();
        Log("DLL: Notes/Domino session terminated.");
        return true;
    } catch (...) {
        Log("DLL: Error terminating Notes/Domino session.", DESIGNGRAFT_LOG_ERROR);
        return false;
    }
}

}  // namespace

extern "C" DESIGNGRAFT_EXPORT int32_t WINAPI
DesignGraftInit(const char *templateServer, const char *templatePath, const char *targetServer,
                const char *targetPath, LogCallback logCallback, int32_t skipDatabaseScript)
{
    EngineState &engine = State();
    // Only the low byte decides: 0x100 reads as false, while 1 and 0x101 read as true.
    engine.skipDatabaseScript = static_cast<uint8_t>(skipDatabaseScript) != 0;
    // Set before the first Log so that every line of this run reaches the new callback.
    engine.logCallback = logCallback;
    try {
        Log("DLL: Initializing Notes/Domino session...");
        // The session object stays in the state even when Initialize fails, so DesignGraftTerm
        // still calls Term on it.
        engine.notesSession = std::make_unique<LNNotesSession>();
        if (engine.notesSession->Initialize(kApiLevel, 0, nullptr, nullptr) != LNNOERROR) {
            Log("DLL: Error initializing Notes/Domino session. Aborting...");
            return -1;
        }
        Log("DLL: OK.");
        Log("DLL: Initializing & opening template database...");
        if (!OpenDatabase(engine.templateDb, templateServer, templatePath,
                          "DLL: Error getting template database. Aborting...",
                          "DLL: Error opening template database. Aborting..."))
            return -1;
        Log("DLL: OK.");
        Log("DLL: Initializing & opening target database...");
        if (!OpenDatabase(engine.targetDb, targetServer, targetPath,
                          "DLL: Error getting target database. Aborting...",
                          "DLL: Error opening target database. Aborting..."))
            return -1;
        Log("DLL: OK.");
        return 0;
    } catch (...) {
        // What was built stays for DesignGraftTerm, which the caller always calls.
        return -1;
    }
}

extern "C" DESIGNGRAFT_EXPORT int32_t WINAPI DesignGraftTerm(void)
{
    EngineState &engine = State();
    // The target is closed before the template, and the session ends last. The first failure
    // returns -1 and leaves everything after it open.
    if (!CloseDatabase(engine.targetDb, "DLL: Closing target database...",
                       "DLL: Error closing target database."))
        return -1;
    if (!CloseDatabase(engine.templateDb, "DLL: Closing template database...",
                       "DLL: Error closing template database."))
        return -1;
    if (!TerminateSession()) return -1;
    return 0;
}
