// Listings of folders whose links form loops: each folder is listed once, under the name that
// reaches it without a link when there is one.

#include "notes_fixture.h"

using ListingLoopsTest = NotesFixture;

namespace {

// Gathers the listed file paths in listing order, so a whole listing is compared in one
// expectation.
std::vector<std::string> Paths(const LNDatabaseArray &listed)
{
    std::vector<std::string> paths;
    for (LNINT i = 0; i < listed.GetCount(); ++i)
        paths.emplace_back(listed[i].GetFilepath().GetBuf());
    return paths;
}

}  // namespace

TEST_F(ListingLoopsTest, EachFolderIsListedOnce)
{
    struct Link {
        const char *name;    // under the root
        const char *target;  // relative to the link's folder
    };
    struct Case {
        const char *what;
        std::vector<Link> links;
        std::vector<std::string> appsListing;  // beyond the databases of apps itself
    };
    const Case cases[] = {
        {"one link to its own folder", {{"self", "."}}, {}},
        {"two links to its own folder", {{"self", "."}, {"again", "."}}, {}},
        {"links back up from deep folders",
         {{"apps/up", ".."}, {"apps/deep/top", "../.."}},
         {"apps\\up\\a.nsf", "apps\\up\\b.nsf", "apps\\up\\mail\\d.nsf"}},
        {"links between sibling folders",
         {{"apps/to-mail", "../mail"}, {"mail/to-apps", "../apps"}},
         {"apps\\to-mail\\d.nsf"}},
        {"a link met before the folder's own name",
         {{"0-apps", "apps"}, {"apps/deep/0", ".."}},
         {}},
    };
    // This is the listing of the whole root for every case: each database once, under its
    // link-free path, whatever links the case adds.
    const std::vector<std::string> whole = {
        "a.nsf", "apps\\c.nsf", "apps\\deep\\e.nsf", "apps\\tavo.ntf", "b.nsf", "mail\\d.nsf",
    };
    // The local data folder and the server's folder are built alike, so each case runs on both.
    const std::vector<std::pair<std::string, fs::path>> roots = {
        {"", data_}, {"CN=Mail01/OU=Sales/O=Acme", mail_}};
    for (const auto &[server, root] : roots)
        for (const char *file :
             {"a.nsf", "b.nsf", "apps/c.nsf", "apps/deep/e.nsf", "apps/tavo.ntf", "mail/d.nsf"})
            MakeDatabase(root / file, file);
    for (const auto &c : cases) {
        std::vector<std::string> apps = {"apps\\c.nsf", "apps\\deep\\e.nsf", "apps\\tavo.ntf"};
        apps.insert(apps.end(), c.appsListing.begin(), c.appsListing.end());
        for (const auto &[server, root] : roots) {
            for (const auto &link : c.links)
                fs::create_directory_symlink(link.target, root / link.name);
            LNDatabaseArray listed;
            ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, server.c_str(), "", 7)) << c.what;
            EXPECT_EQ(whole, Paths(listed)) << c.what << " on server '" << server << "'";
            ASSERT_EQ(LNNOERROR, session_.GetDatabases(&listed, server.c_str(), "apps", 7))
                << c.what;
            EXPECT_EQ(apps, Paths(listed)) << c.what << " on server '" << server << "'";
            // The links go before the next root or case runs, so no case sees another's links.
            for (const auto &link : c.links)
                fs::remove(root / link.name);
        }
    }
}
