// Sessions, the workstation file, servers, listings and binding databases by path.

#include "notes_fixture.h"
#include "test_support/forked_writers.h"

using SessionTest = NotesFixture;

TEST_F(SessionTest, WorkstationFileProblemsAreStatusesWithTexts)
{
    // A null content means the case runs with no workstation file at all, not an empty one; the
    // empty string is a separate case.
    struct Case {
        const char *content;  // null: no file at all
        LNSTATUS expected;
    };
    // Used only after the loop, for a file that has a readable data directory but no UserName.
    const std::string dir = "Directory=" + data_.string() + "\n";
    const Case cases[] = {
        {nullptr, LNERR_WORKSTATION_FILE},
        {"UserName=CN=A/O=B\n", LNERR_DATA_DIRECTORY},
        {"Directory=/no/such/folder\nUserName=CN=A/O=B\n", LNERR_DATA_DIRECTORY},
        {"", LNERR_DATA_DIRECTORY},
    };
    for (const auto &c : cases) {
        // Removed before every case, so a file written by an earlier case cannot satisfy a later
        // one.
        fs::remove(ini_);
        if (c.content) WriteIni(c.content);
        LNNotesSession s;
        EXPECT_EQ(c.expected, s.Initialize(210, 0, nullptr, nullptr))
            << (c.content ? c.content : "");
        EXPECT_FALSE(s.IsInitialized());
        // Every failing status must also have a non-empty text.
        EXPECT_NE("", Text(c.expected));
    }
    // With Directory valid and UserName absent, Initialize gets past the data directory and fails
    // on the user instead.
    WriteIni(dir);
    LNNotesSession noUser;
    EXPECT_EQ(LNERR_WORKSTATION_USER, noUser.Initialize(210, 0, nullptr, nullptr));
}

TEST_F(SessionTest, WorkstationFileStartingWithAByteOrderMarkIsRead)
{
    // The UTF-8 byte order mark sits right before the first key, so the test passes only if
    // Directory and UserName are still read from that line on.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    WriteIni(byteOrderMark + "Directory=" + data_.string() + "\nUserName=" + kUser + "\n");
    LNNotesSession s;
    ASSERT_EQ(LNNOERROR, s.Initialize(210, 0, nullptr, nullptr));
    EXPECT_STREQ(kUser, s.GetUserName().GetBuf());
}

TEST_F(SessionTest, UninitialisedSessionThrows)
{
    LNNotesSession s;
    LNText names;
    // GetServerNames on an uninitialised session must throw its status for ThrownBy to see it;
    // Term on such a session still returns no error.
    EXPECT_EQ(LNERR_SESSION_NOT_INITIALIZED, ThrownBy([&] { s.GetServerNames(&names); }));
    EXPECT_EQ(LNNOERROR, s.Term(0));
}

TEST_F(SessionTest, SessionsLiveAndEndIndependently)
{
    // Held by pointer so it can be terminated and destroyed halfway through; it takes the default
    // workstation file, while b is given ini_ by path.
    auto a = std::make_unique<LNNotesSession>();
    LNNotesSession b;
    ASSERT_EQ(LNNOERROR, a->Initialize(210, 0, nullptr, nullptr));
    ASSERT_EQ(LNNOERROR, b.Initialize(210, 0, nullptr, ini_.c_str()));
    MakeDatabase(data_ / "a.nsf", "A");
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, b.GetDatabase("a.nsf", &db, ""));
    // After a is ended and gone, b, the fixture's session_ and db, bound through b before, must
    // still work, and db is opened only now.
    a->Term(0);
    a.reset();
    EXPECT_TRUE(b.IsInitialized());
    EXPECT_TRUE(session_.IsInitialized());
    EXPECT_EQ(LNNOERROR, db.Open());
    EXPECT_STREQ("A", db.GetTitle().GetBuf());
}

TEST_F(SessionTest, ServerNamesInFileOrderAndAbbreviations)
{
    LNText names;
    ASSERT_EQ(LNNOERROR, session_.GetServerNames(&names));
    ASSERT_EQ(2, names.GetCount());
    EXPECT_STREQ(kUser, session_.GetUserName().GetBuf());
    // The fixture's workstation file lists these two servers in this order, and GetServerNames
    // keeps that order.
    EXPECT_STREQ("CN=Mail01/OU=Sales/O=Acme", names[0].GetBuf());
    EXPECT_STREQ("CN=Hub/O=Acme", names[1].GetBuf());

    // Abbreviation drops the CN=, OU= and O= labels; a name already abbreviated, one with no
    // slash, and the empty name come back as given.
    const std::pair<const char *, const char *> cases[] = {
        {"CN=Mail01/OU=Sales/O=Acme", "Mail01/Sales/Acme"},
        {"CN=Ana Admin/O=Acme", "Ana Admin/Acme"},
        {"Mail01/Sales/Acme", "Mail01/Sales/Acme"},
        {"Local", "Local"},
        {"", ""},
    };
    for (const auto &[canonical, abbreviated] : cases)
        EXPECT_STREQ(abbreviated, session_.AbbreviateName(canonical).GetBuf()) << canonical;
}

TEST_F(SessionTest, ServerIsAvailableWhenKnownAndItsRootReadable)
{
    // Servers are found by canonical or abbreviated name in any case, and the empty name, the
    // local machine, is always available here.
    EXPECT_TRUE(session_.IsServerAvailable("CN=Mail01/OU=Sales/O=Acme"));
    EXPECT_TRUE(session_.IsServerAvailable("mail01/sales/acme"));
    EXPECT_FALSE(session_.IsServerAvailable("Hub/Acme"));     // root missing
    EXPECT_FALSE(session_.IsServerAvailable("Nobody/Acme"));  // unknown
    EXPECT_TRUE(session_.IsServerAvailable(""));
    LNDatabaseArray dbs;
    // GetDatabases tells apart a known server whose root is missing from a server it does not know
    // at all.
    EXPECT_EQ(LNERR_SERVER_UNAVAILABLE, session_.GetDatabases(&dbs, "Hub/Acme", "", 7));
    EXPECT_EQ(LNERR_UNKNOWN_SERVER, session_.GetDatabases(&dbs, "Nobody/Acme", "", 7));
}

// A server the user reaches by typing its name: not in the server list, yet available, listed
// and opened like a listed one.
TEST_F(SessionTest, UnlistedServerIsReachedByNameOnly)
{
    const fs::path edge = root_ / "edge";
    MakeDatabase(edge / "apps" / "catalog.nsf", "Catalog");
    auto ws = admin::LoadWorkstation(ini_.string());
    // Edge is written in second place with false as its third field, and GetServerNames below
    // leaves it out while every other call still finds it.
    ws.servers.insert(ws.servers.begin() + 1, {"CN=Edge/O=Acme", edge, false});
    admin::WriteWorkstation(ws);
    LNNotesSession session;
    ASSERT_EQ(LNNOERROR, session.Initialize(210, 0, nullptr, nullptr));

    LNText names;
    ASSERT_EQ(LNNOERROR, session.GetServerNames(&names));
    EXPECT_STREQ("CN=Mail01/OU=Sales/O=Acme;CN=Hub/O=Acme", names.GetText(";").GetBuf());
    EXPECT_TRUE(session.IsServerAvailable("CN=Edge/O=Acme"));
    EXPECT_TRUE(session.IsServerAvailable("edge/acme"));
    LNDatabaseArray dbs;
    ASSERT_EQ(LNNOERROR, session.GetDatabases(&dbs, "Edge/Acme", "", 7));
    ASSERT_EQ(1, dbs.GetCount());
    EXPECT_STREQ("CN=Edge/O=Acme", dbs[0].GetServer().GetBuf());
    LNDatabase db;
    // Edge is reached by canonical name with a backslash path here, and by abbreviated name below,
    // where a path climbing out of its root is refused.
    ASSERT_EQ(LNNOERROR, session.GetDatabase("apps\\catalog.nsf", &db, "CN=Edge/O=Acme"));
    ASSERT_EQ(LNNOERROR, db.Open());
    EXPECT_STREQ("Catalog", db.GetTitle().GetBuf());
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT, session.GetDatabase("../data/x.nsf", &db, "Edge/Acme"));
    session.Term(0);
}

TEST_F(SessionTest, FilenameIsTheLastComponentOfThePath)
{
    MakeDatabase(data_ / "apps" / "deep" / "orders.nsf", "Orders");
    MakeDatabase(mail_ / "mail.box", "Router");
    struct Case {
        const char *server;
        const char *path;
        const char *filename;
    };
    const Case cases[] = {
        {"", "apps\\deep\\orders.nsf", "orders.nsf"},
        {"", "apps/deep/orders.nsf", "orders.nsf"},
        {"", nullptr, "orders.nsf"},  // absolute
        {"Mail01/Sales/Acme", "mail.box", "mail.box"},
    };
    for (const auto &c : cases) {
        // A null path stands for the absolute path of the same file, so an absolute local path
        // must also yield only its last component.
        const std::string path =
            c.path ? c.path : (data_ / "apps" / "deep" / "orders.nsf").string();
        LNDatabase db;
        ASSERT_EQ(LNNOERROR, session_.GetDatabase(path.c_str(), &db, c.server)) << path;
        // GetFilename works on a database that is only bound, not opened.
        EXPECT_STREQ(c.filename, db.GetFilename().GetBuf()) << path;  // bound, not open
    }
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    ASSERT_EQ(1, listed.GetCount());
    EXPECT_STREQ("orders.nsf", listed[0].GetFilename().GetBuf());
    // An unbound database throws rather than returning an empty name.
    EXPECT_EQ(LNERR_DATABASE_NOT_BOUND, ThrownBy([] { LNDatabase().GetFilename(); }));
}

TEST_F(SessionTest, ListingShowsDatabasesAndTemplatesOfAllFolders)
{
    MakeDatabase(mail_ / "names.nsf", "Directory");
    MakeDatabase(mail_ / "apps" / "tavo.ntf", "Tavo Template");
    MakeDatabase(mail_ / "apps" / "deep" / "mail.box", "Mail Box");
    // Both this text file and the foreign SQLite file carry the .nsf ending but are no databases,
    // and every listing below must leave them out.
    std::ofstream(mail_ / "readme.nsf") << "not a database at all, long enough to hold a header "
                                           "of one hundred bytes.............................";
    seams::WriteForeignDatabase(mail_ / "foreign.nsf");  // an SQLite file of another program
    struct Case {
        LNINT options;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Options 7 list databases and templates alike, 3 only names.nsf, and 6 only the template.
    // Entries come sorted by path with backslash separators and from every subfolder.
    const Case cases[] = {
        {7,
         {{"apps\\deep\\mail.box", "Mail Box"},
          {"apps\\tavo.ntf", "Tavo Template"},
          {"names.nsf", "Directory"}}},
        {3, {{"names.nsf", "Directory"}}},
        {6, {{"apps\\tavo.ntf", "Tavo Template"}}},
    };
    for (const auto &c : cases) {
        // The second pass must give exactly what the first did, even though it is served from the
        // directory cache.
        for (int pass = 0; pass < 2; ++pass) {  // cold, then from the directory cache
            LNDatabaseArray dbs;
            ASSERT_EQ(LNNOERROR, session_.GetDatabases(&dbs, "Mail01/Sales/Acme", "", c.options));
            std::vector<std::pair<std::string, std::string>> got;
            for (LNINT i = 0; i < dbs.GetCount(); ++i)
                got.emplace_back(dbs[i].GetFilepath().GetBuf(), dbs[i].GetTitle().GetBuf());
            EXPECT_EQ(c.expected, got) << "options " << c.options;
        }
    }
    LNDatabaseArray sub;
    // Starting from the apps folder, the listing holds only the template and the mail box below
    // it.
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&sub, "Mail01/Sales/Acme", "apps", 7));
    EXPECT_EQ(2, sub.GetCount());
    EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT, session_.GetDatabases(&sub, "Mail01/Sales/Acme", "..", 7));
}

TEST_F(SessionTest, ListingSeesARetitledDatabase)
{
    auto db = MakeDatabase(data_ / "a.nsf", "Old");
    LNDatabaseArray dbs;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&dbs, "", "", 7));
    // Retitled through the handle MakeDatabase returned, after a listing has already read the old
    // title.
    db.SetTitle("New title, longer than the old");
    // The second listing must show the new title and not what the first listing read.
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&dbs, "", "", 7));
    ASSERT_EQ(1, dbs.GetCount());
    EXPECT_STREQ("New title, longer than the old", dbs[0].GetTitle().GetBuf());
}

TEST_F(SessionTest, PathsOnAServerNeverLeaveItsRoot)
{
    MakeDatabase(mail_ / "apps" / "a.nsf", "A");
    MakeDatabase(root_ / "outside.nsf", "Outside");
    fs::create_symlink(root_ / "outside.nsf", mail_ / "link.nsf");
    struct Case {
        std::string path;
        LNSTATUS expected;
    };
    // A path that climbs out with .. is refused even when it comes back inside, as are absolute
    // paths and a link leading out. An empty path is invalid, and a missing file inside is not
    // found.
    const Case cases[] = {
        {"apps\\a.nsf", LNNOERROR},
        {"apps/a.nsf", LNNOERROR},
        {"apps\\..\\apps\\a.nsf", LNERR_PATH_OUTSIDE_ROOT},
        {"..\\outside.nsf", LNERR_PATH_OUTSIDE_ROOT},
        {(root_ / "outside.nsf").string(), LNERR_PATH_OUTSIDE_ROOT},
        {"link.nsf", LNERR_PATH_OUTSIDE_ROOT},
        {"", LNERR_INVALID_PATH},
        {"apps\\none.nsf", LNERR_FILE_NOT_FOUND},
    };
    for (const auto &c : cases) {
        LNDatabase db;
        EXPECT_EQ(c.expected,
                  session_.GetDatabase(c.path.c_str(), &db, "CN=Mail01/OU=Sales/O=Acme"))
            << c.path;
    }
    LNDatabaseArray dbs;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&dbs, "Mail01/Sales/Acme", "", 7));
    // Only apps\a.nsf is listed, and it carries the canonical server name whichever form of the
    // name was asked for.
    ASSERT_EQ(1, dbs.GetCount());  // the link out of the root is not listed
    EXPECT_STREQ("CN=Mail01/OU=Sales/O=Acme", dbs[0].GetServer().GetBuf());
}

TEST_F(SessionTest, LocalPathsAreRelativeToTheDataDirectoryOrAbsolute)
{
    MakeDatabase(data_ / "sub" / "a.nsf", "A");
    MakeDatabase(root_ / "elsewhere.nsf", "Elsewhere");
    fs::create_symlink(root_ / "elsewhere.nsf", data_ / "linked.nsf");
    LNDatabaseArray listed;
    ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, "", "", 7));
    // Locally the link is listed too, first because linked.nsf sorts before sub\a.nsf, and with
    // the title of the file it leads to.
    ASSERT_EQ(2, listed.GetCount());  // the user's own links are followed locally
    EXPECT_STREQ("Elsewhere", listed[0].GetTitle().GetBuf());
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("sub\\a.nsf", &db, ""));
    // The file path keeps the backslash form it was asked by.
    EXPECT_STREQ("sub\\a.nsf", db.GetFilepath().GetBuf());
    EXPECT_STREQ("A", db.GetTitle().GetBuf());
    ASSERT_EQ(LNNOERROR, session_.GetDatabase((root_ / "elsewhere.nsf").c_str(), &db, ""));
    EXPECT_EQ(LNNOERROR, db.Open());
    EXPECT_STREQ("Elsewhere", db.GetTitle().GetBuf());
}

// Asked as an unprivileged account (root reads every folder): first with the server's root
// readable, then not.
TEST_F(SessionTest, UnreadableServerRootMakesTheServerUnavailable)
{
    // The check runs in a forked child without privileges, which exits 0 only when availability
    // matches expected.
    const auto availableInChild = [&](bool expected) {
        test_support::RunForkedUnprivileged(
            [&] { return session_.IsServerAvailable("Mail01/Sales/Acme") == expected ? 0 : 1; });
    };
    // Only the server's root decides: the account may pass through the workstation's folder.
    fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
    // The server's root gets read and search rights for others, while the workstation folder above
    // it only gets search.
    fs::permissions(mail_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    availableInChild(true);

    // Every permission bit is removed from the server root, so the unprivileged child can no
    // longer read it.
    fs::permissions(mail_, fs::perms::none);
    availableInChild(false);
}
