// The engine's only state and the conventions every export follows: how lines reach the
// caller's log and how Notes failures are turned into lines.
#ifndef OUTFITTER_DESIGNGRAFT_ENGINE_STATE_H
#define OUTFITTER_DESIGNGRAFT_ENGINE_STATE_H

#include <memory>
#include <string>

#include "designgraft/designgraft.h"
#include "notesapi/lncpp.h"

namespace designgraft {

struct EngineState {
    LogCallback logCallback = nullptr;
    bool skipDatabaseScript = false;
    std::unique_ptr<LNNotesSession> notesSession;
    std::unique_ptr<LNDatabase> templateDb;
    std::unique_ptr<LNDatabase> targetDb;
};

// The one state of the loaded engine.
EngineState &State();

// The databases the working exports act on. Without a successful Init there are none: that
// is reported as a Notes failure (an unbound database) instead of touching a null pointer.
LNDatabase &TemplateDb();
LNDatabase &TargetDb();

// Hands one complete ANSI line to the caller's callback; does nothing when there is none.
void Log(const std::string &line, int32_t kind = DESIGNGRAFT_LOG_INFO);

// "DLL: " and the status's message text, kind 1.
void LogNotesError(LNSTATUS status);
// "DLL: Unknown error occured!", kind 1.
void LogUnknownError();

// Runs one step of an export: a thrown Notes status becomes a LogNotesError line and the
// result 0, any other failure the "Unknown error" line and -1.
template <class Step>
int GuardedStep(Step &&step)
{
    try {
        return step();
    } catch (LNSTATUS status) {
        LogNotesError(status);
        return 0;
    } catch (...) {
        LogUnknownError();
        return -1;
    }
}

// A Notes text (UTF-8 inside the client) in the caller's ANSI code page.
std::string AnsiText(const LNString &text);

// Operations that report failure through their result rather than by throwing are made to
// throw it, so every step handles both alike.
void ThrowOnFailure(LNSTATUS status);

}  // namespace designgraft

#endif
