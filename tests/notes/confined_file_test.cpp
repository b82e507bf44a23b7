// Reading a file of an untrusted folder: links are followed only inside it, also when they are
// swapped in while the file is being opened, and no more than the limit is ever read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "notes/confined_file.h"
#include "notes/fault_injection.h"
#include "test_support/files.h"
#include "test_support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace seams = notes::testing;
using Outcome = notes::ConfinedRead::Outcome;

// Sixteen bytes is the most that any read may return; the cases read exactly that many and one
// more.
constexpr std::size_t kLimit = 16;

// project/ holds the files read; outside/ lies beside it.
class ConfinedFileTest : public ::testing::Test {
protected:
    // project/ holds a file and one a folder down; outside/ holds files with the same names, so a
    // read that escaped would return recognisably different bytes.
    void SetUp() override
    {
        fs::create_directories(project_ / "sub");
        fs::create_directories(outside_ / "folder");
        test_support::WriteFile(project_ / "a.form", "inside");
        test_support::WriteFile(project_ / "sub" / "b.form", "deeper");
        test_support::WriteFile(outside_ / "secret.form", "outside");
        test_support::WriteFile(outside_ / "folder" / "b.form", "far");
    }

    notes::ConfinedRead Read(const std::string &name) const
    {
        // Every read is confined to project_, and the path is given absolute, inside that folder.
        return notes::ReadConfinedFile(project_, project_ / name, kLimit);
    }

    const test_support::TempFolder temp_;
    // These members use temp_, so they must be declared after it to be initialised once it exists.
    const fs::path project_ = temp_.Path() / "project";
    const fs::path outside_ = temp_.Path() / "outside";
};

TEST_F(ConfinedFileTest, ReadsFilesInsideAndRefusesWhatIsNoneOrLeadsOut)
{
    struct Case {
        const char *what;
        std::function<void(const fs::path &project, const fs::path &outside)> make;
        const char *name;
        Outcome outcome;
        const char *bytes;    // Read
        const char *leadsTo;  // LeavesFolder, relative to the temporary folder
    };
    const auto none = [](const fs::path &, const fs::path &) {};
    // Each case builds what it needs, reads one name, and checks the outcome. It also checks the
    // bytes when the read succeeds, and the resolved target when the path leads out.
    const Case cases[] = {
        {"a file", none, "a.form", Outcome::Read, "inside", nullptr},
        {"a file a folder down", none, "sub/b.form", Outcome::Read, "deeper", nullptr},
        {"a link inside the folder",
         [](const fs::path &p, const fs::path &) {
             fs::create_symlink(p / "sub" / "b.form", p / "l.form");
         },
         "l.form", Outcome::Read, "deeper", nullptr},
        {"exactly the limit",
         [](const fs::path &p, const fs::path &) {
             // A file of exactly the limit is read whole; a file one byte longer is refused as
             // TooLarge.
             test_support::WriteFile(p / "full.form", std::string(kLimit, 'x'));
         },
         "full.form", Outcome::Read, "xxxxxxxxxxxxxxxx", nullptr},
        {"an empty file",
         [](const fs::path &p, const fs::path &) { test_support::WriteFile(p / "e.form", ""); },
         "e.form", Outcome::Read, "", nullptr},
        {"a link to a file outside",
         [](const fs::path &p, const fs::path &o) {
             fs::create_symlink(o / "secret.form", p / "l.form");
         },
         "l.form", Outcome::LeavesFolder, nullptr, "outside/secret.form"},
        {"a file through a folder link outside",
         [](const fs::path &p, const fs::path &o) {
             fs::create_directory_symlink(o / "folder", p / "linked");
         },
         "linked/b.form", Outcome::LeavesFolder, nullptr, "outside/folder/b.form"},
        {"one byte past the limit",
         [](const fs::path &p, const fs::path &) {
             test_support::WriteFile(p / "big.form", std::string(kLimit + 1, 'x'));
         },
         "big.form", Outcome::TooLarge, nullptr, nullptr},
        {"no such file", none, "missing.form", Outcome::Missing, nullptr, nullptr},
        {"a dangling link",
         [](const fs::path &p, const fs::path &) {
             // A link whose target inside the folder does not exist is reported as Missing, not as
             // leaving the folder.
             fs::create_symlink(p / "gone.form", p / "l.form");
         },
         "l.form", Outcome::Missing, nullptr, nullptr},
        {"a folder", none, "sub", Outcome::NotRegularFile, nullptr, nullptr},
        {"a pipe, which must not block the read",
         [](const fs::path &p, const fs::path &) {
             // Opening a pipe for reading would wait for a writer, so it must be rejected as not a
             // regular file without waiting.
             ASSERT_EQ(::mkfifo((p / "p.form").c_str(), 0600), 0);
         },
         "p.form", Outcome::NotRegularFile, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        // Several cases create l.form, so it is removed first. std::filesystem::remove_all removes
        // the link itself and not its target.
        fs::remove_all(project_ / "l.form");
        c.make(project_, outside_);
        const auto read = Read(c.name);
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        if (c.bytes) {
            EXPECT_EQ(read.bytes, c.bytes) << c.what;
        }
        if (c.leadsTo) {
            // leadsTo is compared with the canonical temporary path, so it reports where the link
            // really leads after every link has been resolved.
            EXPECT_EQ(read.leadsTo, fs::canonical(temp_.Path()) / c.leadsTo) << c.what;
        }
    }
}

TEST_F(ConfinedFileTest, WithoutAFolderTheFileIsReadWhereverItLies)
{
    fs::create_symlink(outside_ / "secret.form", project_ / "l.form");
    // An empty folder turns confinement off, so the link that leads outside is followed and read.
    const auto read = notes::ReadConfinedFile({}, project_ / "l.form", kLimit);
    EXPECT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.bytes, "outside");
}

TEST_F(ConfinedFileTest, ALinkSwappedInWhileTheFileIsOpenedIsRefused)
{
    struct Case {
        const char *what;
        seams::OpeningStep step;
        void (*swap)(const fs::path &project, const fs::path &outside);
        Outcome outcome;
    };
    // Each case changes the path at a chosen step of the open. One swaps the folder for a link out
    // after it has been checked, and the other swaps the file for a link out at the descriptor
    // step.
    const Case cases[] = {
        {"its folder becomes a link out", seams::OpeningStep::Checked,
         [](const fs::path &p, const fs::path &o) {
             fs::rename(p / "sub", p / "sub-before");
             fs::create_directory_symlink(o / "folder", p / "sub");
         },
         Outcome::LeavesFolder},
        {"the file becomes a link out", seams::OpeningStep::Descriptor,
         [](const fs::path &p, const fs::path &o) {
             fs::remove(p / "sub" / "b.form");
             fs::create_symlink(o / "folder" / "b.form", p / "sub" / "b.form");
         },
         Outcome::LeavesFolder},
    };
    for (const auto &c : cases) {
        // The previous case may have renamed sub or replaced it with a link, so it is rebuilt from
        // scratch.
        fs::remove_all(project_ / "sub");
        fs::remove_all(project_ / "sub-before");
        fs::create_directories(project_ / "sub");
        test_support::WriteFile(project_ / "sub" / "b.form", "deeper");
        seams::PathChange change(c.step, [&] { c.swap(project_, outside_); });
        const auto read = Read("sub/b.form");
        // Ran() confirms that the swap happened during the read; a read that never reached the
        // step would otherwise pass without testing the race.
        ASSERT_TRUE(change.Ran()) << c.what;
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        // A refused read returns no bytes, not even the ones it could have read before noticing
        // the swap.
        EXPECT_TRUE(read.bytes.empty()) << c.what << ": read " << read.bytes;
    }
}

}  // namespace
