// The binding DbOutfitter and dboutfitter-cli run the engine through: the ID list it hands
// over, and the run's frame around the caller's steps (the error line, then termination and
// release whatever the steps throw).
#include "designgraft/engine_binding.h"
#include "graft_fixture.h"

namespace graft_test {
namespace {

TEST(EngineBindingTest, FormIdListsHaveNoSeparatorAtEitherEnd)
{
    const struct {
        std::vector<std::string> ids;
        const char *text;
    } cases[] = {
        {{"258", "262", "1030"}, "258:262:1030"},
        {{"258"}, "258"},
        {{}, ""},
        {{"-2147483646", "258"}, "-2147483646:258"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(designgraft::FormIdListText(c.ids), c.text);
    }
}

const LogLine kLoaded = Info("'DesignGraft.dll' library succefully loaded.");
const LogLine kTerminated = Info("DLL: Notes/Domino session terminated.");
const LogLine kUnloaded = Info("'DesignGraft.dll' library succefully unloaded.");

struct StepsCase {
    const char *name;
    const char *templatePath;
    // Runs after a successful Init and the transfer; may throw.
    std::function<void()> after;
    const char *error;  // the line logged and returned, "" for none
    bool passesOn;      // what the steps threw comes out of the run
};
void PrintTo(const StepsCase &c, std::ostream *os) { *os << c.name; }

class RunFrameTest : public GraftTest, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(RunFrameTest, TheEngineIsTerminatedAndReleasedAfterTheErrorLine)
{
    const StepsCase &c = GetParam();
    CreateTemplate();
    CreateDatabase(kTargetPath, "Target");

    std::string error;
    bool passedOn = false;
    try {
        error = designgraft::RunWithEngine(
            test_support::LogCapture::Record, [&](designgraft::Engine &engine) {
                engine.Init({"", c.templatePath, "", kTargetPath}, false);
                engine.TransferDesignElements(true);
                engine.InsertClientSubform({});
                if (c.after) c.after();
            });
    } catch (LNSTATUS) {
        passedOn = true;
    }

    EXPECT_EQ(passedOn, c.passesOn);
    EXPECT_EQ(error, c.error);
    const LogLines &log = Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), kLoaded);
    // The engine's own termination comes after the error line, and the release last.
    const auto errorLine = std::find(log.begin(), log.end(), Error(c.error));
    EXPECT_EQ(errorLine != log.end(), *c.error != '\0');
    const auto terminated = std::find(log.begin(), log.end(), kTerminated);
    ASSERT_NE(terminated, log.end());
    if (errorLine != log.end()) {
        EXPECT_LT(errorLine, terminated);
    }
    EXPECT_EQ(log.back(), kUnloaded);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunFrameTest,
    ::testing::Values(
        StepsCase{"AllThrough", kTemplatePath, nullptr, "", false},
        StepsCase{"InitFails", "missing.ntf", nullptr,
                  "Error loading/initializing neccesary functions form 'DesignGraft.dll' library.",
                  false},
        StepsCase{"CallerFails", kTemplatePath,
                  [] { throw designgraft::RunError("the settings cannot be written"); },
                  "the settings cannot be written", false},
        // A Notes status is no std::exception: no line of its own, but the engine is still
        // terminated and released before it goes on to the caller.
        StepsCase{"NotesStatusPassesOn", kTemplatePath, [] { throw LNSTATUS(LNERR_STORAGE); }, "",
                  true}),
    [](const ::testing::TestParamInfo<StepsCase> &info) { return info.param.name; });

}  // namespace
}  // namespace graft_test
