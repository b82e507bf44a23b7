// Several processes transferring into the same targets at once, as administrators equipping
// one database from two workstations would: each target ends with one of every element and
// one database script, and no transfer reports a failure.
#include <unistd.h>

#include <cstdio>
#include <map>

#include "graft_fixture.h"
#include "test_support/forked_writers.h"

namespace graft_test {
namespace {

constexpr int kWriters = 4;
constexpr int kTargets = 6;

std::string TargetPath(int target) { return "apps/shared" + std::to_string(target) + ".nsf"; }

// The engine logs a Notes failure and goes on: each child counts the error lines.
int loggedErrors = 0;

void WINAPI CountErrors(const char *text, int32_t kind)
{
    if (kind != DESIGNGRAFT_LOG_ERROR) return;
    ++loggedErrors;
    std::fprintf(stderr, "%d: %s\n", static_cast<int>(getpid()), text);
}

// In a child process: every target in turn, replacing on odd targets and keeping on even
// ones. The result is 0 when the engine reported no failure.
int TransferIntoEveryTarget()
{
    for (int t = 0; t < kTargets; ++t) {
        const std::string target = TargetPath(t);
        if (LoadedEngine().init("", kTemplatePath, "", target.c_str(), CountErrors, 0) != 0 ||
            LoadedEngine().transfer(t % 2) != 0)
            ++loggedErrors;
        LoadedEngine().term();
    }
    return loggedErrors == 0 ? 0 : 1;
}

using ParallelTransferTest = GraftTest;

TEST_F(ParallelTransferTest, ParallelTransfersLeaveOneOfEachElement)
{
    {
        CreateTemplate();
        for (int t = 0; t < kTargets; ++t)
            CreateDatabase(TargetPath(t), "Shared");
    }  // no connection is open across the forks
    test_support::RunForkedTogether(kWriters, [](int) { return TransferIntoEveryTarget(); });

    for (int t = 0; t < kTargets; ++t) {
        const auto target = OpenDatabase(TargetPath(t));
        std::map<std::pair<int, std::string>, int> copies;
        int scripts = 0;
        for (const auto &summary : target.Notes(NOTE_CLASS_FORM | NOTE_CLASS_FILTER)) {
            const DesignKind kind = admin::KindOf(summary.noteClass, summary.flags);
            if (kind == DesignKind::DatabaseScript)
                ++scripts;
            else
                ++copies[{static_cast<int>(kind), admin::DecodeTitle(summary.title).name}];
        }
        std::map<std::pair<int, std::string>, int> expected;
        for (const auto &e : TavoElements())
            expected[{static_cast<int>(e.kind), e.name}] = 1;
        EXPECT_EQ(expected, copies) << TargetPath(t);
        EXPECT_EQ(1, scripts) << TargetPath(t);
    }
}

}  // namespace
}  // namespace graft_test
