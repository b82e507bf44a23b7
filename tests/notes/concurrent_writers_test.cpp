// Writers in several processes at once that each look for a note and create it when it is
// missing: the database script and profile documents. However their look-ups and writes
// interleave, each database ends with one such note.
#include <cstdio>
#include <functional>
#include <set>

#include "notes_fixture.h"
#include "test_support/forked_writers.h"

namespace {

constexpr int kWriters = 4;
constexpr int kDatabases = 20;

class ConcurrentWritersTest : public NotesFixture {
protected:
    fs::path File(int database) const { return data_ / ("db" + std::to_string(database) + ".nsf"); }

    void MakeDatabases() const
    {
        for (int d = 0; d < kDatabases; ++d)
            MakeDatabase(File(d), "Shared " + std::to_string(d));
    }

    // Forks kWriters processes, releases them together, and has each call write(writer, file)
    // on every database in turn. A writer that gets a status reports it and fails.
    void RunWriters(const std::function<void(int, const fs::path &)> &write) const
    {
        test_support::RunForkedTogether(kWriters, [&](int writer) {
            int exitCode = 0;
            for (int d = 0; d < kDatabases; ++d) {
                try {
                    write(writer, File(d));
                } catch (LNSTATUS s) {
                    std::fprintf(stderr, "writer %d, db%d: %s\n", writer, d, Text(s).c_str());
                    exitCode = 1;
                }
            }
            return exitCode;
        });
    }
};

std::string Joined(const admin::Item *item)
{
    std::string out;
    if (item)
        for (const auto &t : item->texts)
            out += t;
    return out;
}

std::string ScriptOf(int writer)
{
    return "Sub Initialize\n' writer " + std::to_string(writer) + "\nEnd Sub\n";
}

TEST_F(ConcurrentWritersTest, ParallelDatabaseScriptWritersLeaveOneScript)
{
    MakeDatabases();
    RunWriters([](int writer, const fs::path &file) {
        admin::Database::Open(file, kUser).SetDatabaseScript(ScriptOf(writer));
    });
    for (int d = 0; d < kDatabases; ++d) {
        const auto db = admin::Database::Open(File(d), kUser);
        int scripts = 0;
        for (const auto &summary : db.Notes())
            scripts +=
                admin::KindOf(summary.noteClass, summary.flags) == admin::NoteKind::DatabaseScript;
        EXPECT_EQ(1, scripts) << File(d);
        const std::string script = db.DatabaseScript().value_or("");
        bool fromAWriter = false;
        for (int w = 0; w < kWriters; ++w)
            fromAWriter = fromAWriter || script == ScriptOf(w);
        EXPECT_TRUE(fromAWriter) << script;
    }
}

TEST_F(ConcurrentWritersTest, ParallelProfileWritersLeaveOneProfileDocument)
{
    MakeDatabases();
    RunWriters([](int writer, const fs::path &file) {
        auto db = admin::Database::Open(file, kUser);
        auto profile = db.ProfileDocument("Order Settings", "CN=Ana Admin/O=Acme");
        profile.SetItem(admin::Item::Text("Writer", std::to_string(writer)));
        profile.Save();
    });
    for (int d = 0; d < kDatabases; ++d) {
        auto db = admin::Database::Open(File(d), kUser);
        int profiles = 0;
        for (const auto &summary : db.Notes(NOTE_CLASS_DOCUMENT)) {
            const auto note = db.OpenNote(summary.id);
            profiles += Joined(note.FindItem("$ProfileName")) == "Order Settings";
        }
        EXPECT_EQ(1, profiles) << File(d);
        const auto profile = db.ProfileDocument("ORDER SETTINGS", "cn=ana admin/o=acme");
        EXPECT_NE(0u, profile.Id());
        EXPECT_EQ(1u, Joined(profile.FindItem("Writer")).size());
    }
}

// A profile document made while another object already stored one of that name and key is
// stored as that one: the store never holds two, whichever object saves last.
TEST_F(ConcurrentWritersTest, ProfileSavedAfterAnotherObjectStoredItIsTheSameDocument)
{
    MakeDatabase(File(0), "A");
    auto first = admin::Database::Open(File(0), kUser);
    auto second = admin::Database::Open(File(0), kUser);
    auto early = first.ProfileDocument("Settings");
    auto late = second.ProfileDocument("SETTINGS");
    ASSERT_EQ(0u, early.Id());
    ASSERT_EQ(0u, late.Id());
    early.SetItem(admin::Item::Text("Colour", "red"));
    early.Save();
    late.SetItem(admin::Item::Text("Colour", "blue"));
    late.Save();
    EXPECT_EQ(early.Id(), late.Id());
    const auto notes = first.Notes();
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(2u, notes[0].sequence);
    EXPECT_EQ("blue", Joined(first.OpenNote(notes[0].id).FindItem("Colour")));
    // Another key names another profile document.
    auto other = second.ProfileDocument("Settings", "CN=Bo/O=Acme");
    other.Save();
    EXPECT_NE(early.Id(), other.Id());
    EXPECT_EQ(2u, first.Notes().size());
}

// Forked writers start from their parent's state: each still makes UNIDs of its own.
TEST_F(ConcurrentWritersTest, WritersInForkedProcessesMakeUnidsOfTheirOwn)
{
    MakeDatabases();  // the parent has drawn replica IDs before it forks
    RunWriters([](int writer, const fs::path &file) {
        auto db = admin::Database::Open(file, kUser);
        auto note = db.NewNote(NOTE_CLASS_DOCUMENT);
        note.SetItem(admin::Item::Text("Writer", std::to_string(writer)));
        note.Save();
    });
    std::set<std::string> unids;
    for (int d = 0; d < kDatabases; ++d) {
        const auto notes = admin::Database::Open(File(d), kUser).Notes();
        EXPECT_EQ(static_cast<std::size_t>(kWriters), notes.size()) << File(d);
        for (const auto &summary : notes)
            unids.insert(summary.unid);
    }
    EXPECT_EQ(static_cast<std::size_t>(kWriters * kDatabases), unids.size());
}

// The store holds one database script, whatever writes it.
TEST_F(ConcurrentWritersTest, SecondDatabaseScriptNoteIsRefused)
{
    auto db = MakeDatabase(File(0), "A");
    db.SetDatabaseScript("Sub Initialize\nEnd Sub\n");
    auto second = db.NewDesignNote(admin::NoteKind::DatabaseScript);
    second.SetItem(admin::Item::Text("$TITLE", "Another Script"));
    EXPECT_EQ(LNERR_DATABASE_SCRIPT_EXISTS, ThrownBy([&] { second.Save(); }));
    auto agent = db.NewDesignNote(admin::NoteKind::Agent);
    agent.SetItem(admin::Item::Text("$TITLE", "Database Script"));
    EXPECT_EQ(LNNOERROR, ThrownBy([&] { agent.Save(); }));  // an agent of that name is no script
    EXPECT_EQ(2u, db.Notes().size());
}

}  // namespace
