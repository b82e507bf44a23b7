// The database-script step: the target's "Database Script" note is patched as LotusScript
// source text in the layout the Notes script editor writes (sections introduced by marker
// lines), or copied from the template when the target has none.
#include "database_script.h"

#include <string_view>

#include "engine_state.h"
#include "notesapi/nsfapi.h"

namespace designgraft {

namespace {

constexpr const char *kDatabaseScriptName = "Database Script";
constexpr const char *kScriptItem = "$DbScript";
constexpr const char *kValueSeparator = ";";

constexpr std::string_view kOptionsMarker = "'++LotusScript Development Environment:2:5:(Options)";
constexpr std::string_view kForwardMarker =
    "\n'++LotusScript Development Environment:2:5:(Forward)";
constexpr std::string_view kOptionsSignature = "\nUse \"TavoGlobSprem\"";
constexpr std::string_view kOptionsLine = "Use \"TavoGlobSprem\"\t'Added by DbOutfitter\n";
constexpr std::string_view kEmptyLine = "\n\n";
constexpr std::string_view kLineFeed = "\n";
static_assert(kOptionsMarker.size() == 52 && kForwardMarker.size() == 53);

// The texts of one of the two routines that get a call of the suite's code.
struct RoutineTexts {
    std::string_view declaration;
    std::string_view marker;
    std::string_view signature;
    std::string_view head;
    std::string_view line;
    std::string_view section;
    const char *checkingLine;
    const char *notFoundLine;
    const char *alreadyThereLine;
    const char *addingLine;
    const char *headMissingLine;
    const char *successLine;
};

constexpr RoutineTexts kInitialize{
    "\nDeclare Sub Initialize\n",
    "\n'++LotusScript Development Environment:2:2:Initialize",
    "\n\tTavoDatabaseOpen",
    "Sub Initialize\n",
    "\tTavoDatabaseOpen\t'Added by DbOutfitter\n",
    "\n'++LotusScript Development Environment:2:2:Initialize:1:10\nSub Initialize\n"
    "\tTavoDatabaseOpen\t'Added by DbOutfitter\nEnd Sub",
    "DLL: Checking/Creating signature in (Forward) section for function 'Initialize'...",
    "DLL: 'Initialize' function not found. Creating...",
    "DLL: 'TavoDatabaseOpen' signature already found in 'Initialize' functions. Skipping...",
    "DLL: 'Initialize' function found. Adding 'TavoDatabaseOpen' line...",
    "DLL: 'Sub Initialize' line not found after its section marker. Adding 'TavoDatabaseOpen' "
    "line right after the marker line...",
    "DLL: Success. 'Initialize' function created/modified.",
};

constexpr RoutineTexts kTerminate{
    "\nDeclare Sub Terminate\n",
    "\n'++LotusScript Development Environment:2:2:Terminate",
    "\n\tTavoDatabaseClose",
    "Sub Terminate\n",
    "\tTavoDatabaseClose\t'Added by DbOutfitter\n",
    "\n'++LotusScript Development Environment:2:2:Terminate:1:10\nSub Terminate\n"
    "\tTavoDatabaseClose\t'Added by DbOutfitter\nEnd Sub",
    "DLL: Checking/Creating signature in (Forward) section for function 'Terminate'...",
    "DLL: 'Terminate' function not found. Creating...",
    "DLL: 'TavoDatabaseClose' signature already found in 'Terminate' functions. Skipping...",
    "DLL: 'Terminate' function found. Adding 'TavoDatabaseClose' line...",
    "DLL: 'Sub Terminate' line not found after its section marker. Adding 'TavoDatabaseClose' "
    "line right after the marker line...",
    "DLL: Success. 'Terminate' function created/modified.",
};

static_assert(kInitialize.marker.size() == 54 && kTerminate.marker.size() == 53);
static_assert(kInitialize.head.size() == 15 && kTerminate.head.size() == 14);

// A patch stage failed in a way that is no Notes failure (a missing section, say).
struct PatchFailed {};

LNString Text(std::string_view text) { return LNString(text.data(), text.size()); }

LNINT Length(std::string_view text) { return static_cast<LNINT>(text.size()); }

LNSTATUS Find(const LNString &text, std::string_view what, LNINT from, LNINT *at = nullptr)
{
    return text.Find(Text(what), from, at);
}

// The start of the line after the one that holds position `from`. A last line without a
// line feed gets one, so what is inserted there starts a line of its own.
LNINT StartOfNextLine(LNString &text, LNINT from)
{
    LNINT at = 0;
    if (Find(text, kLineFeed, from, &at) == LNNOERROR)
        return at + 1;
    text.Append(Text(kLineFeed));
    return text.GetLength();
}

// Runs a routine's guarded region on text: any failure inside puts the text back as it was
// on entry. false when the region failed.
template <class Region>
bool Guarded(LNString &text, Region &&region)
{
    const LNString copy = text;
    try {
        region();
        return true;
    } catch (...) {
        text.Assign(copy);
        return false;
    }
}

// Stores the text as the item's only value, compiles the note's LotusScript and saves it.
void WriteBackAndCompile(LNNote &note, LNText &item, const LNString &text)
{
    LNText value;
    value.SetValue(text, 0);
    item.SetValue(value);
    note.Save(LNNOTESAVEFLAGS_FORCE);
    // The compile result is recorded on the note; a script that does not compile is still
    // stored, as the script editor would.
    NSFNoteLSCompile(note.GetDatabase().GetDatabaseHandle(1), note.GetNoteHandle(1), 0);
    note.Save(LNNOTESAVEFLAGS_FORCE);
}

// -1 failed, 1 text unchanged, 0 text changed.
int StageResult(bool failed, const LNString &text, const LNString &copy)
{
    if (failed)
        return -1;
    return LNStringCompare(text, copy, 0) == 0 ? 1 : 0;
}

int EnsureForwardDeclaration(LNString &text, std::string_view declaration)
{
    const bool done = Guarded(text, [&] {
        if (Find(text, declaration, 0) == LNNOERROR)
            return;
        LNINT marker = 0;
        if (Find(text, kForwardMarker, 0, &marker) != LNNOERROR)
            throw PatchFailed{};
        LNINT at = 0;
        if (Find(text, kEmptyLine, marker + Length(kForwardMarker) + 1, &at) != LNNOERROR) {
            // No empty line follows: the declaration goes right behind the marker line.
            Log("DLL: No empty line found after the (Forward) section marker. Adding the "
                "declaration right after the marker line...");
            at = StartOfNextLine(text, marker + Length(kForwardMarker)) - 1;
        }
        text.Insert(at, Text(declaration));
    });
    return done ? 0 : -1;
}

int EnsureRoutineCall(LNString &text, const RoutineTexts &routine)
{
    const bool done = Guarded(text, [&] {
        Log(routine.checkingLine);
        if (EnsureForwardDeclaration(text, routine.declaration) != 0)
            throw PatchFailed{};
        LNINT marker = 0;
        if (Find(text, routine.marker, 0, &marker) != LNNOERROR) {
            Log(routine.notFoundLine);
            text.Append(Text(routine.section));
            return;
        }
        if (Find(text, routine.signature, 0) == LNNOERROR) {
            Log(routine.alreadyThereLine);
            return;
        }
        Log(routine.addingLine);
        LNINT at = 0;
        if (Find(text, routine.head, marker + Length(routine.marker) + 1, &at) == LNNOERROR) {
            at += Length(routine.head);
        } else {
            Log(routine.headMissingLine);
            at = StartOfNextLine(text, marker + Length(routine.marker));
        }
        text.Insert(at, Text(routine.line));
    });
    return done ? 0 : -1;
}

int PatchOptionsSection(LNNote &note, LNText &item, LNString &text)
{
    const LNString copy = text;
    bool modified = false;
    const bool failed = !Guarded(text, [&] {
        LNINT marker = 0;
        if (Find(text, kOptionsMarker, 0, &marker) != LNNOERROR)
            throw PatchFailed{};
        const LNSTATUS signature = Find(text, kOptionsSignature, 0);
        if (signature == LNNOERROR) {
            Log("DLL: Tavo design element signature found in 'Options' section. Nothing to do...");
            return;
        }
        if (signature != NotFoundStatus)
            throw PatchFailed{};
        Log("DLL: Tavo design element signature not found in 'Options' section. Adding...");
        // The line after the marker line; counted from the marker, wherever it stands.
        LNINT lineFeed = 0;
        LNINT at = 0;
        if (Find(text, kLineFeed, marker + Length(kOptionsMarker) + 1, &lineFeed) ==
            LNNOERROR) {
            at = lineFeed + 1;
        } else {
            Log("DLL: 'Options' section marker line ends the script. Adding the line after "
                "it...");
            at = StartOfNextLine(text, marker + Length(kOptionsMarker));
        }
        text.Insert(at, Text(kOptionsLine));
        modified = true;
    });
    if (modified && !failed) {
        WriteBackAndCompile(note, item, text);
        Log("DLL: 'Options' section modified, compiled and saved.");
    }
    return StageResult(failed, text, copy);
}

int PatchInitTermSections(LNNote &note, LNText &item, LNString &text)
{
    const LNString copy = text;
    const bool failed = !Guarded(text, [&] {
        if (Find(text, kForwardMarker, 0) != LNNOERROR)
            throw PatchFailed{};
        if (EnsureRoutineCall(text, kInitialize) != 0)
            throw PatchFailed{};
        Log(kInitialize.successLine);
        if (EnsureRoutineCall(text, kTerminate) != 0)
            throw PatchFailed{};
        Log(kTerminate.successLine);
    });
    // Once the region completed the note is written back, even when both calls were there.
    if (!failed) {
        WriteBackAndCompile(note, item, text);
        Log("DLL: Initialize/Terminate functions section modified, compiled and saved.");
    }
    return StageResult(failed, text, copy);
}

void PatchTargetScript(LNDatabase &target, NOTEID scriptId)
{
    LNNote note;
    target.GetNote(scriptId, &note);
    ThrowOnFailure(note.Open(0));
    LNText item;
    ThrowOnFailure(note.GetItem(LNString(kScriptItem), &item));
    LNString text = item.GetText(LNString(kValueSeparator));
    if (PatchOptionsSection(note, item, text) < 0)
        throw PatchFailed{};
    if (PatchInitTermSections(note, item, text) < 0)
        throw PatchFailed{};
    note.Save(LNNOTESAVEFLAGS_FORCE);
    Log("DLL: Modifications to DATABASE SCRIPT succefully completed.");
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
    if (found != NOERROR)
        throw PatchFailed{};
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
        const STATUS found = NIFFindDesignNote(target.GetDatabaseHandle(1), kDatabaseScriptName,
                                               NOTE_CLASS_FILTER, &scriptId);
        if (found == NOERROR) {
            PatchTargetScript(target, scriptId);
            return 0;
        }
        if (found == ERR_NOT_FOUND)
            return CopyTemplateScript(target);
        throw PatchFailed{};
    });
}

}  // namespace designgraft
