// The administration API: database files, ACLs, notes, items of every type, the database
// script and profile documents.
#include <gmock/gmock.h>

#include "notes_fixture.h"
#include "test_support/environment_variable.h"

namespace {

using AdminTest = NotesFixture;

// The create options give a title, a replica ID and ACL entries; the creator is named both in the
// ACL entries and as the last argument.
TEST_F(AdminTest, CreateRecordsTitleReplicaAndAclWithTheCreatorAsManager)
{
    auto db = admin::Database::Create(data_ / "a.nsf",
                                      {"Caf\xE9",
                                       "0123456789abcdef",
                                       {{"-Default-", LNACCESSLEVEL_READER},
                                        {"CN=Bob/O=Acme", LNACCESSLEVEL_EDITOR},
                                        {kUser, LNACCESSLEVEL_READER}}},
                                      kUser);
    // The title goes in as a single non-ASCII byte and must come back as a different, multi-byte
    // sequence, so Title() does not return the stored bytes unchanged.
    EXPECT_EQ("Caf\xC3\xA9", db.Title());  // ANSI title stored as UTF-8
    // The replica ID is given in lowercase hex and read back in uppercase, so Create normalises
    // its letter case.
    EXPECT_EQ("0123456789ABCDEF", db.ReplicaId());
    // The creator's own entry asked for reader, yet the creator opens the new database as manager.
    EXPECT_EQ(LNACCESSLEVEL_MANAGER, db.AccessLevel());
    // The expected list puts the creator before the other named entry, which is not the order the
    // entries were given in. The creator's entry is spelled with the canonical name shown and
    // raised to manager.
    const std::vector<admin::AclEntry> expected = {{"-Default-", LNACCESSLEVEL_READER},
                                                   {"CN=Ana Admin/O=Acme", LNACCESSLEVEL_MANAGER},
                                                   {"CN=Bob/O=Acme", LNACCESSLEVEL_EDITOR}};
    // Acl() is compared as a whole vector, so both the order and the levels must match.
    EXPECT_EQ(expected, db.Acl());
    // Creating over an existing file fails with LNERR_FILE_EXISTS instead of overwriting it; empty
    // options are enough to reach that check.
    EXPECT_EQ(LNERR_FILE_EXISTS,
              ThrownBy([&] { admin::Database::Create(data_ / "a.nsf", {}, kUser); }));
    // "xyz" is not a usable replica ID, so Create refuses the options.
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([&] {
                  admin::Database::Create(data_ / "b.nsf", {"B", "xyz", {}}, kUser);
              }));
    // A refused Create leaves no file behind.
    EXPECT_FALSE(fs::exists(data_ / "b.nsf"));
    // Another user sees the ACL's view of them.
    EXPECT_EQ(LNACCESSLEVEL_EDITOR,
              admin::Database::Open(data_ / "a.nsf", "Bob/Acme").AccessLevel());
    // The abbreviated name above matched the canonical editor entry. A name that matches no entry
    // gets the -Default- level.
    EXPECT_EQ(LNACCESSLEVEL_READER,
              admin::Database::Open(data_ / "a.nsf", "CN=Eve/O=X").AccessLevel());
}

// Every item type is set on a new note, saved, and read back through a fresh Database object, so
// the values come from the file and not from memory.
TEST_F(AdminTest, ItemsOfEveryTypeRoundTripWithTheirFlags)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    // The list also holds an empty string inside a text list and a wholly empty list; both must
    // survive storage. Item equality also covers the flags passed as third arguments.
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
    // Items() must return the items in the order they were set, since the vectors are compared
    // element by element.
    EXPECT_EQ(items, stored.Items());
    const auto summary = stored.Summary();
    // The UNID is a 32-character string.
    EXPECT_EQ(32u, summary.unid.size());
    EXPECT_EQ(1u, summary.sequence);
    EXPECT_GT(summary.modified, 0);
    stored.SetItem(admin::Item::Number("Count", 1));
    // RemoveItem matches "names" against "Names" without regard to case, and returns true when
    // something was removed.
    EXPECT_TRUE(stored.RemoveItem("names"));
    stored.Save();
    const auto again = admin::Database::Open(data_ / "a.nsf", kUser).OpenNote(note.Id());
    EXPECT_EQ(2u, again.Summary().sequence);
    // The second save must stamp a strictly later modification time than the first.
    EXPECT_GT(again.Summary().modified, summary.modified);
    EXPECT_EQ(nullptr, again.FindItem("Names"));
    EXPECT_EQ(1.0, again.FindItem("COUNT")->numbers.at(0));
    // An empty item name is refused when it is set, not later at save time.
    EXPECT_EQ(LNERR_EMPTY_NAME, ThrownBy([&] { stored.SetItem(admin::Item::Text("", "x")); }));
}

// An item is found by its name in any letter case, letters beyond ASCII included; names that
// only look alike are other items.
TEST_F(AdminTest, ItemNamesMatchIgnoringCase)
{
    // Each case names an item name that is stored, a name that is asked for, and whether the two
    // must count as the same item.
    struct Case {
        const char *stored;
        const char *asked;
        bool same;
    };
    // The trailing blank and the prefix cases show that matching covers whole names only. The
    // non-ASCII pairs need case folding beyond ASCII. The last pair differ only by characters that
    // sit next to letters in ASCII, so naive case arithmetic must not fold them.
    const Case cases[] = {
        {"Amount", "aMOUNT", true},
        {"Amount", "Amount ", false},
        {"Amount", "Amoun", false},
        {"$Body", "$body", true},
        {"\xC3\x9C"
         "ber",
         "\xC3\xBC"
         "BER",
         true},
        {"\xC5\xA0ifra", "\xC5\xA1IFRA", true},
        {"Sifra", "\xC5\xA0ifra", false},
        {"A[B", "a{b", false},  // neighbours of the letters are no letters
    };
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    for (const Case &c : cases) {
        auto note = db.NewNote(NOTE_CLASS_DOCUMENT);
        note.SetItem(admin::Item::Text(c.stored, "x"));
        EXPECT_EQ(c.same, note.FindItem(c.asked) != nullptr) << c.stored << " / " << c.asked;
        note.SetItem(admin::Item::Text(c.asked, "y"));
        // When the names match, the second SetItem replaces the first item and one item remains;
        // otherwise the note holds both.
        EXPECT_EQ(c.same ? 1u : 2u, note.Items().size()) << c.stored << " / " << c.asked;
    }
}

// Field types by name and back, as DXL and design sources spell them.
TEST(FieldTypes, NamesAndCodesMapBothWays)
{
    const std::pair<const char *, int> named[] = {
        {"text", LNFIELDTYPE_TEXT},          {"datetime", LNFIELDTYPE_TIME},
        {"number", LNFIELDTYPE_NUMBER},      {"keyword", LNFIELDTYPE_KEYWORDS},
        {"richtext", LNFIELDTYPE_RICH_TEXT}, {"formula", LNFIELDTYPE_FORMULA},
        {"password", LNFIELDTYPE_PASSWORD},  {"names", LNFIELDTYPE_NAMES},
        {"authors", LNFIELDTYPE_AUTHORS},    {"readers", LNFIELDTYPE_READERS},
    };
    std::vector<std::string> names;
    for (const auto &[name, code] : named) {
        EXPECT_EQ(admin::FieldTypeNamed(name), code) << name;
        EXPECT_STREQ(admin::FieldTypeName(code), name);
        names.push_back(name);
    }
    EXPECT_EQ(admin::FieldTypeNames(), names);
    // Lookup is exact: a different letter case, a plural, an alias or a trailing blank all give
    // std::nullopt.
    for (const char *word : {"", "Text", "keywords", "time", "text "})
        EXPECT_EQ(admin::FieldTypeNamed(word), std::nullopt) << word;
    // Codes just below and above the named range, zero and a negative code all give nullptr rather
    // than a name.
    for (const int code : {0, LNFIELDTYPE_TEXT - 1, LNFIELDTYPE_READERS + 1, -LNFIELDTYPE_TEXT})
        EXPECT_EQ(admin::FieldTypeName(code), nullptr) << code;
}

TEST_F(AdminTest, NotesListShowsSummaries)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    // A form stored with an alias in its title, then a form with flags "U" and a filter-class
    // note, give two form-class notes and three notes in all.
    AddForm(db, "Memo|M");
    AddDesign(db, NOTE_CLASS_FORM, "U", "Sub");
    AddDesign(db, NOTE_CLASS_FILTER, "s", "Lib");
    const auto forms = db.Notes(NOTE_CLASS_FORM);
    ASSERT_EQ(2u, forms.size());
    EXPECT_EQ(0x102u, forms[0].id);
    // The summary title is the raw stored title, alias included, not only the primary name.
    EXPECT_EQ("Memo|M", forms[0].title);
    // Flags are reported as the stored letters.
    EXPECT_EQ("U", forms[1].flags);
    // Without a class argument, Notes() lists every class.
    EXPECT_EQ(3u, db.Notes().size());
    // Opening an id that was never used reports LNERR_NOTE_DELETED.
    EXPECT_EQ(LNERR_NOTE_DELETED, ThrownBy([&] { db.OpenNote(0x1000); }));
    // Id 0 is refused outright as an invalid note id.
    EXPECT_EQ(LNERR_INVALID_NOTEID, ThrownBy([&] { db.DeleteNote(0); }));
}

// A design note made by kind is stored so that the store, the LN classes and the C functions
// all take it for that kind; every kind reads back as itself.
TEST_F(AdminTest, DesignNotesMadeByKindAreThatKindEverywhere)
{
    auto db = MakeDatabase(data_ / "a.nsf", "A");
    using K = admin::NoteKind;
    for (const K kind :
         {K::Document, K::Form, K::Subform, K::Agent, K::ScriptLibrary, K::DatabaseScript}) {
        auto note = db.NewDesignNote(kind);
        // All six notes get the same title, so the look-ups by name below must tell them apart by
        // kind alone.
        note.SetItem(admin::Item::Text("$TITLE", "Same"));
        note.Save();
        const auto summary = db.OpenNote(note.Id()).Summary();
        EXPECT_EQ(kind, admin::KindOf(summary.noteClass, summary.flags)) << summary.flags;
        EXPECT_EQ(admin::NoteClassOf(kind), summary.noteClass);
    }
    EXPECT_EQ(K::Other, admin::KindOf(0x0008, ""));
    // Flag letters that mark no kind are ignored, so a filter-class note still counts as an agent.
    EXPECT_EQ(K::Agent, admin::KindOf(NOTE_CLASS_FILTER, "3"));  // other letters change nothing
    // Other has no note class, so asking for one throws.
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([] { admin::NoteClassOf(K::Other); }));
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([&] { db.NewDesignNote(K::Other); }));

    // The same file is opened through the LN classes to check that they see the notes as the admin
    // API made them.
    LNDatabase ln = OpenLocal("a.nsf");
    LNForm form;
    LNSubform subform;
    LNAgent agent;
    LNScriptLibrary library;
    // These look-ups use a title in a different letter case from the one stored, so the LN
    // look-ups ignore case too.
    EXPECT_EQ(LNNOERROR, ln.GetFormXYZ("same", &form));
    EXPECT_EQ(LNNOERROR, ln.GetSubform("SAME", &subform));
    EXPECT_EQ(LNNOERROR, ln.GetAgent("same", &agent));
    EXPECT_EQ(LNNOERROR, ln.GetScriptLibrary("same", &library));
    // Six notes share the title, but the plain document is not a design note, so five are found.
    EXPECT_EQ(5u, db.DesignNotesNamed("same").size());  // the document is no design note
    EXPECT_EQ(form.GetNoteID(), db.FindDesignNote(K::Form, "Same")->id);
    EXPECT_EQ(agent.GetNoteID(), db.FindDesignNote(K::Agent, "Same")->id);
    // Forms and subforms share a class, as agents and script libraries do.
    EXPECT_EQ(NOTE_CLASS_FORM, form.GetNoteClass());
    EXPECT_EQ(NOTE_CLASS_FORM, subform.GetNoteClass());
    EXPECT_EQ(NOTE_CLASS_FILTER, agent.GetNoteClass());
    EXPECT_EQ(NOTE_CLASS_FILTER, library.GetNoteClass());
    // Document is not a design kind, so FindDesignNote refuses it instead of returning nothing.
    EXPECT_EQ(LNERR_INVALID_ARGUMENT, ThrownBy([&] { db.FindDesignNote(K::Document, "Same"); }));
}

TEST_F(AdminTest, TitlesDecodeTrimmedAndEncodeBack)
{
    struct Case {
        const char *stored;
        admin::DesignTitle decoded;
        const char *encoded;
    };
    // Decoding trims each part and drops empty aliases; encoding joins the parts with a bare "|".
    // An empty primary name is kept, so "|alias" survives the round trip, and an empty title
    // decodes to no parts at all.
    const Case cases[] = {
        {"Memo", {"Memo", {}}, "Memo"},
        {" Memo | M |  | Note ", {"Memo", {"M", "Note"}}, "Memo|M|Note"},
        {"\xC4\x8Crka|\xC5\xA0ola", {"\xC4\x8Crka", {"\xC5\xA0ola"}}, "\xC4\x8Crka|\xC5\xA0ola"},
        {"|alias", {"", {"alias"}}, "|alias"},
        {"", {"", {}}, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.decoded, admin::DecodeTitle(c.stored)) << c.stored;
        EXPECT_EQ(c.encoded, admin::EncodeTitle(c.decoded)) << c.stored;
    }
}

TEST_F(AdminTest, FileNameIsTheLastPathComponent)
{
    // FileName keeps only the last path component, whatever folder the file is in and whatever its
    // extension.
    MakeDatabase(data_ / "apps" / "orders.nsf", "Orders");
    EXPECT_EQ("orders.nsf", admin::Database::Open(data_ / "apps" / "orders.nsf", kUser).FileName());
    MakeDatabase(data_ / "mail.box", "Router");
    EXPECT_EQ("mail.box", admin::Database::Open(data_ / "mail.box", kUser).FileName());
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
    // The C look-up by name finds the note that the admin API wrote.
    EXPECT_EQ(0, NIFFindDesignNote(ln.GetDatabaseHandle(1), "Database Script", 0x0200, &id));
    // RemoveDatabaseScript returns true only when there was a script to remove, so the second call
    // returns false.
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
    // The item was set through `first` and never saved, yet `second` sees it, so within one
    // Database object both fetches share the same in-memory note.
    EXPECT_EQ("h1", second.FindItem("Host")->texts.at(0));  // unsaved, still the same note
    second.Save();
    first.SetItem(admin::Item::TextList("Host", {"h2", "h3"}));
    first.Save();
    // Saving through both handles still leaves a single stored document.
    EXPECT_EQ(1u, db.Notes(NOTE_CLASS_DOCUMENT).size());
    auto reopened = admin::Database::Open(data_ / "a.nsf", kUser);
    auto fetched = reopened.ProfileDocument("Tavo Nastavitve");
    EXPECT_EQ(second.Id(), fetched.Id());
    EXPECT_EQ((std::vector<std::string>{"h2", "h3"}), fetched.FindItem("Host")->texts);
    // A profile fetched with a key is a separate document from the unkeyed one of the same name.
    EXPECT_NE(fetched.Id(), reopened.ProfileDocument("Tavo Nastavitve", "CN=Bob/O=Acme").Id());
}

TEST_F(AdminTest, TitleAndAclChangesNeedManager)
{
    {
        auto db = MakeDatabase(data_ / "a.nsf", "A");
        // As manager, the user can lower its own level to designer; the calls that follow run with
        // designer rights.
        db.SetAclEntry({kUser, LNACCESSLEVEL_DESIGNER});
        // Changing the title needs manager access.
        EXPECT_EQ(LNERR_NOT_AUTHORIZED, ThrownBy([&] { db.SetTitle("B"); }));
        // Restoring one's own ACL level also needs manager access, so the user cannot undo the
        // demotion.
        EXPECT_EQ(LNERR_NOT_AUTHORIZED, ThrownBy([&] { db.SetAclEntry({kUser, 6}); }));
    }
    // The database is reopened after the scope has ended, and the title is unchanged by the
    // refused call.
    EXPECT_EQ("A", admin::Database::Open(data_ / "a.nsf", kUser).Title());
}

TEST_F(AdminTest, WorkstationAndPathResolution)
{
    // The fixture's ini file gives a data directory, a user and two servers.
    const auto ws = admin::LoadWorkstation(ini_.string());
    EXPECT_EQ(data_, ws.dataDirectory);
    EXPECT_EQ(kUser, ws.userName);
    ASSERT_EQ(2u, ws.servers.size());
    EXPECT_EQ("CN=Mail01/OU=Sales/O=Acme", ws.servers[0].canonicalName);
    EXPECT_EQ(mail_, ws.servers[0].dataRoot);
    // The server is named in abbreviated form and matched to its canonical entry. The backslash in
    // the relative path becomes a folder separator under that server's data root.
    EXPECT_EQ(mail_ / "apps/a.nsf",
              admin::ResolveDatabasePath(ws, "Mail01/Sales/Acme", "apps\\a.nsf"));
    // An empty server name resolves against the local data directory.
    EXPECT_EQ(data_ / "x.nsf", admin::ResolveDatabasePath(ws, "", "x.nsf"));
    // An absolute path that lies outside the server's root is refused rather than opened.
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT, ThrownBy([&] {
                  admin::ResolveDatabasePath(ws, "Mail01/Sales/Acme", "/etc/passwd");
              }));
    // Relative folders in the file are taken from the file's own folder.
    WriteIni("Directory=data\nUserName=CN=A/O=B\nServer=CN=S/O=B;mail01\n");
    // Relative folders resolve against the folder that holds the ini file. A Server line gives its
    // canonical name and its root, separated by ';'.
    EXPECT_EQ(root_ / "data", admin::LoadWorkstation(ini_.string()).dataDirectory);
    EXPECT_EQ(root_ / "mail01", admin::LoadWorkstation(ini_.string()).servers.at(0).dataRoot);
}

TEST_F(AdminTest, WorkstationFileDefaultsToThePerUserDataFolder)
{
    const fs::path home = root_ / "home";
    // HOME points into the temporary folder, so the default paths computed below lie inside the
    // test's own files.
    const test_support::ScopedEnvironmentVariable homeVariable("HOME", home.c_str());
    // Each case sets or unsets NOTES_INI and XDG_DATA_HOME and gives the path expected. A
    // non-empty NOTES_INI wins. Otherwise an absolute XDG_DATA_HOME is used, and failing that the
    // default path under HOME.
    const struct {
        const char *label;
        const char *notesIni;
        const char *dataHome;
        fs::path expected;
    } cases[] = {
        {"NOTES_INI wins", "/srv/ws/notes.ini", "/data", "/srv/ws/notes.ini"},
        {"XDG_DATA_HOME", nullptr, "/data", "/data/outfitter/workstation/notes.ini"},
        {"empty NOTES_INI", "", "/data", "/data/outfitter/workstation/notes.ini"},
        {"no XDG_DATA_HOME", nullptr, nullptr,
         home / ".local/share/outfitter/workstation/notes.ini"},
        {"relative XDG_DATA_HOME is ignored", nullptr, "data",
         home / ".local/share/outfitter/workstation/notes.ini"},
    };
    for (const auto &c : cases) {
        // The guards are declared inside the loop, so each case starts from the variables it names
        // and restores them when the iteration ends.
        const test_support::ScopedEnvironmentVariable ini("NOTES_INI", c.notesIni);
        const test_support::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(c.expected, admin::WorkstationFilePath()) << c.label;
    }

    // A session without NOTES_INI reads the default, and says how to make it when it is missing.
    const test_support::ScopedEnvironmentVariable noIni("NOTES_INI", nullptr);
    const test_support::ScopedEnvironmentVariable noDataHome("XDG_DATA_HOME", nullptr);
    // No file exists yet at the default path, so loading without an argument fails with
    // LNERR_WORKSTATION_FILE.
    EXPECT_EQ(LNERR_WORKSTATION_FILE, ThrownBy([] { admin::LoadWorkstation(); }));
    char text[256] = {};
    // The message text for that status must tell the user which command creates the file.
    LNGetErrorMessageText(LNERR_WORKSTATION_FILE, text, sizeof text, 0);
    EXPECT_THAT(text, ::testing::HasSubstr("'nsfadmin workstation' makes one"));
    // std::filesystem::copy_file does not create missing parent folders, so the default folder is
    // made first.
    fs::create_directories(admin::DefaultWorkstationFolder());
    fs::copy_file(ini_, admin::WorkstationFilePath());
    EXPECT_EQ(kUser, admin::LoadWorkstation().userName);
}

TEST_F(AdminTest, WrittenWorkstationReadsBackWithUnlistedServersInOrder)
{
    // The file lies in a folder other than the fixture's, so the relative paths written below must
    // resolve against this file's own folder.
    const fs::path ini = root_ / "other" / "notes.ini";
    fs::create_directories(root_ / "other" / "data");
    const admin::Workstation written{
        ini,
        "data",
        "CN=\xC5\xBDiga/O=Acme",
        {{"CN=Hub/O=Acme", "servers/hub", false}, {"CN=Mail01/O=Acme", "/srv/mail01", true}}};
    admin::WriteWorkstation(written);
    const auto read = admin::LoadWorkstation(ini.string());
    // The relative data folder is written as given, and on reading it resolves against the ini
    // file's folder.
    EXPECT_EQ(root_ / "other" / "data", read.dataDirectory);  // relative stays relative
    EXPECT_EQ(written.userName, read.userName);
    // Server entries come back in the order written. The relative root is resolved, the absolute
    // one stays as it is, and the third field says whether the server is listed.
    const std::vector<admin::ServerEntry> servers = {
        {"CN=Hub/O=Acme", root_ / "other" / "servers/hub", false},
        {"CN=Mail01/O=Acme", "/srv/mail01", true}};
    EXPECT_EQ(servers, read.servers);

    // Keys are read in any case; an UnlistedServer without a root is skipped like a Server.
    WriteIni("directory=" + data_.string() + "\nUSERNAME=CN=A/O=B\nunlistedserver=CN=X/O=B\n" +
             "UnlistedServer=CN=Y/O=B;y\n");
    // The keys above are spelled in mixed letter case. The entry without a ";root" part is
    // dropped, which leaves one server.
    const auto any = admin::LoadWorkstation(ini_.string());
    ASSERT_EQ(1u, any.servers.size());
    EXPECT_EQ("CN=Y/O=B", any.servers[0].canonicalName);
    EXPECT_FALSE(any.servers[0].listed);
}

TEST_F(AdminTest, WorkstationWriterRefusesWhatWouldNotReadBack)
{
    const fs::path ini = root_ / "w.ini";
    struct Case {
        const char *label;
        admin::Workstation workstation;
        LNSTATUS expected;
    };
    // Each case is something the reader would misread or could not use. Examples are an empty
    // field, a line break that would inject another key, blanks around a value, a ';' that would
    // split a server name from its root, and a folder that does not exist.
    const Case cases[] = {
        {"no data directory", {ini, "", kUser, {}}, LNERR_INVALID_ARGUMENT},
        {"no user", {ini, data_, "", {}}, LNERR_INVALID_ARGUMENT},
        {"line break in the user",
         {ini, data_, "CN=A\nDirectory=/etc", {}},
         LNERR_INVALID_ARGUMENT},
        {"blank around the folder", {ini, " data", kUser, {}}, LNERR_INVALID_ARGUMENT},
        {"';' in a server name", {ini, data_, kUser, {{"CN=A;B", "x"}}}, LNERR_INVALID_ARGUMENT},
        {"empty server name", {ini, data_, kUser, {{"", "x"}}}, LNERR_INVALID_ARGUMENT},
        {"empty server root", {ini, data_, kUser, {{"CN=S/O=B", ""}}}, LNERR_INVALID_ARGUMENT},
        {"folder of the file missing",
         {root_ / "none" / "notes.ini", data_, kUser, {}},
         LNERR_WORKSTATION_FILE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, ThrownBy([&] { admin::WriteWorkstation(c.workstation); })) << c.label;
        // Refused input never leaves a partial file behind.
        EXPECT_FALSE(fs::exists(c.workstation.iniFile)) << c.label;
    }
}
}  // namespace
