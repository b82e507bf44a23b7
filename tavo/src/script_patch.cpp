/*
 * Patches a database script's text in two stages. PatchOptionsSection adds the global library's
 * Use line under the (Options) marker. PatchRoutineCalls declares Initialize and Terminate in
 * (Forward) and puts the open and close calls into those routines. Each stage edits a StageWork,
 * whose ScriptText holds the script with its line ends read as "\n", and logs each step as it
 * goes. Each addition is first looked for by its signature. After adding, a stage checks with the
 * layout checks that the line stands where it runs; if it does not, the stage returns its input
 * unchanged as Misplaced.
 */
#include "tavo/script_patch.h"

#include <optional>

#include "script_layout.h"
#include "script_text.h"

namespace tavo {

namespace {

// This marker has no leading "\n", unlike the others, so it is found even as the script's first
// line; it is also the section marker the layout check takes as it stands.
constexpr std::string_view kOptionsMarker = "'++LotusScript Development Environment:2:5:(Options)";
constexpr std::string_view kForwardMarker =
    "\n'++LotusScript Development Environment:2:5:(Forward)";
// The leading "\n" makes only a Use line at the start of a line count; substr(1) drops it for the
// layout check, which compares line starts.
constexpr std::string_view kOptionsSignature = "\nUse \"TavoGlobSprem\"";
constexpr std::string_view kOptionsLine = "Use \"TavoGlobSprem\"\t'Added by DbOutfitter\n";
constexpr std::string_view kEmptyLine = "\n\n";
// The lengths are fixed here because the positions below add them to where a marker was found.
static_assert(kOptionsMarker.size() == 52 && kForwardMarker.size() == 53);

// What a script without the section lacks, said in the section's own marker line.
std::string MissingSection(std::string_view marker, std::string_view purpose)
{
    // find('\'') skips the leading "\n" of the (Forward) marker, and the text after the last ":"
    // is the section name, so the message names "(Options)" or "(Forward)" and quotes the marker
    // line itself.
    const std::string_view line = marker.substr(marker.find('\''));
    const std::string_view name = line.substr(line.rfind(':') + 1);
    return "the script has no " + std::string(name) + " section (no line \"" + std::string(line) +
           "\"), " + std::string(purpose);
}

// The texts of one of the two routines that get a call of the suite's code.
struct RoutineTexts {
    std::string_view name;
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
    const char *misplacedLine;
    const char *successLine;
};

// The marker and signature start with "\n" so only text at a line start matches. When the marker
// is missing, section is appended whole at the script's end: a marker line, the Sub line, the call
// and End Sub.
constexpr RoutineTexts kInitialize{
    "Initialize",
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
    "DLL: 'TavoDatabaseOpen' line is not inside the 'Initialize' function. DATABASE SCRIPT left "
    "unchanged.",
    "DLL: Success. 'Initialize' function created/modified.",
};

constexpr RoutineTexts kTerminate{
    "Terminate",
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
    "DLL: 'TavoDatabaseClose' line is not inside the 'Terminate' function. DATABASE SCRIPT left "
    "unchanged.",
    "DLL: Success. 'Terminate' function created/modified.",
};

// The offsets in EnsureRoutineCall add these lengths to found positions; the Initialize texts are
// one character longer than the Terminate texts.
static_assert(kInitialize.marker.size() == 54 && kTerminate.marker.size() == 53);
static_assert(kInitialize.head.size() == 15 && kTerminate.head.size() == 14);

constexpr std::size_t kNotFound = std::string::npos;

// A stage in progress: the text being patched and the lines logged so far.
struct StageWork {
    explicit StageWork(std::string_view script) : text(script) {}

    const std::string &Text() const { return text.Text(); }
    std::size_t Find(std::string_view what, std::size_t from = 0) const
    {
        return Text().find(what, from);
    }
    void Insert(std::size_t at, std::string_view insertion)
    {
        text.Insert(at, insertion);
        changed = true;
    }
    void Info(const char *line) { lines.push_back({line, kLogInformation}); }
    void Error(const char *line) { lines.push_back({line, kLogError}); }

    // The start of the line after the one that holds position `from`. A last line without a
    // line end gets one, so what is inserted there starts a line of its own.
    std::size_t StartOfNextLine(std::size_t from)
    {
        const std::size_t at = Find("\n", from);
        if (at != kNotFound) return at + 1;
        Insert(Text().size(), "\n");
        return Text().size();
    }

    // The stage's result when it failed: the input stays as it was.
    ScriptStage Fail(ScriptStage::Outcome outcome, std::string_view input,
                     std::string missing = std::string())
    {
        // The input is returned, not text.Written(), so every insertion made so far is dropped,
        // while the lines logged so far are kept.
        return {outcome, std::move(lines), std::string(input), std::move(missing)};
    }

    ScriptStage Done(std::string_view input)
    {
        if (!changed)
            return {ScriptStage::Outcome::Unchanged, std::move(lines), std::string(input), {}};
        // Written puts the script's own line ends back and gives the inserted lines the script's
        // most-used line end.
        return {ScriptStage::Outcome::Changed, std::move(lines), text.Written(), {}};
    }

    ScriptText text;
    bool changed = false;
    std::vector<ScriptLogLine> lines;
};

// false when the script has no (Forward) section.
bool EnsureForwardDeclaration(StageWork &work, std::string_view declaration)
{
    // A declaration found anywhere in the text counts as present, and nothing is inserted.
    if (work.Find(declaration) != kNotFound) return true;
    const std::size_t marker = work.Find(kForwardMarker);
    if (marker == kNotFound) return false;
    // marker points at the "\n" before the marker text, so marker + size + 1 is the start of the
    // next line. Inserting at the first "\n" of an empty line keeps that empty line: "Declare Sub
    // X\n\n" becomes "Declare Sub X\nDeclare Sub Initialize\n\n".
    std::size_t at = work.Find(kEmptyLine, marker + kForwardMarker.size() + 1);
    if (at == kNotFound) {
        // No empty line follows: the declaration goes right behind the marker line.
        work.Info("DLL: No empty line found after the (Forward) section marker. Adding the "
                  "declaration right after the marker line...");
        // One less than the next line's start is the marker line's own line end. The declaration
        // goes in before it, which leaves an empty line after the new declaration.
        at = work.StartOfNextLine(marker + kForwardMarker.size()) - 1;
    }
    work.Insert(at, declaration);
    return true;
}

// Nothing when the call stands inside the routine afterwards, whether found or added; else
// why not: Misplaced (the last line says so) or LayoutUnusable (no (Forward) section).
std::optional<ScriptStage::Outcome> EnsureRoutineCall(StageWork &work, const RoutineTexts &routine)
{
    work.Info(routine.checkingLine);
    if (!EnsureForwardDeclaration(work, routine.declaration))
        return ScriptStage::Outcome::LayoutUnusable;
    const std::size_t marker = work.Find(routine.marker);
    if (marker == kNotFound) {
        work.Info(routine.notFoundLine);
        work.Insert(work.Text().size(), routine.section);
    } else if (work.Find(routine.signature) != kNotFound) {
        work.Info(routine.alreadyThereLine);
    } else {
        work.Info(routine.addingLine);
        // The call goes right after the first "Sub Initialize\n" after the marker line. That head
        // matches only a Sub line with nothing else on it and not in another letter case.
        std::size_t at = work.Find(routine.head, marker + routine.marker.size() + 1);
        if (at != kNotFound) {
            at += routine.head.size();
        } else {
            work.Info(routine.headMissingLine);
            // Without such a head line, the call goes in on the line right after the marker line.
            at = work.StartOfNextLine(marker + routine.marker.size());
        }
        work.Insert(at, routine.line);
    }
    // The call found or added anywhere else would not run when the routine does.
    if (!HasLineInSub(work.Text(), routine.marker.substr(1), routine.name,
                      routine.signature.substr(1))) {
        work.Error(routine.misplacedLine);
        return ScriptStage::Outcome::Misplaced;
    }
    return std::nullopt;
}

}  // namespace

ScriptStage PatchOptionsSection(std::string_view script)
{
    using Outcome = ScriptStage::Outcome;
    StageWork work(script);
    const std::size_t marker = work.Find(kOptionsMarker);
    if (marker == kNotFound)
        return work.Fail(
            Outcome::LayoutUnusable, script,
            MissingSection(kOptionsMarker, "where the line that loads \"TavoGlobSprem\" goes"));
    if (work.Find(kOptionsSignature) != kNotFound) {
        work.Info("DLL: Tavo design element signature found in 'Options' section. Nothing to "
                  "do...");
    } else {
        work.Info("DLL: Tavo design element signature not found in 'Options' section. Adding...");
        // The line after the marker line; counted from the marker, wherever it stands.
        std::size_t at = work.Find("\n", marker + kOptionsMarker.size() + 1);
        if (at != kNotFound) {
            ++at;
        } else {
            work.Info("DLL: 'Options' section marker line ends the script. Adding the line "
                      "after it...");
            // The marker line's line end, which StartOfNextLine adds if it is missing, is what
            // puts the Use line on a line of its own.
            at = work.StartOfNextLine(marker + kOptionsMarker.size());
        }
        work.Insert(at, kOptionsLine);
    }
    // Both a Use line that was already there and one just added must stand inside the (Options)
    // section for the stage to succeed.
    if (!HasLineInSection(work.Text(), kOptionsMarker, kOptionsSignature.substr(1))) {
        work.Error("DLL: Tavo design element signature is not inside the 'Options' section. "
                   "DATABASE SCRIPT left unchanged.");
        return work.Fail(Outcome::Misplaced, script);
    }
    return work.Done(script);
}

ScriptStage PatchRoutineCalls(std::string_view script)
{
    using Outcome = ScriptStage::Outcome;
    StageWork work(script);
    const auto noForward = [] {
        return MissingSection(kForwardMarker, "where Initialize and Terminate are declared");
    };
    if (work.Find(kForwardMarker) == kNotFound)
        return work.Fail(Outcome::LayoutUnusable, script, noForward());
    // Initialize is done before Terminate, in one StageWork, so a failure on Terminate also drops
    // the Initialize changes.
    for (const RoutineTexts *routine : {&kInitialize, &kTerminate}) {
        if (const auto failure = EnsureRoutineCall(work, *routine))
            return work.Fail(*failure, script,
                             *failure == Outcome::LayoutUnusable ? noForward() : std::string());
        work.Info(routine->successLine);
    }
    return work.Done(script);
}

}  // namespace tavo
