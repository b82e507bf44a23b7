// An import that makes a new database removes, when it fails, only a file it made itself:
// never one another importer made between its look and its making, nor what lies at the path.
#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "test_support/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;

// A dangling link looks like no file to a plain look, yet the file cannot be made there: the
// import must leave the link, which it did not make.
TEST_F(DxlTest, AFailedImportLeavesWhatItDidNotMake)
{
    const fs::path source = Data() / "in.dxl";
    test_support::WriteFile(source, DatabaseDocument("<form name='Order'/>"));
    fs::create_symlink(Data() / "nowhere.nsf", DatabaseFile());
    EXPECT_ANY_THROW(dxl::ImportDxl(DatabaseFile(), source, kUser));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(DatabaseFile())));
}

// Two imports into one new database at once: whichever loses, the winner's file stays.
TEST_F(DxlTest, TwoConcurrentImportsIntoANewDatabaseLeaveTheWinnersFile)
{
    const fs::path source = Data() / "in.dxl";
    test_support::WriteFile(source, DatabaseDocument("<form name='Order'/><view name='All'/>"));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const fs::path file = Data() / ("race" + std::to_string(round) + ".nsf");
        std::atomic<int> succeeded = 0;
        std::atomic<bool> go = false;
        const auto import = [&] {
            while (!go)
                std::this_thread::yield();
            try {
                dxl::ImportDxl(file, source, kUser);
                ++succeeded;
            } catch (...) {
                // The loser may find the file half made; it must leave it.
            }
        };
        std::thread first(import);
        std::thread second(import);
        go = true;
        first.join();
        second.join();
        ASSERT_GE(succeeded.load(), 1);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_TRUE(
            admin::Database::Open(file, kUser).FindDesignNote(admin::NoteKind::Form, "Order"));
    }
}

}  // namespace
}  // namespace dxl_test
