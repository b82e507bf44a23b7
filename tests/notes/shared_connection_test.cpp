// One database's connection offered to every open of its file in the process: what the
// administration API and the LN classes write through their own opens belongs to the unit of
// work begun on the shared database, and an open that may not share (another user, another
// file behind the name, a server's file that leaves its root) gets a connection of its own.
// And a snapshot, under which the reads of that connection hold the file's lock once.
#include <chrono>
#include <functional>
#include <optional>

#include "notes_fixture.h"

namespace {

constexpr const char *kServer = "CN=Mail01/OU=Sales/O=Acme";
constexpr const char *kReader = "CN=Rita Reader/O=Acme";

class SharedConnectionTest : public NotesFixture {
protected:
    // The titles of the forms a fresh connection reads (no share is left when it is called).
    static std::vector<std::string> FormTitles(const fs::path &file)
    {
        std::vector<std::string> titles;
        for (const auto &summary : admin::Database::Open(file, kUser).Notes(NOTE_CLASS_FORM))
            titles.push_back(summary.title);
        return titles;
    }
};

TEST_F(SharedConnectionTest, WritesOfEveryOpenerBelongToTheSharedUnitOfWork)
{
    const fs::path file = data_ / "apps" / "a.nsf";
    {
        auto db = MakeDatabase(file, "A");
        AddForm(db, "Order");
    }
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        {
            auto shared = admin::Database::Open(file, kUser);
            const admin::SharedConnection share(shared);
            std::optional<admin::Database::Transaction> unit(std::in_place, shared);
            // A write through another open of the administration API ...
            auto other = admin::Database::Open(admin::LoadWorkstation(), "", "apps/a.nsf");
            AddForm(other, commit ? "Kept" : "Dropped");
            // ... and one through the LN classes, as a loaded engine writes.
            EXPECT_EQ(LNNOERROR, RetitleFormThroughLN("apps/a.nsf", "Order",
                                                      commit ? "Order kept" : "Order dropped"));
            // Both are seen through the shared database before the unit ends.
            EXPECT_EQ(2u, shared.Notes(NOTE_CLASS_FORM).size());
            EXPECT_TRUE(shared.FindDesignNote(admin::NoteKind::Form,
                                              commit ? "Order kept" : "Order dropped"));
            if (commit) unit->Commit();
            unit.reset();
        }
        if (commit)
            EXPECT_EQ(FormTitles(file), (std::vector<std::string>{"Order kept", "Kept"}));
        else
            EXPECT_EQ(FormTitles(file), std::vector<std::string>{"Order"});
    }
}

struct UnsharedOpen {
    const char *name;
    // Makes the situation, then opens apps/a.nsf (or what now stands there) as it must be
    // opened: with a connection of its own, so the shared unit's form is not seen.
    std::function<admin::Database(const fs::path &data)> open;
};

TEST_F(SharedConnectionTest, AnOpenThatMayNotShareGetsItsOwnConnection)
{
    const UnsharedOpen cases[] = {
        {"AnotherUser",
         [](const fs::path &data) { return admin::Database::Open(data / "apps/a.nsf", kReader); }},
        {"AnotherFileBehindTheName",
         [](const fs::path &data) {
             // The name the share was made by now leads to a copy: another file.
             fs::copy_file(data / "apps/a.nsf", data / "apps/copy.nsf");
             fs::remove(data / "current.nsf");
             fs::create_symlink("apps/copy.nsf", data / "current.nsf");
             return admin::Database::Open(data / "current.nsf", kUser);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data_ / "apps");
        fs::remove(data_ / "current.nsf");
        {
            auto db = MakeDatabase(data_ / "apps" / "a.nsf", "A");
            db.SetAclEntry({kReader, LNACCESSLEVEL_READER});
        }
        fs::create_symlink("apps/a.nsf", data_ / "current.nsf");
        auto shared = admin::Database::Open(data_ / "current.nsf", kUser);
        const admin::SharedConnection share(shared);
        admin::Database::Transaction unit(shared);
        AddForm(shared, "Uncommitted");
        const auto own = c.open(data_);
        EXPECT_TRUE(own.Notes(NOTE_CLASS_FORM).empty());
        EXPECT_EQ(1u, shared.Notes(NOTE_CLASS_FORM).size());
    }
}

TEST_F(SharedConnectionTest, AShareEndsWithItsObject)
{
    const fs::path file = data_ / "a.nsf";
    auto shared = MakeDatabase(file, "A");
    admin::Database::Transaction unit(shared);
    AddForm(shared, "Uncommitted");
    {
        const admin::SharedConnection share(shared);
        EXPECT_EQ(1u, admin::Database::Open(file, kUser).Notes(NOTE_CLASS_FORM).size());
    }
    EXPECT_TRUE(admin::Database::Open(file, kUser).Notes(NOTE_CLASS_FORM).empty());
}

TEST_F(SharedConnectionTest, AServersNameThatNowLeavesTheRootIsRefusedNotShared)
{
    MakeDatabase(mail_ / "apps" / "a.nsf", "Inside");
    fs::create_symlink("apps/a.nsf", mail_ / "current.nsf");
    const auto workstation = admin::LoadWorkstation();
    auto shared = admin::Database::Open(workstation, kServer, "current.nsf");
    const admin::SharedConnection share(shared);

    // While the name leads to the shared file, a server's open is handed its connection.
    admin::Database::Transaction unit(shared);
    AddForm(shared, "Uncommitted");
    EXPECT_EQ(
        1u,
        admin::Database::Open(workstation, kServer, "apps/a.nsf").Notes(NOTE_CLASS_FORM).size());

    // A name that leads out of the root is refused, even where the file outside is the very
    // file shared (a hard link of it): between binding and opening ...
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("current.nsf", &db, kServer));
    fs::create_directories(root_ / "outside");
    fs::create_hard_link(mail_ / "apps" / "a.nsf", root_ / "outside" / "a.nsf");
    fs::remove(mail_ / "current.nsf");
    fs::create_symlink(root_ / "outside" / "a.nsf", mail_ / "current.nsf");
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT, db.Open());
    EXPECT_FALSE(db.IsOpen());
    // ... and when named.
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT,
              ThrownBy([&] { admin::Database::Open(workstation, kServer, "current.nsf"); }));
}

// Another connection cannot commit while a snapshot reads the file (it would change what the
// snapshot sees); once the snapshot ends, it can.
TEST_F(SharedConnectionTest, AWriterWaitsForASnapshotToEnd)
{
    const fs::path file = data_ / "a.nsf";
    MakeDatabase(file, "A");
    const seams::BusyTimeout shortWait(std::chrono::milliseconds(50));
    auto reader = admin::Database::Open(file, kUser);
    auto writer = admin::Database::Open(file, kUser);
    {
        const admin::Database::Snapshot snapshot(reader);
        EXPECT_TRUE(reader.Notes(NOTE_CLASS_FORM).empty());
        EXPECT_EQ(LNERR_DATABASE_BUSY, ThrownBy([&] { AddForm(writer, "Blocked"); }));
        EXPECT_TRUE(reader.Notes(NOTE_CLASS_FORM).empty());
    }
    AddForm(writer, "Later");
    EXPECT_EQ(1u, reader.Notes(NOTE_CLASS_FORM).size());
}

}  // namespace
