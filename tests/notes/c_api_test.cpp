// NIFFindDesignNote and NSFNoteLSCompile.
#include <chrono>
#include <functional>
#include <optional>

#include "notes_fixture.h"

namespace {

// The script contains a doubled quote inside a string and a comment that holds an unmatched quote.
// The structure check must treat "" as an escaped quote and ' as the start of a comment, or it
// would report an open string. The script is ten lines long, which fixes the line numbers in the
// compile cases.
const char *const kScript = "'++LotusScript Development Environment:2:5:(Options)\n"
                            "Option Public\n"
                            "\n"
                            "'++LotusScript Development Environment:2:5:(Forward)\n"
                            "Declare Sub Initialize\n"
                            "\n"
                            "'++LotusScript Development Environment:2:2:Initialize\n"
                            "Sub Initialize\n"
                            "\tPrint \"It's \"\"fine\"\"\" ' a comment with \"quotes\n"
                            "End Sub\n";

// Each test gets app.nsf with a database script and empty.nsf with none.
class CApiTest : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        auto db = MakeDatabase(data_ / "app.nsf", "App");
        db.SetDatabaseScript(kScript);
        MakeDatabase(data_ / "empty.nsf", "Empty");
        // db_ is opened through the LN classes only after the script has been written.
        db_ = OpenLocal("app.nsf");
    }

    LNDatabase db_;
};

TEST_F(CApiTest, FindDesignNoteGives0Or0x0404)
{
    NOTEID id = 0;
    EXPECT_EQ(0, NIFFindDesignNote(db_.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
    EXPECT_NE(0u, id);
    // The name look-up ignores letter case.
    EXPECT_EQ(0, NIFFindDesignNote(db_.GetDatabaseHandle(1), "database script", 0x0200, &id));
    // The same name asked for with a different class value is not found and returns 0x0404.
    EXPECT_EQ(0x0404, NIFFindDesignNote(db_.GetDatabaseHandle(1), "Database Script", 0x0004, &id));
    LNDatabase empty = OpenLocal("empty.nsf");
    EXPECT_EQ(0x0404,
              NIFFindDesignNote(empty.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
    // The handle is kept after its database is closed; a stale handle must be refused rather than
    // used.
    const DBHANDLE stale = empty.GetDatabaseHandle(1);
    empty.Close();
    EXPECT_EQ(ERR_INVALID_HANDLE, NIFFindDesignNote(stale, "Database Script", 0x0200, &id));
    EXPECT_EQ(ERR_INVALID_HANDLE, NIFFindDesignNote(nullptr, "Database Script", 0x0200, &id));
}

TEST_F(CApiTest, CompileChecksStructureAndRecordsTheOutcome)
{
    struct Case {
        std::string script;
        STATUS expected;
        const char *error;
    };
    const std::string s = kScript;
    const Case cases[] = {
        {s, NOERROR, ""},
        {s + "\n'++LotusScript Development Environment:2:2:Terminate\nSub Terminate\n",
         ERR_LSCOMPILE, "Line 13: Sub Terminate is not closed"},
        {s + "End Sub\n", ERR_LSCOMPILE, "Line 11: End Sub without Sub"},
        {s + "Function F(x As Integer)\nEnd Sub\n", ERR_LSCOMPILE,
         "Line 12: End Sub found where End Function was expected"},
        {s + "Sub A\nSub B\nEnd Sub\nEnd Sub\n", ERR_LSCOMPILE, "Line 12: Sub inside Sub A"},
        {s + "Sub A\n\tPrint \"open\nEnd Sub\n", ERR_LSCOMPILE,
         "Line 12: String literal is not closed"},
        {s + "Class C\nPublic Sub M\nEnd Sub\nEnd Class\n%REM\nSub X\n%END REM\n", NOERROR, ""},
    };
    for (const auto &c : cases) {
        NOTEID id = 0;
        // The note is looked up again in each case because the previous case saved it.
        ASSERT_EQ(0, NIFFindDesignNote(db_.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
        LNNote note;
        db_.GetNote(id, &note);
        ASSERT_EQ(LNNOERROR, note.Open(0));
        LNText source;
        note.GetItem("$DbScript", &source);
        // The case's script replaces the note's $DbScript text before compiling.
        source.SetValue(LNString(c.script), 0);
        EXPECT_EQ(c.expected, NSFNoteLSCompile(note.GetDatabase().GetDatabaseHandle(1),
                                               note.GetNoteHandle(1), 0))
            << c.script;
        note.Save(0x0101);
        auto stored = admin::Database::Open(data_ / "app.nsf", kUser).OpenNote(id);
        // The compile outcome is written into the note as $LSCompiled, 1 on success and 0 on
        // failure; it is checked after a save and reopen.
        EXPECT_EQ(c.expected == NOERROR ? 1.0 : 0.0, stored.FindItem("$LSCompiled")->numbers.at(0));
        const auto *error = stored.FindItem("$LSCompileError");
        // On success the error item must be missing or empty; on failure it holds the message with
        // its line number.
        EXPECT_EQ(c.error, error ? error->texts.at(0) : std::string());
    }
}

TEST_F(CApiTest, CompileRefusesHandlesOfClosedNotes)
{
    NOTEID id = 0;
    NIFFindDesignNote(db_.GetDatabaseHandle(1), "Database Script", 0x0200, &id);
    LNNote note;
    db_.GetNote(id, &note);
    note.Open(0);
    // The handle is taken while the note is open, and it must stop working once the note is
    // closed.
    const NOTEHANDLE handle = note.GetNoteHandle(1);
    note.Close();
    EXPECT_EQ(ERR_INVALID_HANDLE, NSFNoteLSCompile(db_.GetDatabaseHandle(1), handle, 0));
}
// A look-up that fails on the file reports why, with the text of the Notes status behind it.
TEST_F(CApiTest, FindDesignNoteReportsTheStoresFailure)
{
    struct Case {
        const char *name;
        // A null damage means the case holds an exclusive lock instead of changing the file.
        std::function<void(const fs::path &)> damage;  // after the database was opened
        STATUS expected;
        LNSTATUS namesake;
    };
    const fs::path file = data_ / "failing.nsf";
    // The cases cover a lock held by another writer, a name-index entry that leads to an agent
    // rather than the script, and a file whose notes table was removed.
    const Case cases[] = {
        {"locked by a committing writer", nullptr, ERR_DATABASE_BUSY, LNERR_DATABASE_BUSY},
        {"name leads to another note",
         [](const fs::path &f) {
             auto db = admin::Database::Open(f, kUser);
             const NOTEID agent = AddDesign(db, NOTE_CLASS_FILTER, "", "Nightly", {});
             notes::testing::AddNameIndexEntry(f, "Database Script", agent);
         },
         ERR_NAME_INDEX_DAMAGED, LNERR_NAME_INDEX_DAMAGED},
        {"notes table gone", [](const fs::path &f) { notes::testing::RemoveNotesTable(f); },
         ERR_STORAGE, LNERR_STORAGE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase(file, "Failing").SetDatabaseScript(kScript);
        // A short busy wait makes the locked case fail quickly instead of waiting on the lock.
        const notes::testing::BusyTimeout shortWait(std::chrono::milliseconds(50));
        LNDatabase db = OpenLocal("failing.nsf");
        std::optional<notes::testing::HeldLock> lock;
        // The damage is done after the database is opened, so the handle is valid and the failure
        // comes from the look-up itself.
        if (c.damage)
            c.damage(file);
        else
            lock.emplace(file, notes::testing::LockKind::Exclusive);

        NOTEID id = 0;
        EXPECT_EQ(c.expected,
                  NIFFindDesignNote(db.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
        // The LN status of the same name must carry the same message text as the C status
        // returned.
        EXPECT_EQ(Text(c.namesake), Text(c.expected));
        // The lock is released before the database is closed and its file removed.
        lock.reset();
        db.Close();
        fs::remove(file);
    }
}

}  // namespace
