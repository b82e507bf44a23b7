// DesignGraftInit and DesignGraftTerm through the exports: their lines, results and states.
#include <set>
#include <sstream>

#include "graft_fixture.h"
#include "test_support/program_run.h"

namespace graft_test {
namespace {

using ::testing::ElementsAreArray;

// The six lines a successful Init logs, in order: each of its three stages announces itself and is
// followed by "DLL: OK.". The failure cases further down are built from prefixes of this list, so
// a change to one text here changes those expectations too.
const LogLines kInitLines{
    Info("DLL: Initializing Notes/Domino session..."),        Info("DLL: OK."),
    Info("DLL: Initializing & opening template database..."), Info("DLL: OK."),
    Info("DLL: Initializing & opening target database..."),   Info("DLL: OK."),
};

// Term closes in the reverse order of Init: target, then template, then session. Its "DLL: OK"
// lines carry no period, unlike the ones Init logs.
const LogLines kTermLines{
    Info("DLL: Closing target database..."),          Info("DLL: OK"),
    Info("DLL: Closing template database..."),        Info("DLL: OK"),
    Info("DLL: Terminating Notes/Domino session..."), Info("DLL: Notes/Domino session terminated."),
};

class LifecycleTest : public GraftTest {};

// The second half checks that Term leaves no state behind. A repeated Term logs nothing, and a
// fresh Init logs the full sequence again.
TEST_F(LifecycleTest, InitOpensBothLocalDatabasesAndTermClosesThem)
{
    CreateTemplate();
    CreateDatabase(kTargetPath, "Target");

    EXPECT_EQ(0, Init());
    EXPECT_THAT(Log(), ElementsAreArray(kInitLines));

    ClearLog();
    EXPECT_EQ(0, Term());
    EXPECT_THAT(Log(), ElementsAreArray(kTermLines));

    // Everything was closed: a second Term has nothing to do, and a new Init starts over.
    ClearLog();
    EXPECT_EQ(0, Term());
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(0, Init());
    EXPECT_THAT(Log(), ElementsAreArray(kInitLines));
}

// One way Init can fail: the paths it is handed, the access level the current user gets in each
// database, and the exact lines logged first by Init and then by the Term that follows.
struct InitFailure {
    const char *name;
    const char *templatePath;
    const char *targetPath;
    int templateLevel;
    int targetLevel;
    LogLines initLines;
    LogLines termLines;
};
// Gives the parameterised test output the case name instead of the struct's raw bytes.
void PrintTo(const InitFailure &c, std::ostream *os) { *os << c.name; }

class InitFailureTest : public LifecycleTest, public ::testing::WithParamInterface<InitFailure> {};

// Init returns -1 and logs up to the stage that failed. Term still returns 0 and logs a close only
// for the stages Init reached.
TEST_P(InitFailureTest, LogsWhereItStoppedAndTermClosesWhatExists)
{
    const InitFailure &c = GetParam();
    CreateDatabase(kTemplatePath, "Template", c.templateLevel);
    CreateDatabase(kTargetPath, "Target", c.targetLevel);

    EXPECT_EQ(-1, Init(0, c.templatePath, c.targetPath));
    EXPECT_THAT(Log(), ElementsAreArray(c.initLines));

    ClearLog();
    EXPECT_EQ(0, Term());
    EXPECT_THAT(Log(), ElementsAreArray(c.termLines));
}

// Drops the first two Term lines, which close the target, for cases that failed at the template
// stage. Four lines remain: template close, its OK, and the two session lines.
const LogLines kTermWithoutTarget(kTermLines.begin() + 2, kTermLines.end());

// A file that does not exist fails at "getting", while one the user cannot open fails at
// "opening". Empty path texts fail at the template's "getting" stage, the same as a missing file.
// Target failures log the first five Init lines before the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitFailureTest,
    ::testing::Values(
        InitFailure{"TemplateMissing",
                    "missing.ntf",
                    kTargetPath,
                    LNACCESSLEVEL_MANAGER,
                    LNACCESSLEVEL_MANAGER,
                    {kInitLines[0], kInitLines[1], kInitLines[2],
                     Info("DLL: Error getting template database. Aborting...")},
                    kTermWithoutTarget},
        InitFailure{"TemplateNotOpenable",
                    kTemplatePath,
                    kTargetPath,
                    LNACCESSLEVEL_NO_ACCESS,
                    LNACCESSLEVEL_MANAGER,
                    {kInitLines[0], kInitLines[1], kInitLines[2],
                     Info("DLL: Error opening template database. Aborting...")},
                    kTermWithoutTarget},
        InitFailure{"TargetMissing",
                    kTemplatePath,
                    "apps/missing.nsf",
                    LNACCESSLEVEL_MANAGER,
                    LNACCESSLEVEL_MANAGER,
                    {kInitLines[0], kInitLines[1], kInitLines[2], kInitLines[3], kInitLines[4],
                     Info("DLL: Error getting target database. Aborting...")},
                    kTermLines},
        InitFailure{"TargetNotOpenable",
                    kTemplatePath,
                    kTargetPath,
                    LNACCESSLEVEL_MANAGER,
                    LNACCESSLEVEL_NO_ACCESS,
                    {kInitLines[0], kInitLines[1], kInitLines[2], kInitLines[3], kInitLines[4],
                     Info("DLL: Error opening target database. Aborting...")},
                    kTermLines},
        InitFailure{"EmptyTexts",
                    "",
                    "",
                    LNACCESSLEVEL_MANAGER,
                    LNACCESSLEVEL_MANAGER,
                    {kInitLines[0], kInitLines[1], kInitLines[2],
                     Info("DLL: Error getting template database. Aborting...")},
                    kTermWithoutTarget}),
    [](const auto &info) { return std::string(info.param.name); });

// The ini names a user but no data directory, so the session stage fails. Term then logs only the
// two session lines, the last two of kTermLines.
TEST_F(LifecycleTest, SessionThatCannotStartFailsInitAndTermEndsIt)
{
    WriteIni("UserName=CN=Ana Admin/O=Acme\n");  // no data directory

    EXPECT_EQ(-1, Init());
    EXPECT_THAT(Log(), ElementsAreArray(LogLines{
                           Info("DLL: Initializing Notes/Domino session..."),
                           Info("DLL: Error initializing Notes/Domino session. Aborting..."),
                       }));

    ClearLog();
    EXPECT_EQ(0, Term());
    EXPECT_THAT(Log(), ElementsAreArray(LogLines{kTermLines[4], kTermLines[5]}));
}

TEST_F(LifecycleTest, TermWithoutInitTouchesNothingAndCallsNoCallback)
{
    // A process that never called Init: no callback was ever stored.
    EXPECT_EQ(0, Term());
    EXPECT_TRUE(Log().empty());
}

TEST_F(LifecycleTest, AnsiPathsReachTheNotesClient)
{
    // The caller's texts are Windows-1252: "Prüfung.nsf" arrives as the byte 0xFC.
    CreateTemplate();
    // The file is created under the UTF-8 bytes of "Prüfung", so Init succeeds only if the engine
    // turns the 1252 byte 0xFC into those bytes. The literal is split because "\xBCf" would read
    // the 'f' as a further hex digit.
    CreateDatabase("apps/Pr\xC3\xBC"
                   "fung.nsf",
                   "Target");

    EXPECT_EQ(0, Init(0, kTemplatePath,
                      "apps/Pr\xFC"
                      "fung.nsf"));
    EXPECT_THAT(Log(), ElementsAreArray(kInitLines));
}

// The module's dynamic symbol table holds its four exports and nothing else: no type
// information of the Notes classes it uses, nothing of the C++ runtime.
TEST(DesignGraftModule, ExportsOnlyItsFourEntryPoints)
{
    // The nm options used list one defined dynamic symbol per line, with the name first and the
    // symbol type and value after it.
    const auto listed = test_support::RunProgram(
        "/usr/bin/nm", {"-D", "--defined-only", "--format=posix", DESIGNGRAFT_PATH});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::set<std::string> names;
    std::istringstream lines(listed.out);
    // Takes the first word of each line as the name and discards the rest of the line with
    // getline.
    for (std::string name, rest; lines >> name && std::getline(lines, rest);)
        names.insert(name);
    // The sets must be equal, so any further defined symbol, or a missing export, fails the test.
    EXPECT_EQ(names,
              (std::set<std::string>{"DesignGraftInit", "DesignGraftTerm",
                                     "TavoInsertTavoClientSubform", "TavoTransferDesignElements"}));
}

}  // namespace
}  // namespace graft_test
