// Database files under stress: damaged and foreign files, damaged notes, a second process
// holding the file, a process killed in the middle of a save, writes that fail part way and
// the journal a failed writer leaves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "notes_fixture.h"

namespace {

using StorageTest = NotesFixture;

TEST_F(StorageTest, FilesThatAreNoDatabaseFailToOpenWithAStatus)
{
    // Each broken file is derived from a real database where it can be: a copy cut to 120 bytes,
    // or a copy whose notes table is removed.
    MakeDatabase(data_ / "good.nsf", "Good");
    fs::copy_file(data_ / "good.nsf", data_ / "truncated.nsf");
    fs::resize_file(data_ / "truncated.nsf", 120);
    std::ofstream(data_ / "text.nsf") << "hello";
    seams::WriteForeignDatabase(data_ / "foreign.nsf");
    fs::copy_file(data_ / "good.nsf", data_ / "noschema.nsf");
    seams::RemoveNotesTable(data_ / "noschema.nsf");
    // A directory with a database's name is no database either.
    fs::create_directory(data_ / "folder.nsf");
    const std::pair<const char *, LNSTATUS> cases[] = {
        {"text.nsf", LNERR_NOT_A_DATABASE},      {"foreign.nsf", LNERR_NOT_A_DATABASE},
        {"truncated.nsf", LNERR_NOT_A_DATABASE}, {"folder.nsf", LNERR_NOT_A_DATABASE},
        {"missing.nsf", LNERR_FILE_NOT_FOUND},
    };
    // The LN classes and the administration API must report the same status for every path.
    for (const auto &[path, expected] : cases) {
        LNDatabase db;
        EXPECT_EQ(expected, session_.GetDatabase(path, &db, "")) << path;
        EXPECT_EQ(expected, ThrownBy([&] { admin::Database::Open(data_ / path, kUser); })) << path;
    }
    LNDatabase db;
    // A file without its notes table still binds and opens, and only fails once its notes are
    // read.
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("noschema.nsf", &db, ""));
    EXPECT_EQ(LNNOERROR, db.Open());  // opens: the ACL is intact
    LNFormArray forms;
    EXPECT_EQ(LNERR_NOT_A_DATABASE, db.GetForms(&forms));
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    // The listing shows good.nsf and noschema.nsf, and leaves out the text, foreign, truncated and
    // folder files.
    EXPECT_EQ(2, listed.GetCount());  // good.nsf and noschema.nsf
}

TEST_F(StorageTest, DamagedNoteOpensWithAStatus)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID form = AddForm(db, "Memo", {admin::RichTextElement::Field("F", 44)});
    const NOTEID other = AddForm(db, "Other", {admin::RichTextElement::Field("G", 44)});
    // Damage to the rich-text body and damage to the title give two different statuses.
    seams::SetItemBytes(data_ / "a.nsf", form, "$Body", "RTB1\xff\xff\xff");
    seams::SetItemBytes(data_ / "a.nsf", other, "$TITLE", "\x01");
    LNDatabase ln = OpenLocal("a.nsf");
    LNForm damaged, broken;
    ln.GetNote(form, &damaged);
    EXPECT_EQ(LNERR_RICHTEXT_DAMAGED, damaged.Open(0));
    EXPECT_FALSE(damaged.IsOpen());
    ln.GetNote(other, &broken);
    EXPECT_EQ(LNERR_NOTE_DAMAGED, broken.Open(0));
    // The administration API throws the rich-text status for the same note.
    EXPECT_EQ(LNERR_RICHTEXT_DAMAGED, ThrownBy([&] { db.OpenNote(form); }));
}

// The order is kept by pipes, not clocks: the child takes the lock, the parent starts its write,
// and only then is the child told to let go. A store that gave up at the first refusal would
// report busy; one that waits stores the form once the lock is free.
TEST_F(StorageTest, SecondProcessWaitsForTheLockInsteadOfFailing)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    // held tells the parent the child has the lock; release tells the child to let it go.
    int held[2], release[2];
    ASSERT_EQ(0, pipe(held));
    ASSERT_EQ(0, pipe(release));
    const pid_t child = fork();
    if (child == 0) {
        {
            // The lock is held inside this block so it is dropped before _exit, which ends the
            // child without running the parent's test teardown.
            seams::HeldLock lock(data_ / "a.nsf", seams::LockKind::Exclusive);
            (void)!write(held[1], "h", 1);
            char go;
            (void)!read(release[0], &go, 1);
        }
        _exit(0);
    }
    char c;
    // Blocks until the child really holds the exclusive lock.
    ASSERT_EQ(1, read(held[0], &c, 1));
    int writing[2];
    ASSERT_EQ(0, pipe(writing));
    LNSTATUS stored = LNNOERROR;
    std::thread writer([&] {
        (void)!write(writing[1], "w", 1);
        stored = ThrownBy([&] { AddForm(db, "Memo"); });
    });
    ASSERT_EQ(1, read(writing[0], &c, 1));
    EXPECT_EQ(1, write(release[1], "g", 1));
    writer.join();
    EXPECT_EQ(LNNOERROR, stored);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {held[0], held[1], release[0], release[1], writing[0], writing[1]})
        close(fd);
    // Exactly one note: the form the waiting write stored.
    EXPECT_EQ(1u, admin::Database::Open(data_ / "a.nsf", kUser).Notes().size());
}

TEST_F(StorageTest, FileLockedLongerThanTheBusyTimeoutIsBusy)
{
    MakeDatabase(data_ / "a.nsf", "A");
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        seams::HeldLock lock(data_ / "a.nsf", seams::LockKind::Exclusive);
        (void)!write(ready[1], "x", 1);
        // The child holds the lock until SIGKILL, so only the busy timeout can end the parent's
        // wait.
        pause();  // holds the lock until killed
        _exit(0);
    }
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    LNDatabase db;
    {
        // The timeout lasts for this block only, and GetDatabase must wait at least the full 200
        // ms before it reports busy.
        const seams::BusyTimeout shortWait(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LNERR_DATABASE_BUSY, session_.GetDatabase("a.nsf", &db, ""));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // With the child killed its lock is gone, and the file binds and lists normally.
    EXPECT_EQ(LNNOERROR, session_.GetDatabase("a.nsf", &db, ""));
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    EXPECT_EQ(1, listed.GetCount());
}

TEST_F(StorageTest, KilledProcessLeavesNoHalfWrittenNote)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID id = AddForm(db, "Memo", {admin::RichTextElement::Paragraph("v1")});
    int saved[2];
    ASSERT_EQ(0, pipe(saved));
    const pid_t child = fork();
    if (child == 0) {
        // The child closes its read end and the parent its write end, so the parent's read sees
        // EOF if the child dies before any save.
        close(saved[0]);
        auto mine = admin::Database::Open(data_ / "a.nsf", kUser);
        auto note = mine.OpenNote(id);
        // 200 filler items of 5000 bytes each make every save large, so a kill at a random time is
        // likely to land inside one.
        for (int i = 0; i < 200; ++i)
            note.SetItem(admin::Item::Text("Filler" + std::to_string(i), std::string(5000, 'x')));
        note.SetItem(admin::Item::RichText("$Body", {admin::RichTextElement::Paragraph("v2")}));
        while (true) {  // saves over and over until killed, somewhere inside a transaction
            note.Save();
            (void)!write(saved[1], "s", 1);
        }
    }
    close(saved[1]);
    char c;
    const bool oneSaved = read(saved[0], &c, 1) == 1;  // EOF: the child died before a save
    // Lets the child run through more saves, so the kill can fall in the middle of a later one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(saved[0]);
    ASSERT_TRUE(oneSaved);
    // The kill came after a save of v2 and may have cut a later one short: v2 whole, its 202
    // items, never a mix of the two versions.
    const auto note = admin::Database::Open(data_ / "a.nsf", kUser).OpenNote(id);
    EXPECT_EQ("v2", note.FindItem("$Body")->richText.at(0).text);
    // 200 fillers leave two items for the rest of the form, $Body among them.
    EXPECT_EQ(202u, note.Items().size());
    // A sequence of at least 2 shows the note was saved again after it was created.
    EXPECT_GE(note.Summary().sequence, 2u);
}

// The damage seams report a damage they could not make instead of leaving the file as it was
// and the test believing otherwise.
TEST_F(StorageTest, DamageAimedAtNothingIsReported)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID memo = AddForm(db, "Memo");
    const fs::path file = data_ / "a.nsf";
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"item of no note", [&] { seams::SetItemBytes(file, memo + 4, "$TITLE", "x"); }},
        {"missing item", [&] { seams::SetItemBytes(file, memo, "$Nothing", "x"); }},
        {"title of no note", [&] { seams::SetStoredTitle(file, memo + 4, "x"); }},
        {"missing file", [&] { seams::SetStoredTitle(data_ / "none.nsf", memo, "x"); }},
    };
    for (const auto &[name, damage] : cases)
        EXPECT_EQ(LNERR_STORAGE, ThrownBy(damage)) << name;
    // Writing the foreign file over an existing one is refused; the title read below shows that
    // none of these attempts changed the file.
    EXPECT_EQ(LNERR_FILE_EXISTS, ThrownBy([&] { seams::WriteForeignDatabase(file); }));
    const auto note = admin::Database::Open(file, kUser).OpenNote(memo);
    EXPECT_EQ("Memo", note.FindItem("$TITLE")->texts.at(0));
}

// ---- writes that fail part way ----

void AddFresh(admin::Database &db)
{
    auto note = db.NewNote(NOTE_CLASS_FORM);
    note.SetItem(admin::Item::Text("$TITLE", "Fresh"));
    note.Save();
}

// kind selects which kind of write the seam fails; write is the operation that must fail and then
// succeed.
struct FailedWriteCase {
    const char *name;
    seams::WriteKind kind;
    std::function<void(admin::Database &, NOTEID memo)> write;
};
void PrintTo(const FailedWriteCase &c, std::ostream *os) { *os << c.name; }

class FailedWriteTest : public StorageTest, public ::testing::WithParamInterface<FailedWriteCase> {
protected:
    // What a write may change: the notes with their titles and sequence numbers, the memo's
    // items, the database's title and ACL, the look-up of the memo by its name.
    struct Snapshot {
        std::vector<std::pair<std::string, uint32_t>> notes;
        std::vector<std::string> memoItems;
        std::string title;
        std::vector<std::pair<std::string, int>> acl;
        NOTEID memoByName = 0;
        bool operator==(const Snapshot &) const = default;
    };

    // Opens the file afresh each time, so it sees what was stored, not what db holds.
    Snapshot Take(NOTEID memo)
    {
        Snapshot s;
        const auto db = admin::Database::Open(data_ / "a.nsf", kUser);
        for (const auto &n : db.Notes()) {
            s.notes.emplace_back(n.title, n.sequence);
            if (n.id != memo) continue;
            const auto note = db.OpenNote(memo);
            for (const auto &item : note.Items())
                s.memoItems.push_back(item.name);
        }
        s.title = db.Title();
        for (const auto &e : db.Acl())
            s.acl.emplace_back(e.name, e.level);
        LNDatabase ln = OpenLocal("a.nsf");
        LNForm form;
        // The form is looked up by lower-case name through the LN classes; memoByName stays 0 when
        // none is found.
        if (ln.GetFormXYZ("memo", &form) == LNNOERROR) s.memoByName = form.GetNoteID();
        return s;
    }
};

TEST_P(FailedWriteTest, RollsBackAndReportsTheStorageFailure)
{
    const FailedWriteCase &c = GetParam();
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const NOTEID memo = AddForm(db, "Memo", {admin::RichTextElement::Paragraph("v1")});
    db.SetAclEntry({"CN=Bo Reader/O=Acme", LNACCESSLEVEL_READER});
    const Snapshot before = Take(memo);
    // Each fault runs once. The last two seam fields are a title to match, empty here, and how
    // many matching writes fail, 1 here.
    for (const auto fault : {seams::WriteFault::DiskFull, seams::WriteFault::IoError}) {
        const seams::FailingWrites failing(data_ / "a.nsf", {c.kind, fault, "", 1});
        EXPECT_EQ(LNERR_STORAGE, ThrownBy([&] { c.write(db, memo); }));
        // Exactly one write failed, so the rollback is checked against a fault that really struck.
        EXPECT_EQ(1, failing.Failed());
        EXPECT_EQ(before, Take(memo));
    }
    // The seam is spent: the same write goes through and changes the file.
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { c.write(db, memo); }));
    // The write must change the snapshot, so the equality above is not met by a write that did
    // nothing.
    EXPECT_NE(before, Take(memo));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWriteTest,
    ::testing::Values(
        FailedWriteCase{"NewNote", seams::WriteKind::Note,
                        [](admin::Database &db, NOTEID) { AddFresh(db); }},
        FailedWriteCase{"NewNoteAtItsId", seams::WriteKind::Info,
                        [](admin::Database &db, NOTEID) { AddFresh(db); }},
        FailedWriteCase{"ChangedNote", seams::WriteKind::Note,
                        [](admin::Database &db, NOTEID memo) {
                            auto note = db.OpenNote(memo);
                            note.SetItem(admin::Item::Text("$TITLE", "Renamed"));
                            note.SetItem(admin::Item::Text("Extra", "x"));
                            note.Save();
                        }},
        FailedWriteCase{"DeletedNote", seams::WriteKind::NoteDelete,
                        [](admin::Database &db, NOTEID memo) { db.DeleteNote(memo); }},
        FailedWriteCase{"Title", seams::WriteKind::Info,
                        [](admin::Database &db, NOTEID) { db.SetTitle("B"); }},
        FailedWriteCase{"AclEntryChanged", seams::WriteKind::Acl,
                        [](admin::Database &db, NOTEID) {
                            // The entry is named in abbreviated form, although it was added in
                            // canonical form.
                            db.SetAclEntry({"Bo Reader/Acme", LNACCESSLEVEL_EDITOR});
                        }},
        FailedWriteCase{"AclEntryRemoved", seams::WriteKind::Acl,
                        [](admin::Database &db, NOTEID) { db.RemoveAclEntry("Bo Reader/Acme"); }},
        FailedWriteCase{"AnyWrite", seams::WriteKind::Any,
                        [](admin::Database &db, NOTEID memo) { db.DeleteNote(memo); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StorageTest, FailingWritesAimedAtOneNoteLeaveOthersAndOtherFilesAlone)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    auto other = MakeDatabase(data_ / "b.nsf", "B");
    const seams::FailingWrites failing(
        data_ / "a.nsf", {seams::WriteKind::Note, seams::WriteFault::DiskFull, "Memo|M", 0});
    // The count 0 makes every write matching the title Memo|M fail, as both attempts show.
    for (int attempt = 0; attempt < 2; ++attempt)  // 0 times: every matching write fails
        EXPECT_EQ(LNERR_STORAGE, ThrownBy([&] { AddForm(db, "Memo|M"); }));
    // A write with another title, one to another file, and an info write all pass the seam by.
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { AddForm(db, "Memo"); }));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { AddForm(other, "Memo|M"); }));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { db.SetTitle("A2"); }));
    EXPECT_EQ(2, failing.Failed());
    // Through the LN classes Save throws the status.
    EXPECT_EQ(LNERR_STORAGE, RetitleFormThroughLN("a.nsf", "memo", "Memo|M"));
    EXPECT_EQ(3, failing.Failed());
    const auto notes = admin::Database::Open(data_ / "a.nsf", kUser).Notes(NOTE_CLASS_FORM);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ("Memo", notes[0].title);
}

// ---- what a failed write inside a unit of work undoes ----

std::vector<std::string> FormTitles(const fs::path &file)
{
    std::vector<std::string> titles;
    for (const auto &note : admin::Database::Open(file, kUser).Notes(NOTE_CLASS_FORM))
        titles.push_back(note.title);
    return titles;
}

TEST_F(StorageTest, AFailedWriteUndoesItselfOrTheWholeUnit)
{
    using Undo = admin::Database::Transaction::Undo;
    struct Case {
        const char *name;
        Undo undo;
        LNSTATUS writeAfterFailure, commit;
        std::vector<std::string> kept;
    };
    // EachWrite undoes only the failed write, so later writes and the commit succeed. WholeUnit
    // spoils the unit, so both report UNIT_SPOILED and only Kept, written before the unit,
    // remains.
    const Case cases[] = {
        {"each write", Undo::EachWrite, LNNOERROR, LNNOERROR, {"Kept", "Before", "After"}},
        {"whole unit", Undo::WholeUnit, LNERR_UNIT_SPOILED, LNERR_UNIT_SPOILED, {"Kept"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file named after it, so the second case does not see the first's
        // forms.
        const fs::path file = data_ / (std::string(c.name) + ".nsf");
        auto db = MakeDatabase(file, "A");
        AddForm(db, "Kept");
        {
            const seams::FailingWrites failing(
                file, {seams::WriteKind::Note, seams::WriteFault::DiskFull, "Broken", 1});
            admin::Database::Transaction unit(db, c.undo);
            AddForm(db, "Before");
            EXPECT_EQ(LNERR_STORAGE, ThrownBy([&] { AddForm(db, "Broken"); }));
            EXPECT_EQ(c.writeAfterFailure, ThrownBy([&] { AddForm(db, "After"); }));
            EXPECT_EQ(c.commit, ThrownBy([&] { unit.Commit(); }));
        }
        EXPECT_EQ(c.kept, FormTitles(file));
        // The connection is whole again: the next unit writes and commits.
        admin::Database::Transaction next(db, c.undo);
        AddForm(db, "Next");
        next.Commit();
        EXPECT_EQ("Next", FormTitles(file).back());
    }
}

TEST_F(StorageTest, AWholeUnitIsSpoiledByAnInnerUnitRolledBackAndSpoilsNoOuterUnit)
{
    using Undo = admin::Database::Transaction::Undo;
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    {
        admin::Database::Transaction outer(db);
        AddForm(db, "Outer");
        {
            admin::Database::Transaction whole(db, Undo::WholeUnit);
            AddForm(db, "Whole");
            {
                // The inner unit ends uncommitted, which rolls back Inner and spoils the whole
                // unit around it.
                admin::Database::Transaction inner(db);
                AddForm(db, "Inner");
            }  // not committed: the whole unit cannot keep "Whole" without it
            EXPECT_EQ(LNERR_UNIT_SPOILED, ThrownBy([&] { whole.Commit(); }));
        }
        // The outer unit is not spoiled: Outer and Later are committed, while Whole and Inner are
        // both gone.
        AddForm(db, "Later");
        outer.Commit();
    }
    EXPECT_EQ((std::vector<std::string>{"Outer", "Later"}), FormTitles(data_ / "a.nsf"));
}

// ---- the journal of a writer that died ----

TEST_F(StorageTest, HotJournalIsRolledBackByTheNextConnection)
{
    NOTEID memo = 0;
    {
        auto db = MakeDatabase(data_ / "a.nsf", "A");
        memo = AddForm(db, "Memo", {admin::RichTextElement::Paragraph("kept")});
    }
    // The size of the clean file, before the unfinished write's pages are added to it.
    const auto sizeBefore = fs::file_size(data_ / "a.nsf");
    seams::LeaveHotJournal(data_ / "a.nsf");
    ASSERT_TRUE(fs::exists(data_ / "a.nsf-journal"));
    EXPECT_GT(fs::file_size(data_ / "a.nsf"), sizeBefore);  // the unfinished write's pages

    // The first open rolls the journal back: it removes the journal, restores the size and keeps
    // the old title and body.
    auto db = admin::Database::Open(data_ / "a.nsf", kUser);
    EXPECT_EQ("A", db.Title());
    EXPECT_FALSE(fs::exists(data_ / "a.nsf-journal"));
    EXPECT_EQ(sizeBefore, fs::file_size(data_ / "a.nsf"));
    EXPECT_EQ("kept", db.OpenNote(memo).FindItem("$Body")->richText.at(0).text);
    // After the rollback the file takes new writes.
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { AddForm(db, "After"); }));
    LNDatabase ln = OpenLocal("a.nsf");
    LNForm form;
    // The LN lookup by name still finds the memo with its old id.
    ASSERT_EQ(LNNOERROR, ln.GetFormXYZ("Memo", &form));
    EXPECT_EQ(memo, form.GetNoteID());
}

}  // namespace
