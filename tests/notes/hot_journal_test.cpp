// A write that died part way leaves a hot journal beside the file. Whoever reads the file
// next rolls it back and sees the data as it was before the write, whatever the reader is.

#include <functional>

#include "notes_fixture.h"
#include "test_support/forked_writers.h"

using HotJournalTest = NotesFixture;

namespace {

constexpr const char *kServer = "CN=Mail01/OU=Sales/O=Acme";

}  // namespace

TEST_F(HotJournalTest, TheFirstReaderRollsTheInterruptedWriteBack)
{
    struct Case {
        const char *reader;
        std::function<void(LNNotesSession &)> read;
    };
    const Case cases[] = {
        {"the listing",
         [](LNNotesSession &session) {
             LNDatabaseArray listed;
             ASSERT_EQ(LNNOERROR, session.GetDatabases(&listed, kServer, "", 7));
             ASSERT_EQ(1, listed.GetCount());
             EXPECT_STREQ("apps\\sales.nsf", listed[0].GetFilepath().GetBuf());
             EXPECT_STREQ("Sales", listed[0].GetTitle().GetBuf());
         }},
        {"binding and opening",
         [](LNNotesSession &session) {
             LNDatabase db;
             ASSERT_EQ(LNNOERROR, session.GetDatabase("apps\\sales.nsf", &db, kServer));
             EXPECT_STREQ("Sales", db.GetTitle().GetBuf());
             ASSERT_EQ(LNNOERROR, db.Open());
             EXPECT_TRUE(db.FormExists("Customer"));
         }},
    };
    const fs::path file = mail_ / "apps" / "sales.nsf";
    const fs::path journal = file.string() + "-journal";
    for (const auto &c : cases) {
        fs::remove(file);
        {
            auto db = MakeDatabase(file, "Sales");
            AddForm(db, "Customer");
        }
        seams::LeaveHotJournal(file);
        ASSERT_TRUE(fs::exists(journal)) << c.reader;
        c.read(session_);
        EXPECT_FALSE(fs::exists(journal)) << c.reader << " left the journal";
        // What every later reader sees: the data of before the write.
        LNDatabase db;
        ASSERT_EQ(LNNOERROR, session_.GetDatabase("apps\\sales.nsf", &db, kServer)) << c.reader;
        ASSERT_EQ(LNNOERROR, db.Open()) << c.reader;
        EXPECT_STREQ("Sales", db.GetTitle().GetBuf()) << c.reader;
        LNFormArray forms;
        ASSERT_EQ(LNNOERROR, db.GetForms(&forms)) << c.reader;
        EXPECT_EQ(1, forms.GetCount()) << c.reader;
    }
}

// A reader that may not write the file cannot roll the journal back now: it is told the
// database is busy (never that it is no database), and the journal waits for one who can.
TEST_F(HotJournalTest, AWriteProtectedFileWithAJournalIsBusy)
{
    const fs::path file = mail_ / "apps" / "sales.nsf";
    const fs::path journal = file.string() + "-journal";
    {
        auto db = MakeDatabase(file, "Sales");
        AddForm(db, "Customer");
    }
    seams::LeaveHotJournal(file);
    ASSERT_TRUE(fs::exists(journal));
    // Readable by everyone, writable by no one; the folders only passed through.
    using fs::perms;
    for (const fs::path &folder : {root_, mail_, mail_ / "apps"})
        fs::permissions(folder, perms::others_read | perms::others_exec, fs::perm_options::add);
    fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    fs::permissions(journal, perms::others_read, fs::perm_options::add);

    test_support::RunForkedUnprivileged([&] {
        LNDatabase db;
        return session_.GetDatabase("apps\\sales.nsf", &db, kServer) == LNERR_DATABASE_BUSY ? 0 : 1;
    });
    EXPECT_TRUE(fs::exists(journal));

    fs::permissions(file, perms::owner_read | perms::owner_write);
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("apps\\sales.nsf", &db, kServer));
    EXPECT_STREQ("Sales", db.GetTitle().GetBuf());
    EXPECT_FALSE(fs::exists(journal));
}
