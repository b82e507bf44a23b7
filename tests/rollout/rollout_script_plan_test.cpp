// What plan says of a target's database script is what the engine would do with it: a script
// whose layout cannot take the patch is refused by plan, naming the section missing or the
// addition that would stand in the wrong place, and apply refuses the target before touching it.
#include "rollout_fixture.h"

namespace rollout_test {
namespace {

std::string Marker(const std::string &section)
{
    return "'++LotusScript Development Environment:" + section;
}

struct UnpatchableScript {
    const char *name;
    std::string script;
    std::string reason;  // as plan gives it after "cannot be patched"
};

TEST_F(RolloutTest, PlanNamesWhatKeepsAScriptFromBeingPatchedAndApplyLeavesItAlone)
{
    CreateTemplate();
    const std::string options = Marker("2:5:(Options):0:74\nOption Public\n\n");
    const std::string forward = Marker("2:5:(Forward):0:1\n\n");
    const std::string initialize = Marker("2:2:Initialize:1:10\nSub Initialize\nEnd Sub");
    const UnpatchableScript cases[] = {
        {"no text at all", "",
         "the script has no (Options) section (no line \"" + Marker("2:5:(Options)") +
             "\"), where the line that loads \"TavoGlobSprem\" goes"},
        {"no (Forward) section", options + Marker("2:5:(Declarations):0:10\n\n") + initialize,
         "the script has no (Forward) section (no line \"" + Marker("2:5:(Forward)") +
             "\"), where Initialize and Terminate are declared"},
        {"the library loaded outside the (Options) section",
         options + forward + Marker("2:5:(Declarations):0:10\nUse \"TavoGlobSprem\"\n\n") +
             initialize,
         "DLL: Tavo design element signature is not inside the 'Options' section. DATABASE "
         "SCRIPT left unchanged."},
    };
    int round = 0;
    for (const UnpatchableScript &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = "apps/target" + std::to_string(round++) + ".nsf";
        CreateFreshTarget(target);
        OpenDatabase(target).SetDatabaseScript(c.script);

        const auto plan = Cli({"plan", kTemplatePath, target});
        ASSERT_EQ(plan.exitCode, 0) << plan.err;
        EXPECT_NE(plan.out.find("  database script: cannot be patched (" + c.reason + ")\n"),
                  std::string::npos)
            << plan.out;
        EXPECT_NE(plan.out.find("may apply: no\n    the database script cannot be patched: " +
                                c.reason + "\n"),
                  std::string::npos)
            << plan.out;

        const std::string before = Snapshot(target);
        const auto apply =
            Cli({"apply", kTemplatePath, target, "--backup-dir", (root_ / "backups").string()});
        EXPECT_EQ(apply.exitCode, 1);
        EXPECT_NE(apply.err.find(c.reason), std::string::npos) << apply.err;
        EXPECT_EQ(Snapshot(target), before);
    }
}

}  // namespace
}  // namespace rollout_test
