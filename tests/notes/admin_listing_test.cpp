// The administration API's listing of a folder and its open of a database on a server: the
// same rule as the LN classes' GetDatabases and GetDatabase, so a server's data root is never
// left through a link.

#include <algorithm>

#include "notes_fixture.h"

namespace {

// A non-empty server name, so listings and opens go to the mail_ root.
constexpr const char *kServer = "CN=Mail01/OU=Sales/O=Acme";

// On the server and locally alike: apps holds two databases (one a folder down), a template, a
// text file, and links to a database and a folder outside both roots.
class AdminListingTest : public NotesFixture {
protected:
    // Both roots get the same layout, and the two links in each point into outside_, which lies
    // outside both roots.
    void SetUp() override
    {
        NotesFixture::SetUp();
        // The link targets are made first, so every link created below resolves to a database or
        // folder.
        MakeDatabase(outside_ / "escaped.nsf", "Escaped");
        MakeDatabase(outside_ / "folder" / "far.nsf", "Far");
        for (const fs::path &root : {data_, mail_}) {
            MakeDatabase(root / "apps" / "a.nsf", "A");
            MakeDatabase(root / "apps" / "sub" / "b.nsf", "B");
            MakeDatabase(root / "apps" / "t.ntf", "Template");
            // A file that is no database, which no listing below contains.
            std::ofstream(root / "apps" / "notes.txt") << "no database";
            fs::create_symlink(outside_ / "escaped.nsf", root / "apps" / "link.nsf");
            fs::create_directory_symlink(outside_ / "folder", root / "apps" / "linked");
        }
    }

    // The listed paths in the order ListDatabases returns them, compared against lists in name
    // order.
    static std::vector<std::string> Paths(const std::vector<admin::ListedDatabase> &listed)
    {
        std::vector<std::string> paths;
        for (const auto &database : listed)
            paths.push_back(database.path);
        return paths;
    }

    const fs::path outside_ = root_ / "outside";
};

TEST_F(AdminListingTest, ListsTheFolderAsGetDatabasesDoesLeavingOutLinksOutOfAServer)
{
    struct Case {
        const char *server;
        bool templates;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {kServer, false, {"a.nsf", "sub/b.nsf"}},
        {kServer, true, {"a.nsf", "sub/b.nsf", "t.ntf"}},
        // The local data directory is the user's own: links are followed, as GetDatabases does.
        {"", false, {"a.nsf", "link.nsf", "linked/far.nsf", "sub/b.nsf"}},
        {"", true, {"a.nsf", "link.nsf", "linked/far.nsf", "sub/b.nsf", "t.ntf"}},
    };
    const admin::Workstation ws = admin::LoadWorkstation();
    for (const auto &c : cases) {
        const std::string what = std::string(c.server) + (c.templates ? " with templates" : "");
        // The named server lists the mail_ root and the empty name the local data_ root.
        const fs::path root = *c.server ? mail_ : data_;
        const auto listed = admin::ListDatabases(ws, c.server, "apps", c.templates);
        EXPECT_EQ(Paths(listed), c.paths) << what;
        for (const auto &database : listed) {
            // Each entry's path is relative to the listed folder, and file is that path under the
            // root; the title must match an open of the file itself.
            EXPECT_EQ(database.file, root / "apps" / database.path) << what;
            EXPECT_EQ(database.title, admin::Database::Open(database.file, kUser).Title()) << what;
        }

        // One rule: the LN classes list the same files.
        LNDatabaseArray byLn;
        const LNINT options =
            LNDBLIST_DATABASES | LNDBLIST_SUBDIRECTORIES | (c.templates ? LNDBLIST_TEMPLATES : 0);
        ASSERT_EQ(LNNOERROR, session_.GetDatabases(&byLn, c.server, "apps", options)) << what;
        std::vector<std::string> lnPaths;
        for (LNINT i = 0; i < byLn.GetCount(); ++i)
            lnPaths.emplace_back(byLn[i].GetFilepath().GetBuf());
        std::vector<std::string> expected;
        for (const auto &path : c.paths) {
            // The LN classes report paths from the root with backslashes, so "sub/b.nsf" is
            // expected as "apps\sub\b.nsf".
            std::string shown = "apps\\" + path;
            std::replace(shown.begin(), shown.end(), '/', '\\');
            expected.push_back(shown);
        }
        EXPECT_EQ(lnPaths, expected) << what;
    }
}

TEST_F(AdminListingTest, TheWholeRootIsListedForAnEmptyFolder)
{
    // With an empty folder the paths are relative to the root and keep their "apps/" prefix; the
    // links are left out as in any server listing.
    const auto listed = admin::ListDatabases(admin::LoadWorkstation(), kServer, "", false);
    EXPECT_EQ(Paths(listed), (std::vector<std::string>{"apps/a.nsf", "apps/sub/b.nsf"}));
}

TEST_F(AdminListingTest, RefusesFoldersItCannotListOrThatLeaveTheRoot)
{
    struct Case {
        const char *server;
        const char *folder;
        LNSTATUS status;
    };
    const Case cases[] = {
        {kServer, "missing", LNERR_FILE_NOT_FOUND},
        {kServer, "apps/a.nsf", LNERR_FILE_NOT_FOUND},
        {"", "missing", LNERR_FILE_NOT_FOUND},
        {kServer, "../data/apps", LNERR_PATH_OUTSIDE_ROOT},
        {kServer, "apps/linked", LNERR_PATH_OUTSIDE_ROOT},
        {"CN=Nobody/O=Acme", "apps", LNERR_UNKNOWN_SERVER},
        {"CN=Hub/O=Acme", "apps", LNERR_SERVER_UNAVAILABLE},
    };
    const admin::Workstation ws = admin::LoadWorkstation();
    // Statuses are compared as their text, so a mismatch names both; "apps/a.nsf" is a file, not a
    // folder, and is refused as not found.
    for (const auto &c : cases)
        EXPECT_EQ(Text(ThrownBy([&] { admin::ListDatabases(ws, c.server, c.folder, true); })),
                  Text(c.status))
            << c.server << " " << c.folder;
}

TEST_F(AdminListingTest, OpeningOnAServerRefusesLinksOutOfItsRoot)
{
    struct Case {
        const char *server;
        const char *path;
        LNSTATUS status;  // LNNOERROR: opens, with that title
        const char *title;
    };
    const Case cases[] = {
        {kServer, "apps/a.nsf", LNNOERROR, "A"},
        {kServer, "apps/link.nsf", LNERR_PATH_OUTSIDE_ROOT, nullptr},
        {kServer, "apps/linked/far.nsf", LNERR_PATH_OUTSIDE_ROOT, nullptr},
        {kServer, "apps/missing.nsf", LNERR_FILE_NOT_FOUND, nullptr},
        {"", "apps/link.nsf", LNNOERROR, "Escaped"},
        {"", "apps/linked/far.nsf", LNNOERROR, "Far"},
    };
    const admin::Workstation ws = admin::LoadWorkstation();
    // Through a server the links are refused, while locally both open and give the title of the
    // database outside.
    for (const auto &c : cases) {
        std::string title;
        const LNSTATUS status =
            ThrownBy([&] { title = admin::Database::Open(ws, c.server, c.path).Title(); });
        EXPECT_EQ(Text(status), Text(c.status)) << c.server << " " << c.path;
        // Only cases expected to open have a title to compare.
        if (c.title) {
            EXPECT_EQ(title, c.title) << c.server << " " << c.path;
        }
    }
}

TEST_F(AdminListingTest, OpeningOnAServerRefusesALinkSwappedInAfterThePathWasChecked)
{
    const admin::Workstation ws = admin::LoadWorkstation();
    // The seam runs after the path has been checked and replaces a.nsf by a link to escaped.nsf,
    // so the open that follows must still see the link.
    seams::PathChange change(seams::OpeningStep::Checked, [this] {
        fs::remove(mail_ / "apps" / "a.nsf");
        fs::create_symlink(outside_ / "escaped.nsf", mail_ / "apps" / "a.nsf");
    });
    const LNSTATUS status = ThrownBy([&] {
        auto db = admin::Database::Open(ws, kServer, "apps/a.nsf");
        db.SetTitle("Written through the link");
    });
    // Without the swap, the test would pass without testing anything.
    ASSERT_TRUE(change.Ran());
    EXPECT_EQ(Text(status), Text(LNERR_PATH_OUTSIDE_ROOT));
    // The database outside keeps its title, so SetTitle wrote nothing through the link.
    EXPECT_EQ(admin::Database::Open(outside_ / "escaped.nsf", kUser).Title(), "Escaped");
}

}  // namespace
