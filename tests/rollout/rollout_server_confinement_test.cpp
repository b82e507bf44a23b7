// Targets on a server stay inside its data root: a folder's links that lead out of it are
// neither listed nor touched while the rest of the folder runs as usual, a database named
// through such a link is refused before anything is touched, and a rollback does not follow a
// link that took the target's place.
#include "rollout_fixture.h"

namespace rollout_test {
namespace {

constexpr const char *kServer = "CN=Mail01/O=Acme";

std::string OnServer(const std::string &path) { return std::string(kServer) + "!!" + path; }

// The server's data root is data/srv; data/outside is beside it, so the test builds both
// through the local data directory. The server's apps folder holds two targets, a link to one
// inside the root (followed) and links to a database and a folder outside it.
class ServerConfinementTest : public RolloutTest {
public:
    ServerConfinementTest() : RolloutTest({{kServer, "data/srv"}}) {}

    void SetUp() override
    {
        RolloutTest::SetUp();
        CreateTemplate();
        for (const char *path :
             {"srv/apps/inside.nsf", "srv/apps/sub/deeper.nsf", "srv/shared/kept.nsf",
              "outside/escaped.nsf", "outside/folder/far.nsf"})
            CreateFreshTarget(path);
        const fs::path apps = data_ / "srv" / "apps";
        fs::create_symlink(data_ / "srv" / "shared" / "kept.nsf", apps / "kept-link.nsf");
        fs::create_symlink(data_ / "outside" / "escaped.nsf", apps / "escaped-link.nsf");
        fs::create_directory_symlink(data_ / "outside" / "folder", apps / "outside-link");
        for (const char *path : kOutside)
            outsideBefore_.push_back(Snapshot(path));
    }

    void ExpectOutsideUntouched() const
    {
        for (std::size_t i = 0; i < std::size(kOutside); ++i)
            EXPECT_EQ(Snapshot(kOutside[i]), outsideBefore_[i]) << kOutside[i];
    }

    static constexpr const char *kOutside[] = {"outside/escaped.nsf", "outside/folder/far.nsf"};
    std::vector<std::string> outsideBefore_;
};

TEST_F(ServerConfinementTest, AFolderTargetLeavesOutLinksThatLeaveTheServersRoot)
{
    const std::vector<std::string> expected = {OnServer("apps/inside.nsf"),
                                               OnServer("apps/kept-link.nsf"),
                                               OnServer("apps/sub/deeper.nsf")};

    const auto plan = Cli({"plan", kTemplatePath, OnServer("apps"), "--json", "--forms", "all"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    std::vector<std::string> planned;
    for (const auto &line : JsonLines(plan.out)) {
        planned.push_back(line.value("target").toString().toStdString());
        EXPECT_TRUE(line.value("mayApply").toBool()) << planned.back();
    }
    EXPECT_EQ(planned, expected);

    const auto apply = Cli({"apply", kTemplatePath, OnServer("apps"), "--forms", "all",
                            "--settings", Settings().string(), "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.out << apply.err;
    std::vector<std::string> applied;
    for (const auto &line : Report()) {
        applied.push_back(line.value("target").toString().toStdString());
        EXPECT_EQ(line.value("result").toString(), "ok") << applied.back();
    }
    EXPECT_EQ(applied, expected);
    for (const auto &target : expected) {
        const auto status = Cli({"status", target});
        EXPECT_NE(status.out.find("Tavo design: yes"), std::string::npos) << status.out;
    }
    ExpectOutsideUntouched();
}

// The whole root, named ".", lists every database under it by its path from the root; the
// file two names lead to is run once, under the first.
TEST_F(ServerConfinementTest, TheServersRootListsItsDatabasesByTheirPaths)
{
    const auto plan = Cli({"plan", kTemplatePath, OnServer("."), "--json"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    std::vector<std::string> planned;
    for (const auto &line : JsonLines(plan.out))
        planned.push_back(line.value("target").toString().toStdString());
    EXPECT_EQ(planned,
              (std::vector<std::string>{OnServer("apps/inside.nsf"), OnServer("apps/kept-link.nsf"),
                                        OnServer("apps/sub/deeper.nsf")}));
}

TEST_F(ServerConfinementTest, ADatabaseNamedThroughALinkOutOfTheRootIsRefused)
{
    const std::string inside = Snapshot("srv/apps/inside.nsf");
    const std::string settings = Settings().string();
    for (const char *path : {"apps/escaped-link.nsf", "apps/outside-link/far.nsf"}) {
        const std::string target = OnServer(path);
        const std::vector<std::vector<std::string>> commands = {
            {"plan", kTemplatePath, target},
            // Named beside a good target: the run stops before either is touched.
            {"apply", kTemplatePath, OnServer("apps/inside.nsf"), target, "--forms", "all",
             "--settings", settings, "--backup-dir", backups_.string()},
            {"status", target},
        };
        for (const auto &command : commands) {
            const auto run = Cli(command);
            EXPECT_EQ(run.exitCode, 1) << command[0] << " " << target;
            EXPECT_EQ(run.err, "dboutfitter-cli: " + target +
                                   ": The path leads outside the server's data directory\n")
                << command[0];
        }
    }
    EXPECT_FALSE(fs::exists(backups_));
    EXPECT_EQ(Snapshot("srv/apps/inside.nsf"), inside);
    ExpectOutsideUntouched();
}

TEST_F(ServerConfinementTest, RollbackDoesNotFollowALinkThatTookTheTargetsPlace)
{
    const std::string target = OnServer("apps/inside.nsf");
    const auto apply =
        Cli({"apply", kTemplatePath, target, "--forms", "all", "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    // The outfitted database moves out of the root and a link to it takes its place: the same
    // replica, yet no longer on the server.
    const fs::path file = data_ / "srv" / "apps" / "inside.nsf";
    fs::rename(file, data_ / "outside" / "moved.nsf");
    fs::create_symlink(data_ / "outside" / "moved.nsf", file);
    const std::string moved = Snapshot("outside/moved.nsf");

    const auto rollback = Cli({"rollback", BackupOf(target).string()});
    EXPECT_EQ(rollback.exitCode, 1);
    EXPECT_EQ(rollback.err, "dboutfitter-cli: " + target +
                                ": The path leads outside the server's data directory; nothing "
                                "was rolled back\n");
    EXPECT_EQ(Snapshot("outside/moved.nsf"), moved);
}

}  // namespace
}  // namespace rollout_test
