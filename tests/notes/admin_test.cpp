// The administration API: database files, ACLs, notes, items of every type, the database
// script and profile documents.
#include "notes_fixture.h"

namespace {

using AdminTest = NotesFixture;

TEST_F(AdminTest, CreateRecordsTitleReplicaAndAclWithTheCreatorAsManager)
{
    auto db = admin::Database::Create(data_ / "a.nsf",
                                      {"Caf\xE9", "0123456789abcdef",
                                       {{"-Default-", LNACCESSLEVEL_READER},
                                        {"CN=Bob/O=Acme", LNACCESSLEVEL_EDITOR},
                                        {kUser, LNACCESSLEVEL_READER}}},
                                      kUser);
    EXPECT_EQ("Caf\xC3\xA9", db.Title());   // ANSI title stored as UTF-8
    EXPECT_EQ("0123456789ABCDEF", db.ReplicaId());
    EXPECT_EQ(LNACCESSLEVEL_MANAGER, db.AccessLevel());
    const std::vector<admin::AclEntry> expected = {{"-Default-", LNACCESSLEVEL_READER},
                                                   {"CN=Ana Admin/O=Acme", LNACCESSLEVEL_MANAGER},
                                                   {"CN=Bob/O=Acme", LNACCESSLEVEL_EDITOR}};
    EXPECT_EQ(expected, db.Acl());
    EXPECT_EQ(LNERR_FILE_EXISTS, ThrownBy([&] { admin::Database::Create(data_ / "a.nsf", {}, kUser); }));
    EXPECT_EQ(LNERR_INVALID_ARGUMENT,
              ThrownBy([&] { admin::Database::Create(data_ / "b.nsf", {"B", "xyz", {}}, kUser); }));
    EXPECT_FALSE(fs::exists(data_ / "b.nsf"));
    // Another user sees the ACL's view of them.
    EXPECT_EQ(LNACCESSLEVEL_EDITOR, admin::Database::Open(data_ / "a.nsf", "Bob/Acme").AccessLevel());
    EXPECT_EQ(LNACCESSLEVEL_READER, admin::Database::Open(data_ / "a.nsf", "CN=Eve/O=X").AccessLevel());
}

TEST_F(AdminTest, ItemsOfEveryTypeRoundTripWithTheirFlags)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    const std::vector<admin::Item> items = {
        admin::Item::Text("Subject", "Ko\xC5\xA1ta", admin::ItemFlagSummary),
        admin::Item::TextList("Names", {"CN=A/O=B", "", "C"}, admin::ItemFlagNames),
        admin::Item::Number("Count", 42.5),
        admin::Item::NumberList("Sizes", {1, -2, 3.25}),
        admin::Item::Time("When", 1765000000123),
        admin::Item::RichText("Body", {admin::RichTextElement::Paragraph("Hi"),
                                       admin::RichTextElement::Field("F", LNFIELDTYPE_NAMES),
                                       admin::RichTextElement::Subform("S")}),
        admin::Item::TextList("Empty", {}),
    };
    auto note = db.NewNote(NOTE_CLASS_DOCUMENT);
    EXPECT_EQ(0u, note.Id());
    for (const auto &item : items)
        note.SetItem(item);
    note.Save();
    auto stored = admin::Database::Open(data_ / "a.nsf", kUser).OpenNote(note.Id());
    EXPECT_EQ(items, stored.Items());
    const auto summary = stored.Summary();
    EXPECT_EQ(32u, summary.unid.size());
    EXPECT_EQ(1u, summary.sequence);
    EXPECT_GT(summary.modified, 0);
    stored.SetItem(admin::Item::Number("Count", 1));
    EXPECT_TRUE(stored.RemoveItem("names"));
    stored.Save();
    const auto again = admin::Database::Open(data_ / "a.nsf", kUser).OpenNote(note.Id());
    EXPECT_EQ(2u, again.Summary().sequence);
    EXPECT_GT(again.Summary().modified, summary.modified);
    EXPECT_EQ(nullptr, again.FindItem("Names"));
    EXPECT_EQ(1.0, again.FindItem("COUNT")->numbers.at(0));
    EXPECT_EQ(LNERR_EMPTY_NAME, ThrownBy([&] { stored.SetItem(admin::Item::Text("", "x")); }));
}

TEST_F(AdminTest, NotesListShowsSummaries)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    AddForm(db, "Memo|M");
    AddDesign(db, NOTE_CLASS_FORM, "U", "Sub");
    AddDesign(db, NOTE_CLASS_FILTER, "s", "Lib");
    const auto forms = db.Notes(NOTE_CLASS_FORM);
    ASSERT_EQ(2u, forms.size());
    EXPECT_EQ(0x102u, forms[0].id);
    EXPECT_EQ("Memo|M", forms[0].title);
    EXPECT_EQ("U", forms[1].flags);
    EXPECT_EQ(3u, db.Notes().size());
    EXPECT_EQ(LNERR_NOTE_DELETED, ThrownBy([&] { db.OpenNote(0x1000); }));
    EXPECT_EQ(LNERR_INVALID_NOTEID, ThrownBy([&] { db.DeleteNote(0); }));
}

TEST_F(AdminTest, DatabaseScriptIsCreatedReplacedAndRemoved)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    EXPECT_FALSE(db.DatabaseScript());
    db.SetDatabaseScript("Sub Initialize\nEnd Sub\n");
    db.SetDatabaseScript("Sub Terminate\nEnd Sub\n");
    EXPECT_EQ("Sub Terminate\nEnd Sub\n", db.DatabaseScript().value_or(""));
    EXPECT_EQ(1u, db.Notes(NOTE_CLASS_FILTER).size());
    LNDatabase ln = OpenLocal("a.nsf");
    NOTEID id = 0;
    EXPECT_EQ(0, NIFFindDesignNote(ln.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
    EXPECT_TRUE(db.RemoveDatabaseScript());
    EXPECT_FALSE(db.RemoveDatabaseScript());
    EXPECT_FALSE(db.DatabaseScript());
}

TEST_F(AdminTest, ProfileDocumentIsTheSameOnEveryFetch)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    auto first = db.ProfileDocument("Tavo Nastavitve");
    first.SetItem(admin::Item::Text("Host", "h1"));
    auto second = db.ProfileDocument("tavo nastavitve");
    EXPECT_EQ("h1", second.FindItem("Host")->texts.at(0));   // unsaved, still the same note
    second.Save();
    first.SetItem(admin::Item::TextList("Host", {"h2", "h3"}));
    first.Save();
    EXPECT_EQ(1u, db.Notes(NOTE_CLASS_DOCUMENT).size());
    auto reopened = admin::Database::Open(data_ / "a.nsf", kUser);
    auto fetched = reopened.ProfileDocument("Tavo Nastavitve");
    EXPECT_EQ(second.Id(), fetched.Id());
    EXPECT_EQ((std::vector<std::string>{"h2", "h3"}), fetched.FindItem("Host")->texts);
    EXPECT_NE(fetched.Id(), reopened.ProfileDocument("Tavo Nastavitve", "CN=Bob/O=Acme").Id());
}

TEST_F(AdminTest, TitleAndAclChangesNeedManager)
{
    {
        auto db = MakeDatabase(data_ / "a.nsf", "A");
        db.SetAclEntry({kUser, LNACCESSLEVEL_DESIGNER});
        EXPECT_EQ(LNERR_NOT_AUTHORIZED, ThrownBy([&] { db.SetTitle("B"); }));
        EXPECT_EQ(LNERR_NOT_AUTHORIZED, ThrownBy([&] { db.SetAclEntry({kUser, 6}); }));
    }
    EXPECT_EQ("A", admin::Database::Open(data_ / "a.nsf", kUser).Title());
}

TEST_F(AdminTest, WorkstationAndPathResolution)
{
    const auto ws = admin::LoadWorkstation(ini_.string());
    EXPECT_EQ(data_, ws.dataDirectory);
    EXPECT_EQ(kUser, ws.userName);
    ASSERT_EQ(2u, ws.servers.size());
    EXPECT_EQ("CN=Mail01/OU=Sales/O=Acme", ws.servers[0].canonicalName);
    EXPECT_EQ(mail_, ws.servers[0].dataRoot);
    EXPECT_EQ(mail_ / "apps/a.nsf", admin::ResolveDatabasePath(ws, "Mail01/Sales/Acme", "apps\\a.nsf"));
    EXPECT_EQ(data_ / "x.nsf", admin::ResolveDatabasePath(ws, "", "x.nsf"));
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT,
              ThrownBy([&] { admin::ResolveDatabasePath(ws, "Mail01/Sales/Acme", "/etc/passwd"); }));
    // Relative folders in the file are taken from the file's own folder.
    WriteIni("Directory=data\nUserName=CN=A/O=B\nServer=CN=S/O=B;mail01\n");
    EXPECT_EQ(root_ / "data", admin::LoadWorkstation(ini_.string()).dataDirectory);
    EXPECT_EQ(root_ / "mail01", admin::LoadWorkstation(ini_.string()).servers.at(0).dataRoot);
}
}  // namespace
