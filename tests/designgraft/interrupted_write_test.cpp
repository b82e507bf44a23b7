// DesignGraftInit on a database whose last write died part way (a hot journal beside it):
// the engine opens the data as it was before that write, the template and the target alike.
#include "graft_fixture.h"

namespace graft_test {
namespace {

using InterruptedWriteTest = GraftTest;

TEST_F(InterruptedWriteTest, InitOpensEitherDatabaseAsItWasBeforeTheWrite)
{
    for (const char *interrupted : {kTemplatePath, kTargetPath}) {
        fs::remove(data_ / kTemplatePath);
        fs::remove(data_ / kTargetPath);
        std::vector<DesignNote> before;
        {
            CreateTemplate();
            auto target = CreateDatabase(kTargetPath, "Target");
            AddForm(target, "Customer", {});
            before = DesignNotes(OpenDatabase(interrupted));
        }
        notes::testing::LeaveHotJournal(data_ / interrupted);
        ClearLog();
        EXPECT_EQ(0, Init()) << interrupted;
        EXPECT_THAT(Log(),
                    ::testing::Each(::testing::Field(&LogLine::second, DESIGNGRAFT_LOG_INFO)))
            << interrupted;
        EXPECT_EQ(0, Term()) << interrupted;
        EXPECT_EQ(before, DesignNotes(OpenDatabase(interrupted))) << interrupted;
        EXPECT_FALSE(fs::exists(data_ / (std::string(interrupted) + "-journal"))) << interrupted;
    }
}

}  // namespace
}  // namespace graft_test
