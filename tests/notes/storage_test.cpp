// Database files under stress: damaged and foreign files, damaged notes, a second process
// holding the file, a process killed in the middle of a save.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "notes_fixture.h"

namespace {

using StorageTest = NotesFixture;

TEST_F(StorageTest, FilesThatAreNoDatabaseFailToOpenWithAStatus)
{
    MakeDatabase(data_ / "good.nsf", "Good");
    fs::copy_file(data_ / "good.nsf", data_ / "truncated.nsf");
    fs::resize_file(data_ / "truncated.nsf", 120);
    std::ofstream(data_ / "text.nsf") << "hello";
    Sql(data_ / "foreign.nsf", "CREATE TABLE t(x)");
    fs::copy_file(data_ / "good.nsf", data_ / "noschema.nsf");
    Sql(data_ / "noschema.nsf", "DROP TABLE notes");
    fs::create_directory(data_ / "folder.nsf");
    const std::pair<const char *, LNSTATUS> cases[] = {
        {"text.nsf", LNERR_NOT_A_DATABASE},      {"foreign.nsf", LNERR_NOT_A_DATABASE},
        {"truncated.nsf", LNERR_NOT_A_DATABASE}, {"folder.nsf", LNERR_NOT_A_DATABASE},
        {"missing.nsf", LNERR_FILE_NOT_FOUND},
    };
    for (const auto &[path, expected] : cases) {
        LNDatabase db;
        EXPECT_EQ(expected, session_.GetDatabase(path, &db, "")) << path;
        EXPECT_EQ(expected, ThrownBy([&] { admin::Database::Open(data_ / path, kUser); })) << path;
    }
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("noschema.nsf", &db, ""));
    EXPECT_EQ(LNNOERROR, db.Open());   // opens: the ACL is intact
    LNFormArray forms;
    EXPECT_EQ(LNERR_NOT_A_DATABASE, db.GetForms(&forms));
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    EXPECT_EQ(2, listed.GetCount());   // good.nsf and noschema.nsf
}

TEST_F(StorageTest, DamagedNoteOpensWithAStatus)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID form = AddForm(db, "Memo", {admin::RichTextElement::Field("F", 44)});
    const NOTEID other = AddForm(db, "Other", {admin::RichTextElement::Field("G", 44)});
    Sql(data_ / "a.nsf", "UPDATE items SET value=x'52544231ffffff' WHERE note_id=" +
                             std::to_string(form) + " AND name='$Body'");
    Sql(data_ / "a.nsf", "UPDATE items SET value=x'01' WHERE note_id=" + std::to_string(other) +
                             " AND name='$TITLE'");
    LNDatabase ln = OpenLocal("a.nsf");
    LNForm damaged, broken;
    ln.GetNote(form, &damaged);
    EXPECT_EQ(LNERR_RICHTEXT_DAMAGED, damaged.Open(0));
    EXPECT_FALSE(damaged.IsOpen());
    ln.GetNote(other, &broken);
    EXPECT_EQ(LNERR_NOTE_DAMAGED, broken.Open(0));
    EXPECT_EQ(LNERR_RICHTEXT_DAMAGED, ThrownBy([&] { db.OpenNote(form); }));
}

TEST_F(StorageTest, SecondProcessWaitsForTheLockInsteadOfFailing)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *raw;
        sqlite3_open((data_ / "a.nsf").c_str(), &raw);
        sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        (void)!write(ready[1], "x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        _exit(0);
    }
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { AddForm(db, "Memo"); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(1u, admin::Database::Open(data_ / "a.nsf", kUser).Notes().size());
}

TEST_F(StorageTest, FileLockedLongerThanTheBusyTimeoutIsBusy)
{
    MakeDatabase(data_ / "a.nsf", "A");
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *raw;
        sqlite3_open((data_ / "a.nsf").c_str(), &raw);
        sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        (void)!write(ready[1], "x", 1);
        pause();   // holds the lock until killed
        _exit(0);
    }
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    LNDatabase db;
    EXPECT_EQ(LNERR_DATABASE_BUSY, session_.GetDatabase("a.nsf", &db, ""));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(LNNOERROR, session_.GetDatabase("a.nsf", &db, ""));
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    EXPECT_EQ(1, listed.GetCount());
}

TEST_F(StorageTest, KilledProcessLeavesNoHalfWrittenNote)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID id = AddForm(db, "Memo", {admin::RichTextElement::Paragraph("v1")});
    const pid_t child = fork();
    if (child == 0) {
        auto mine = admin::Database::Open(data_ / "a.nsf", kUser);
        auto note = mine.OpenNote(id);
        for (int i = 0; i < 200; ++i)
            note.SetItem(admin::Item::Text("Filler" + std::to_string(i), std::string(5000, 'x')));
        note.SetItem(admin::Item::RichText("$Body", {admin::RichTextElement::Paragraph("v2")}));
        while (true)   // saves over and over until killed, somewhere inside a transaction
            note.Save();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto note = admin::Database::Open(data_ / "a.nsf", kUser).OpenNote(id);
    // Either the old note whole or the new one whole: v1 with its two items, v2 with 202.
    const auto &body = note.FindItem("$Body")->richText.at(0).text;
    if (body == "v1")
        EXPECT_EQ(2u, note.Items().size());
    else
        EXPECT_EQ(202u, note.Items().size());
    EXPECT_TRUE(body == "v1" || body == "v2");
}
}  // namespace
