// The database-script step: the text of the target's "Database Script" note is patched (the
// rules are in tavo/script_patch.h) and written back and compiled, or the template's note is copied
// when the target has none.
#include "database_script.h"

#include <string>

#include "engine_state.h"
#include "notesapi/nsfapi.h"
#include "tavo/script_patch.h"

namespace designgraft {

namespace {

using tavo::PatchOptionsSection;
using tavo::PatchRoutineCalls;
using tavo::ScriptStage;

constexpr const char *kDatabaseScriptName = "Database Script";
constexpr const char *kScriptItem = "$DbScript";
constexpr const char *kValueSeparator = ";";

// A patch stage failed in a way that is no Notes failure (a missing section, say); a Notes
// failure is thrown as its status, so the log keeps its text.
struct PatchFailed {};

// Stores the text as the item's only value, compiles the note's LotusScript and saves it.
void WriteBackAndCompile(LNNote &note, LNText &item, const std::string &text)
{
    LNText value;
    value.SetValue(LNString(text), 0);
    item.SetValue(value);
    note.Save(LNNOTESAVEFLAGS_FORCE);
    // The compile result is recorded on the note; a script that does not compile is still
    // stored, as the script editor would.
    NSFNoteLSCompile(note.GetDatabase().GetDatabaseHandle(1), note.GetNoteHandle(1), 0);
    note.Save(LNNOTESAVEFLAGS_FORCE);
}

void LogStage(const ScriptStage &stage)
{
    for (const auto &line : stage.lines)
        Log(line.text, line.kind);
}

// 0 patched; -1 when an addition would not stand where it belongs (logged, nothing written).
int PatchTargetScript(LNDatabase &target, NOTEID scriptId)
{
    using Outcome = ScriptStage::Outcome;
    LNNote note;
    target.GetNote(scriptId, &note);
    ThrowOnFailure(note.Open(0));
    LNText item;
    ThrowOnFailure(note.GetItem(LNString(kScriptItem), &item));
    const std::string text = item.GetText(LNString(kValueSeparator)).Utf8();

    // Both stages are worked out before either is written, so a misplaced addition leaves
    // the script as it was.
    const ScriptStage options = PatchOptionsSection(text);
    if (options.outcome == Outcome::LayoutUnusable) throw PatchFailed{};
    if (options.outcome == Outcome::Misplaced) {
        LogStage(options);
        return -1;
    }
    const ScriptStage routines = PatchRoutineCalls(options.script);
    if (routines.outcome == Outcome::Misplaced) {
        LogStage(options);
        LogStage(routines);
        return -1;
    }

    LogStage(options);
    if (options.outcome == Outcome::Changed) {
        WriteBackAndCompile(note, item, options.script);
        Log("DLL: 'Options' section modified, compiled and saved.");
    }
    LogStage(routines);
    if (routines.outcome == Outcome::LayoutUnusable) throw PatchFailed{};
    // The note is written back even when both calls were there.
    WriteBackAndCompile(note, item, routines.script);
    Log("DLL: Initialize/Terminate functions section modified, compiled and saved.");
    note.Save(LNNOTESAVEFLAGS_FORCE);
    Log("DLL: Modifications to DATABASE SCRIPT succefully completed.");
    return 0;
}

// 0 copied; -1 when the template has no database script either (nothing is copied then).
int CopyTemplateScript(LNDatabase &target)
{
    Log("DLL: Database script not found. Getting & opening from template...");
    LNDatabase &templateDb = TemplateDb();
    NOTEID scriptId = 0;
    const STATUS found = NIFFindDesignNote(templateDb.GetDatabaseHandle(1), kDatabaseScriptName,
                                           NOTE_CLASS_FILTER, &scriptId);
    if (found == ERR_NOT_FOUND) {
        Log("DLL: Database script not found in template either. Nothing to copy.",
            DESIGNGRAFT_LOG_ERROR);
        return -1;
    }
    ThrowOnFailure(found);
    LNNote script;
    templateDb.GetNote(scriptId, &script);
    target.CreateNote(script);
    Log("DLL: DATABASE SCRIPT successfully transferred and saved.");
    return 0;
}

}  // namespace

int UpdateDatabaseScript()
{
    return GuardedStep([] {
        LNDatabase &target = TargetDb();
        NOTEID scriptId = 0;
        {
            // The look-up and the copy of a missing script under one write lock of the
            // target, so that parallel runs copy it once.
            LNUnitOfWork unit(target);
            const STATUS found = NIFFindDesignNote(target.GetDatabaseHandle(1), kDatabaseScriptName,
                                                   NOTE_CLASS_FILTER, &scriptId);
            if (found == ERR_NOT_FOUND) {
                const int copied = CopyTemplateScript(target);
                unit.Commit();
                return copied;
            }
            ThrowOnFailure(found);
            unit.Commit();
        }
        return PatchTargetScript(target, scriptId);
    });
}

}  // namespace designgraft
