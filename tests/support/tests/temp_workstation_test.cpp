// The temporary workstation reads back through the Notes client as it was asked for, and takes
// NOTES_INI back with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "notes/admin.h"
#include "test_support/files.h"
#include "test_support/temp_workstation.h"

namespace {

namespace fs = std::filesystem;

TEST(TempWorkstation, WritesTheUserDataDirectoryAndServersAsListedOrNot)
{
    // Two servers: "Mail01" listed by default and "Hub" marked not listed, each with a folder
    // relative to the root.
    const test_support::TempWorkstation workstation(
        "CN=Ana Admin/O=Acme", {{"CN=Mail01/O=Acme", "mail01"}, {"CN=Hub/O=Acme", "hub", false}});
    EXPECT_TRUE(fs::is_directory(workstation.DataFolder()));
    // The constructor makes only the data folder; server folders are left to the test.
    EXPECT_FALSE(fs::exists(workstation.Root() / "mail01")) << "server folders are the test's";
    EXPECT_EQ(std::getenv("NOTES_INI"), workstation.IniFile().string());

    // Reads back with no file given, so the file it finds is the one NOTES_INI names while the
    // workstation lives.
    const notes::admin::Workstation read = notes::admin::LoadWorkstation();
    EXPECT_EQ(read.iniFile, workstation.IniFile());
    EXPECT_EQ(read.dataDirectory, workstation.DataFolder());
    EXPECT_EQ(read.userName, "CN=Ana Admin/O=Acme");
    // The servers come back in order with absolute folders under Root() and each listed flag as
    // given.
    const std::vector<notes::admin::ServerEntry> servers{
        {"CN=Mail01/O=Acme", workstation.Root() / "mail01", true},
        {"CN=Hub/O=Acme", workstation.Root() / "hub", false}};
    EXPECT_EQ(read.servers, servers);

    // WriteIni replaces the whole file with the text, byte for byte.
    workstation.WriteIni("UserName=CN=Bo Bell/O=Acme\n");
    EXPECT_EQ(test_support::ReadFile(workstation.IniFile()), "UserName=CN=Bo Bell/O=Acme\n");
}

TEST(TempWorkstation, GoesWithItsFolderAndPutsNotesIniBack)
{
    // An unset variable is held as nullopt so it compares equal when it is absent again
    // afterwards.
    const char *before = std::getenv("NOTES_INI");
    const std::optional<std::string> previous =
        before ? std::optional<std::string>(before) : std::nullopt;
    fs::path root;
    {
        const test_support::TempWorkstation workstation("CN=Ana Admin/O=Acme");
        root = workstation.Root();
    }
    const char *after = std::getenv("NOTES_INI");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, previous);
    // The folder with notes.ini and the data folder is gone once the workstation ends.
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
