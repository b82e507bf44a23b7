// The database-script patch rules on the text alone: both stages add their lines once, keep
// the script's own line ends, and leave a script they cannot place their lines in untouched.
#include <gtest/gtest.h>

#include <string>

#include "tavo/script_patch.h"

namespace {

using Outcome = tavo::ScriptStage::Outcome;

// A script in the editor's layout: marker lines head the (Options), (Forward) and (Declarations)
// sections and Initialize, which the two patch stages look for.
constexpr const char *kEditorScript =
    "'++LotusScript Development Environment:2:5:(Options):0:74\n"
    "Option Public\n"
    "\n"
    "'++LotusScript Development Environment:2:5:(Forward):0:1\n"
    "\n"
    "'++LotusScript Development Environment:2:5:(Declarations):0:10\n"
    "Dim tavoReady As Boolean\n"
    "'++LotusScript Development Environment:2:2:Initialize:1:10\n"
    "Sub Initialize\n"
    "\tPrint \"ready\"\n"
    "End Sub\n";

// Rewrites every LF as the given line end, so one script serves the LF, CR LF and CR cases.
std::string WithLineEnds(const std::string &script, const std::string &lineEnd)
{
    std::string out;
    for (const char c : script)
        out += c == '\n' ? lineEnd : std::string(1, c);
    return out;
}

// Runs the options stage, then the routines stage on its result, the same order the tests use.
std::string Patched(const std::string &script)
{
    return tavo::PatchRoutineCalls(tavo::PatchOptionsSection(script).script).script;
}

TEST(ScriptPatchTest, BothStagesAddTheirLinesOnceInTheScriptsLineEnds)
{
    // SCOPED_TRACE names the line end, so a failure shows which of the three cases it came from.
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : lineEnd == "\r\n" ? "CR LF" : "CR");
        const std::string script = WithLineEnds(kEditorScript, lineEnd);

        const auto options = tavo::PatchOptionsSection(script);
        ASSERT_EQ(options.outcome, Outcome::Changed);
        // The added line loading TavoGlobSprem ends with the script's own line end, not a fixed
        // LF.
        EXPECT_NE(options.script.find("Use \"TavoGlobSprem\"\t'Added by DbOutfitter" + lineEnd),
                  std::string::npos);
        const auto routines = tavo::PatchRoutineCalls(options.script);
        ASSERT_EQ(routines.outcome, Outcome::Changed);
        // Every line the routines stage reports is of the information kind.
        for (const auto &line : routines.lines)
            EXPECT_EQ(line.kind, tavo::kLogInformation) << line.text;

        // Read back with LF line ends, the patched script is the LF script patched.
        std::string asLf = routines.script;
        // A CR LF pair or a lone CR becomes one LF; a CR at the very end reads the terminating
        // null at at + 1 and is replaced alone, so "a\r\nb\r" becomes "a\nb\n".
        for (std::size_t at = 0; (at = asLf.find('\r', at)) != std::string::npos;)
            asLf.replace(at, asLf[at + 1] == '\n' ? 2 : 1, "\n");
        EXPECT_EQ(asLf, Patched(kEditorScript));

        // Patching the patched script again is how "once" is checked: both stages report Unchanged
        // and the options stage returns the text as it was.
        const auto again = tavo::PatchOptionsSection(routines.script);
        EXPECT_EQ(again.outcome, Outcome::Unchanged);
        EXPECT_EQ(again.script, routines.script);
        EXPECT_EQ(tavo::PatchRoutineCalls(routines.script).outcome, Outcome::Unchanged);
    }
}

// When a marker line is missing, the outcome is LayoutUnusable, the script comes back exactly as
// given, and missing names the absent marker and what goes in that section.
TEST(ScriptPatchTest, AScriptWithoutTheSectionMarkersIsLeftAsItIs)
{
    const std::string noOptions = "Option Public\n\n"
                                  "'++LotusScript Development Environment:2:5:(Forward):0:1\n\n";
    const auto options = tavo::PatchOptionsSection(noOptions);
    EXPECT_EQ(options.outcome, Outcome::LayoutUnusable);
    EXPECT_EQ(options.script, noOptions);
    EXPECT_EQ(options.missing,
              "the script has no (Options) section (no line \"'++LotusScript Development "
              "Environment:2:5:(Options)\"), where the line that loads \"TavoGlobSprem\" goes");

    const std::string noForward =
        "'++LotusScript Development Environment:2:5:(Options):0:74\nOption Public\n";
    // This script has (Options) but no (Forward), so the routines stage refuses even though the
    // options stage could place its line.
    const auto routines = tavo::PatchRoutineCalls(noForward);
    EXPECT_EQ(routines.outcome, Outcome::LayoutUnusable);
    EXPECT_EQ(routines.script, noForward);
    EXPECT_EQ(routines.missing,
              "the script has no (Forward) section (no line \"'++LotusScript Development "
              "Environment:2:5:(Forward)\"), where Initialize and Terminate are declared");
}

}  // namespace
