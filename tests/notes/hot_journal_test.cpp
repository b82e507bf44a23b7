// A write that died part way leaves a hot journal beside the file. Whoever reads the file
// next rolls it back and sees the data as it was before the write, whatever the reader is.

#include <functional>

#include "notes_fixture.h"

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
