// The database-script step through the transfer export: the patched texts, their log lines,
// repeated runs, a target without a script, and scripts whose layout the patching cannot use.
#include <functional>

#include "graft_fixture.h"

namespace graft_test {
namespace {

using ::testing::ElementsAreArray;

// Section marker lines that the patcher searches for. Each one ends in a line feed; the test
// OptionsMarkerLineEndsTheScript strips that line feed with substr so its marker becomes the last
// line of the script.
const std::string kOptions = "'++LotusScript Development Environment:2:5:(Options):0:74\n";
const std::string kForward = "'++LotusScript Development Environment:2:5:(Forward):0:1\n";
const std::string kDeclarations =
    "'++LotusScript Development Environment:2:5:(Declarations):0:10\n";
const std::string kInitializeMarker =
    "'++LotusScript Development Environment:2:2:Initialize:1:10\n";
const std::string kTerminateMarker = "'++LotusScript Development Environment:2:2:Terminate:1:10\n";
// A plain Use line counts as already present. When the engine adds the line itself, it writes
// kUseAdded instead, which carries a tab and a trailing tag comment.
const std::string kUseLine = "Use \"TavoGlobSprem\"\n";
const std::string kUseAdded = "Use \"TavoGlobSprem\"\t'Added by DbOutfitter\n";
// Added calls are indented with one tab. A call indented with spaces is not recognised as the
// call, as the CallIndentedWithBlanksIsNotRecognised case shows.
const std::string kOpenAdded = "\tTavoDatabaseOpen\t'Added by DbOutfitter\n";
const std::string kCloseAdded = "\tTavoDatabaseClose\t'Added by DbOutfitter\n";
// The text appended when a routine is missing. The leading line feed closes the previous last
// line, and no line feed follows End Sub. So after a script ending in "\n" there is one empty line
// before the marker, and the Terminate routine then follows directly on the next line.
const std::string kInitializeAppended =
    "\n" + kInitializeMarker + "Sub Initialize\n" + kOpenAdded + "End Sub";
const std::string kTerminateAppended =
    "\n" + kTerminateMarker + "Sub Terminate\n" + kCloseAdded + "End Sub";

// The step's log lines, in the order the engine writes them. Each expected list below is built
// from these, so a changed wording only has to be changed here.
const LogLine kModifying = Info("DLL: Modifying DATABASE SCRIPT...");
const LogLine kOptionsAdding =
    Info("DLL: Tavo design element signature not found in 'Options' section. Adding...");
const LogLine kOptionsFound =
    Info("DLL: Tavo design element signature found in 'Options' section. Nothing to do...");
const LogLine kOptionsSaved = Info("DLL: 'Options' section modified, compiled and saved.");
const LogLine kCheckingInitialize =
    Info("DLL: Checking/Creating signature in (Forward) section for function 'Initialize'...");
const LogLine kCreatingInitialize = Info("DLL: 'Initialize' function not found. Creating...");
const LogLine kAddingOpen =
    Info("DLL: 'Initialize' function found. Adding 'TavoDatabaseOpen' line...");
const LogLine kOpenThere =
    Info("DLL: 'TavoDatabaseOpen' signature already found in 'Initialize' functions. Skipping...");
const LogLine kInitializeDone = Info("DLL: Success. 'Initialize' function created/modified.");
const LogLine kCheckingTerminate =
    Info("DLL: Checking/Creating signature in (Forward) section for function 'Terminate'...");
const LogLine kCreatingTerminate = Info("DLL: 'Terminate' function not found. Creating...");
const LogLine kCloseThere =
    Info("DLL: 'TavoDatabaseClose' signature already found in 'Terminate' functions. Skipping...");
const LogLine kTerminateDone = Info("DLL: Success. 'Terminate' function created/modified.");
const LogLine kRoutinesSaved =
    Info("DLL: Initialize/Terminate functions section modified, compiled and saved.");
const LogLine kCompleted = Info("DLL: Modifications to DATABASE SCRIPT succefully completed.");
// Logged as the only line after kModifying when a script lacks the (Options) marker. It is logged
// after the saved (Options) line when the (Forward) marker is missing.
const LogLine kUnknownError = Error("DLL: Unknown error occured!");

// Both routines already call the suite's code.
const LogLines kNothingToAdd{kOptionsFound,   kCheckingInitialize, kOpenThere,
                             kInitializeDone, kCheckingTerminate,  kCloseThere,
                             kTerminateDone,  kRoutinesSaved,      kCompleted};

// Every test starts with a template from CreateTemplate's defaults. A target is then created per
// test with whatever script that test needs.
class DatabaseScriptTest : public GraftTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the data folder and loads the engine, so it must run before the
        // template database is written.
        GraftTest::SetUp();
        CreateTemplate();
    }

    // Runs the transfer (overwrite on) and gives the lines of the database-script step.
    LogLines RunScriptStep()
    {
        // Clearing first keeps a second run's lines from mixing with the first run's. Transfer(1)
        // turns overwrite on, and 0 is the success status.
        ClearLog();
        EXPECT_EQ(0, Transfer(1));
        // kModifying is put in front so that expected lists can begin with it. The loop stops at
        // the transfer's closing line, so later steps' lines stay out.
        LogLines lines{kModifying};
        for (const auto &line :
             LinesBetween(kModifying.first, "DLL: Transfer of design elements finished."))
            lines.push_back(line);
        return lines;
    }

    // Creates the target and stores values as the $DbScript text list through SetScriptValues.
    // Several values test how multi-value scripts are joined.
    admin::Database CreateTargetWithScript(const std::vector<std::string> &values)
    {
        auto target = CreateDatabase(kTargetPath, "Target");
        SetScriptValues(target, values);
        return target;
    }

    // Returns 0 when there is no script note. Tests compare the value before and after a run to
    // show that the note was not saved again.
    static uint32_t ScriptSequence(const admin::Database &db)
    {
        const auto summary = db.DatabaseScriptNote();
        return summary ? summary->sequence : 0;
    }

    // Returns an empty list when the database has no script note. This lets a test check that a
    // copied script really has items.
    static std::vector<admin::Item> ScriptItems(const admin::Database &db)
    {
        const auto summary = db.DatabaseScriptNote();
        return summary ? db.OpenNote(summary->id).Items() : std::vector<admin::Item>{};
    }
};

// The script has no Use line, no declarations and no routines. The Use line goes right after the
// (Options) marker line. Each declaration goes in at the first empty line after the (Forward)
// marker, followed by an empty line of its own, so the one empty line becomes three. Both routines
// are appended at the end.
TEST_F(DatabaseScriptTest, WorkedExampleGetsTheLibraryAndBothRoutines)
{
    CreateTargetWithScript({kOptions + "Option Public\n\n" + kForward + "\n" + kDeclarations +
                            "Dim tavoReady As Boolean\n"});
    ASSERT_EQ(0, Init());

    EXPECT_THAT(
        RunScriptStep(),
        ElementsAreArray(LogLines{kModifying, kOptionsAdding, kOptionsSaved, kCheckingInitialize,
                                  kCreatingInitialize, kInitializeDone, kCheckingTerminate,
                                  kCreatingTerminate, kTerminateDone, kRoutinesSaved, kCompleted}));
    const auto values = ScriptValues(OpenDatabase(kTargetPath));
    ASSERT_TRUE(values.has_value());
    // The result is always a single value. The original empty line after Option Public and the Dim
    // line are untouched.
    EXPECT_EQ(std::vector<std::string>{kOptions + kUseAdded + "Option Public\n\n" + kForward +
                                       "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n\n" +
                                       kDeclarations + "Dim tavoReady As Boolean\n" +
                                       kInitializeAppended + kTerminateAppended},
              *values);
}

// The first run's patch is kept, and a second run must find every line it added. It logs the
// nothing-to-add sequence and leaves the stored values equal to the first result.
TEST_F(DatabaseScriptTest, SecondRunChangesNothingInTheScript)
{
    CreateTargetWithScript({kOptions + "Option Public\n\n" + kForward + "\n"});
    ASSERT_EQ(0, Init());
    RunScriptStep();
    const auto patched = ScriptValues(OpenDatabase(kTargetPath));

    LogLines expected{kModifying};
    expected.insert(expected.end(), kNothingToAdd.begin(), kNothingToAdd.end());
    EXPECT_THAT(RunScriptStep(), ElementsAreArray(expected));
    EXPECT_EQ(patched, ScriptValues(OpenDatabase(kTargetPath)));
}

// One table row: name names the test and PrintTo output, values is the $DbScript list written to
// the target, patched is the single value expected afterwards, and lines are the expected log
// lines.
struct PatchCase {
    const char *name;
    std::vector<std::string> values;
    std::string patched;
    LogLines lines;  // after "DLL: Modifying DATABASE SCRIPT..."
};
// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PatchCase &c, std::ostream *os) { *os << c.name; }

class PatchCaseTest : public DatabaseScriptTest, public ::testing::WithParamInterface<PatchCase> {};

// The target gets the row's script, then a normal Init and transfer run. The test checks both the
// log lines and the stored text.
TEST_P(PatchCaseTest, PatchesTheTextAndSaysWhatItDid)
{
    const PatchCase &c = GetParam();
    CreateTargetWithScript(c.values);
    ASSERT_EQ(0, Init());

    LogLines expected{kModifying};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_THAT(RunScriptStep(), ElementsAreArray(expected));
    // One value is expected even when several were written, because the patched text is saved back
    // as one value.
    EXPECT_EQ(std::vector<std::string>{c.patched}, ScriptValues(OpenDatabase(kTargetPath)));
}

// A (Forward) section with both declarations and both routines containing their tab-indented
// calls. The step finds every line here and adds nothing.
const std::string kEquippedRoutines =
    kForward + "Declare Sub Initialize\nDeclare Sub Terminate\n\n" + kInitializeMarker +
    "Sub Initialize\n\tTavoDatabaseOpen\n" + "End Sub\n\n" + kTerminateMarker + "Sub Terminate\n" +
    "\tTavoDatabaseClose\nEnd Sub\n";

// In CallIndentedWithBlanks the space-indented call stays, and a tab-indented one is inserted
// right after the Sub line. In InitializeWithoutDeclaration the missing declaration goes in after
// the existing one, at the empty line. In SeveralValues the two values are joined with ';' between
// them, giving "Option Public\n;\n" before the (Forward) marker. In OptionsMarkerLineEnds the Use
// line follows the marker with a line feed supplied between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatchCaseTest,
    ::testing::Values(
        PatchCase{"AlreadyEquipped",
                  {kOptions + kUseLine + "\n" + kEquippedRoutines},
                  kOptions + kUseLine + "\n" + kEquippedRoutines,
                  kNothingToAdd},
        PatchCase{"CallIndentedWithBlanksIsNotRecognised",
                  {kOptions + kUseLine + "\n" + kForward +
                   "Declare Sub Initialize\nDeclare Sub Terminate\n\n" + kInitializeMarker +
                   "Sub Initialize\n    TavoDatabaseOpen\nEnd Sub\n"},
                  kOptions + kUseLine + "\n" + kForward +
                      "Declare Sub Initialize\nDeclare Sub Terminate\n\n" + kInitializeMarker +
                      "Sub Initialize\n" + kOpenAdded + "    TavoDatabaseOpen\nEnd Sub\n" +
                      kTerminateAppended,
                  {kOptionsFound, kCheckingInitialize, kAddingOpen, kInitializeDone,
                   kCheckingTerminate, kCreatingTerminate, kTerminateDone, kRoutinesSaved,
                   kCompleted}},
        PatchCase{"OnlyTerminateMissing",
                  {kOptions + kUseLine + "\n" + kForward + "Declare Sub Initialize\n\n" +
                   kInitializeMarker + "Sub Initialize\n\tTavoDatabaseOpen\nEnd Sub\n"},
                  kOptions + kUseLine + "\n" + kForward +
                      "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n" + kInitializeMarker +
                      "Sub Initialize\n\tTavoDatabaseOpen\nEnd Sub\n" + kTerminateAppended,
                  {kOptionsFound, kCheckingInitialize, kOpenThere, kInitializeDone,
                   kCheckingTerminate, kCreatingTerminate, kTerminateDone, kRoutinesSaved,
                   kCompleted}},
        PatchCase{"InitializeWithoutDeclaration",
                  {kOptions + kUseLine + "\n" + kForward + "Declare Sub Terminate\n\n" +
                   kInitializeMarker + "Sub Initialize\nEnd Sub\n\n" + kTerminateMarker +
                   "Sub Terminate\n\tTavoDatabaseClose\nEnd Sub\n"},
                  kOptions + kUseLine + "\n" + kForward +
                      "Declare Sub Terminate\nDeclare Sub Initialize\n\n\n" + kInitializeMarker +
                      "Sub Initialize\n" + kOpenAdded + "End Sub\n\n" + kTerminateMarker +
                      "Sub Terminate\n\tTavoDatabaseClose\nEnd Sub\n",
                  {kOptionsFound, kCheckingInitialize, kAddingOpen, kInitializeDone,
                   kCheckingTerminate, kCloseThere, kTerminateDone, kRoutinesSaved, kCompleted}},
        PatchCase{"SeveralValuesAreWrittenBackAsOne",
                  {kOptions + "Option Public\n", "\n" + kForward + "\n"},
                  kOptions + kUseAdded + "Option Public\n;\n" + kForward +
                      "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n\n" +
                      kInitializeAppended + kTerminateAppended,
                  {kOptionsAdding, kOptionsSaved, kCheckingInitialize, kCreatingInitialize,
                   kInitializeDone, kCheckingTerminate, kCreatingTerminate, kTerminateDone,
                   kRoutinesSaved, kCompleted}},
        // The script editor always writes a line feed after the Options marker line and puts
        // an empty line after the (Forward) marker line. Without them the line is placed after
        // the marker line, and the log says so.
        PatchCase{"OptionsMarkerLineEndsTheScript",
                  {"\n" + kForward + "\n" + kOptions.substr(0, kOptions.size() - 1)},
                  "\n" + kForward + "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n\n" +
                      kOptions + kUseAdded + kInitializeAppended + kTerminateAppended,
                  {kOptionsAdding,
                   Info("DLL: 'Options' section marker line ends the script. Adding the line "
                        "after it..."),
                   kOptionsSaved, kCheckingInitialize, kCreatingInitialize, kInitializeDone,
                   kCheckingTerminate, kCreatingTerminate, kTerminateDone, kRoutinesSaved,
                   kCompleted}},
        PatchCase{"NoEmptyLineAfterForwardMarker",
                  {kOptions + kUseLine + kForward + "Dim tavoReady As Boolean\n"},
                  kOptions + kUseLine + kForward +
                      "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n" +
                      "Dim tavoReady As Boolean\n" + kInitializeAppended + kTerminateAppended,
                  {kOptionsFound, kCheckingInitialize,
                   Info("DLL: No empty line found after the (Forward) section marker. Adding the "
                        "declaration right after the marker line..."),
                   kCreatingInitialize, kInitializeDone, kCheckingTerminate, kCreatingTerminate,
                   kTerminateDone, kRoutinesSaved, kCompleted}}),
    [](const auto &info) { return std::string(info.param.name); });

// Scripts whose lines end in CR LF or a lone CR, or in a mix, are patched as the same script
// with line feeds would be; what is added takes the line end the script uses most, and the
// script's own lines keep theirs.
struct LineEndCase {
    // The case name, used both for the test name and by PrintTo.
    const char *name;
    // Turns a script written with line feeds into one that uses this case's line ends. The same
    // function is applied to the expected text, so both sides match.
    std::function<std::string(const std::string &)> lineEnds;  // applied to an LF text
};
// Prints only the name, because a std::function cannot be shown.
void PrintTo(const LineEndCase &c, std::ostream *os) { *os << c.name; }

// Replaces each '\n' with lineEnd and keeps every other character, including a '\r' already
// present. For example, "a\nb" with "\r\n" becomes "a\r\nb".
std::string EveryLineEnd(const std::string &text, const std::string &lineEnd)
{
    std::string result;
    for (const char c : text)
        result += c == '\n' ? lineEnd : std::string(1, c);
    return result;
}

// The first line ends in `first`, the others in `others`.
std::string FirstLineEnd(const std::string &text, const std::string &first,
                         const std::string &others)
{
    // Expects text to contain at least one line feed, as every script here does. For example,
    // "a\nb\nc" with first "\r\n" and others "\n" becomes "a\r\nb\nc".
    const std::size_t end = text.find('\n');
    return EveryLineEnd(text.substr(0, end), others) + first +
           EveryLineEnd(text.substr(end + 1), others);
}

class LineEndTest : public DatabaseScriptTest, public ::testing::WithParamInterface<LineEndCase> {};

// The script lacks the Use line, the declarations, the call in Initialize and the whole Terminate
// routine, so every kind of insertion is exercised. The second run must then add nothing under
// each line-end style.
TEST_P(LineEndTest, AddsEachLineWhereItBelongsOnceAndKeepsTheLineEnds)
{
    const auto &lineEnds = GetParam().lineEnds;
    const std::string script = kOptions + "Option Public\n\n" + kForward + "\n" + kDeclarations +
                               "Dim tavoReady As Boolean\n" + kInitializeMarker +
                               "Sub Initialize\n\tPrint \"ready\"\nEnd Sub\n";
    const std::string patched = kOptions + kUseAdded + "Option Public\n\n" + kForward +
                                "Declare Sub Initialize\nDeclare Sub Terminate\n\n\n\n" +
                                kDeclarations + "Dim tavoReady As Boolean\n" + kInitializeMarker +
                                "Sub Initialize\n" + kOpenAdded + "\tPrint \"ready\"\nEnd Sub\n" +
                                kTerminateAppended;
    // lineEnds also maps the expected text, so the added lines must take the majority line end. In
    // MostlyLf only the (Options) marker line ends in CR LF, and the added Use line after it ends
    // in LF.
    CreateTargetWithScript({lineEnds(script)});
    ASSERT_EQ(0, Init());

    EXPECT_THAT(
        RunScriptStep(),
        ElementsAreArray(LogLines{kModifying, kOptionsAdding, kOptionsSaved, kCheckingInitialize,
                                  kAddingOpen, kInitializeDone, kCheckingTerminate,
                                  kCreatingTerminate, kTerminateDone, kRoutinesSaved, kCompleted}));
    // The stored value must match the expected text byte for byte, line ends included.
    EXPECT_EQ(std::vector<std::string>{lineEnds(patched)}, ScriptValues(OpenDatabase(kTargetPath)));

    LogLines again{kModifying};
    again.insert(again.end(), kNothingToAdd.begin(), kNothingToAdd.end());
    EXPECT_THAT(RunScriptStep(), ElementsAreArray(again));
    // A second run must leave the stored text byte-identical to the first patched result.
    EXPECT_EQ(std::vector<std::string>{lineEnds(patched)}, ScriptValues(OpenDatabase(kTargetPath)));
}

// FirstLineEnd makes only the (Options) marker line differ. In CrLfBesideLoneCr a lone CR on that
// line stands beside CR LF everywhere else, so CR LF is the majority.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEndTest,
    ::testing::Values(
        LineEndCase{"CrLf", [](const std::string &t) { return EveryLineEnd(t, "\r\n"); }},
        LineEndCase{"LoneCr", [](const std::string &t) { return EveryLineEnd(t, "\r"); }},
        LineEndCase{"MostlyLf", [](const std::string &t) { return FirstLineEnd(t, "\r\n", "\n"); }},
        LineEndCase{"MostlyCrLf",
                    [](const std::string &t) { return FirstLineEnd(t, "\n", "\r\n"); }},
        LineEndCase{"CrLfBesideLoneCr",
                    [](const std::string &t) { return FirstLineEnd(t, "\r", "\r\n"); }}),
    [](const auto &info) { return std::string(info.param.name); });

// An added line end right after a lone CR would make a CR LF with it; it is written as a
// lone CR as well, so the empty line before the added routine stays.
TEST_F(DatabaseScriptTest, AddedLineEndAfterALoneCrStaysALineEndOfItsOwn)
{
    // The script's line ends are mostly LF, but its last line ends in a lone CR. Only the
    // Terminate routine is missing, so the routine is appended after that CR.
    const std::string script = kOptions + kUseLine + "\n" + kForward +
                               "Declare Sub Initialize\nDeclare Sub Terminate\n\n" +
                               kInitializeMarker + "Sub Initialize\n\tTavoDatabaseOpen\nEnd Sub\r";
    CreateTargetWithScript({script});
    ASSERT_EQ(0, Init());

    EXPECT_THAT(RunScriptStep(), ElementsAreArray(LogLines{
                                     kModifying, kOptionsFound, kCheckingInitialize, kOpenThere,
                                     kInitializeDone, kCheckingTerminate, kCreatingTerminate,
                                     kTerminateDone, kRoutinesSaved, kCompleted}));
    // substr(1) drops the appended text's leading "\n" in favour of "\r". After End Sub there are
    // then two CRs: the first ends that line, and the second is the empty line before the marker.
    EXPECT_EQ(std::vector<std::string>{script + "\r" + kTerminateAppended.substr(1)},
              ScriptValues(OpenDatabase(kTargetPath)));
}

// A line that would not stand where it belongs (the call outside its Sub, the Use line outside
// the (Options) section) is never reported as added: an error line says so and the script is
// left as it was, the (Options) line included.
struct MisplacedCase {
    // The case name, used for the test name and by PrintTo.
    const char *name;
    // Written as the only $DbScript value. It must come back unchanged.
    std::string script;
    LogLines lines;  // after "DLL: Modifying DATABASE SCRIPT..."
};
void PrintTo(const MisplacedCase &c, std::ostream *os) { *os << c.name; }

class MisplacedTest : public DatabaseScriptTest,
                      public ::testing::WithParamInterface<MisplacedCase> {};

// Both the text and the note's sequence number must stay as they were. The sequence check shows
// the note was not even saved again with the same text.
TEST_P(MisplacedTest, SaysSoAndLeavesTheScriptAsItWas)
{
    const MisplacedCase &c = GetParam();
    const auto target = CreateTargetWithScript({c.script});
    // Read from the target before Init, while the test's own handle still has the freshly written
    // note.
    const uint32_t sequence = ScriptSequence(target);
    ASSERT_EQ(0, Init());

    LogLines expected{kModifying};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_THAT(RunScriptStep(), ElementsAreArray(expected));
    const auto after = OpenDatabase(kTargetPath);
    EXPECT_EQ(std::vector<std::string>{c.script}, ScriptValues(after));
    // An equal sequence means no save of the script note happened during the run.
    EXPECT_EQ(sequence, ScriptSequence(after));
}

// The error line shared by every case where the Initialize call would sit, or already sits,
// outside its Sub.
const LogLine kOpenMisplaced = Error("DLL: 'TavoDatabaseOpen' line is not inside the 'Initialize' "
                                     "function. DATABASE SCRIPT left unchanged.");
// Already holds both declarations and the empty line, so no (Forward) insertion happens in these
// cases.
const std::string kForwardDeclared = kForward + "Declare Sub Initialize\nDeclare Sub Terminate\n\n";
// Starts with a line feed, which gives the empty line after the preceding End Sub. Its call is
// present, so Terminate needs nothing.
const std::string kTerminateEquipped =
    "\n" + kTerminateMarker + "Sub Terminate\n\tTavoDatabaseClose\nEnd Sub\n";

// A trailing comment keeps "Sub Initialize ' opens the session" from being taken as the Sub line,
// so the call would land after the marker line. A call found before the Sub, or only in Terminate,
// counts as found but misplaced. In UseLineFoundOutsideOptions the Use line sits after the
// (Declarations) marker. In the last case the (Options) line was worked out, yet nothing is saved
// once Terminate fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisplacedTest,
    ::testing::Values(
        // The call would go right after the marker line, before the Sub.
        MisplacedCase{"SubInitializeNotOnALineOfItsOwn",
                      kOptions + kUseLine + "\n" + kForwardDeclared + kInitializeMarker +
                          "Sub Initialize ' opens the session\nEnd Sub\n" + kTerminateEquipped,
                      {kOptionsFound, kCheckingInitialize, kAddingOpen,
                       Info("DLL: 'Sub Initialize' line not found after its section marker. "
                            "Adding 'TavoDatabaseOpen' line right after the marker line..."),
                       kOpenMisplaced}},
        MisplacedCase{"CallFoundBeforeTheSub",
                      kOptions + kUseLine + "\n" + kForwardDeclared + kInitializeMarker +
                          kOpenAdded + "Sub Initialize\nEnd Sub\n" + kTerminateEquipped,
                      {kOptionsFound, kCheckingInitialize, kOpenThere, kOpenMisplaced}},
        MisplacedCase{"CallFoundInAnotherRoutine",
                      kOptions + kUseLine + "\n" + kForwardDeclared + kInitializeMarker +
                          "Sub Initialize\nEnd Sub\n" + kTerminateMarker +
                          "Sub Terminate\n\tTavoDatabaseOpen\n\tTavoDatabaseClose\nEnd Sub\n",
                      {kOptionsFound, kCheckingInitialize, kOpenThere, kOpenMisplaced}},
        MisplacedCase{
            "UseLineFoundOutsideOptions",
            kOptions + "Option Public\n" + kDeclarations + kUseLine + "\n" + kForwardDeclared,
            {kOptionsFound, Error("DLL: Tavo design element signature is not inside the 'Options' "
                                  "section. DATABASE SCRIPT left unchanged.")}},
        // The (Options) line that was worked out first is not written either.
        MisplacedCase{"TerminateAfterTheOptionsLineWasAdded",
                      kOptions + "Option Public\n\n" + kForwardDeclared + kInitializeMarker +
                          "Sub Initialize\n\tTavoDatabaseOpen\nEnd Sub\n\n" + kTerminateMarker +
                          "Sub Terminate ' closes the session\nEnd Sub\n",
                      {kOptionsAdding, kCheckingInitialize, kOpenThere, kInitializeDone,
                       kCheckingTerminate,
                       Info("DLL: 'Terminate' function found. Adding 'TavoDatabaseClose' line..."),
                       Info("DLL: 'Sub Terminate' line not found after its section marker. "
                            "Adding 'TavoDatabaseClose' line right after the marker line..."),
                       Error("DLL: 'TavoDatabaseClose' line is not inside the 'Terminate' "
                             "function. DATABASE SCRIPT left unchanged.")}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without an (Options) marker the step logs only the unknown-error line. The text and the sequence
// number stay unchanged.
TEST_F(DatabaseScriptTest, ScriptWithoutOptionsSectionIsLeftAsItWas)
{
    const std::string script = "Option Public\n\n" + kForward + "\n";
    const auto target = CreateTargetWithScript({script});
    const uint32_t sequence = ScriptSequence(target);
    ASSERT_EQ(0, Init());

    EXPECT_THAT(RunScriptStep(), ElementsAreArray(LogLines{kModifying, kUnknownError}));
    const auto after = OpenDatabase(kTargetPath);
    EXPECT_EQ(std::vector<std::string>{script}, ScriptValues(after));
    EXPECT_EQ(sequence, ScriptSequence(after));
}

// Unlike the misplaced cases, the (Options) line is saved before the missing (Forward) section
// stops the step, so the stored script keeps the added Use line.
TEST_F(DatabaseScriptTest, ScriptWithoutForwardSectionKeepsTheSavedOptionsLine)
{
    CreateTargetWithScript({kOptions + "Option Public\n"});
    ASSERT_EQ(0, Init());

    EXPECT_THAT(RunScriptStep(), ElementsAreArray(LogLines{kModifying, kOptionsAdding,
                                                           kOptionsSaved, kUnknownError}));
    EXPECT_EQ(std::vector<std::string>{kOptions + kUseAdded + "Option Public\n"},
              ScriptValues(OpenDatabase(kTargetPath)));
}

// A target without a script note gets the template's script note. Its items are copied as they
// are, with no patching log lines.
TEST_F(DatabaseScriptTest, TargetWithoutScriptGetsTheTemplatesUnchanged)
{
    CreateDatabase(kTargetPath, "Target");
    ASSERT_EQ(0, Init());

    EXPECT_THAT(RunScriptStep(),
                ElementsAreArray(LogLines{
                    kModifying,
                    Info("DLL: Database script not found. Getting & opening from template..."),
                    Info("DLL: DATABASE SCRIPT successfully transferred and saved."),
                }));
    // Non-empty items rule out an empty copy comparing equal to an empty template result.
    const auto items = ScriptItems(OpenDatabase(kTargetPath));
    EXPECT_FALSE(items.empty());
    EXPECT_EQ(ScriptItems(OpenDatabase(kTemplatePath)), items);
}

TEST_F(DatabaseScriptTest, NeitherDatabaseHasAScriptAndNothingIsCopied)
{
    // Removes the template's script before Init, so the engine finds no script in either database.
    OpenDatabase(kTemplatePath).RemoveDatabaseScript();
    CreateDatabase(kTargetPath, "Target");
    ASSERT_EQ(0, Init());

    EXPECT_THAT(RunScriptStep(),
                ElementsAreArray(LogLines{
                    kModifying,
                    Info("DLL: Database script not found. Getting & opening from template..."),
                    Error("DLL: Database script not found in template either. Nothing to copy."),
                }));
    // nullopt means the target still has no script note at all, as opposed to an empty one.
    EXPECT_FALSE(ScriptValues(OpenDatabase(kTargetPath)).has_value());
}

}  // namespace
}  // namespace graft_test
