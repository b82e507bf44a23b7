// A folder export into a folder it cannot trust, and of names no file name can hold: links in
// the folder are refused before anything is written, a name too long for a file name is
// shortened in the file name alone, and characters a file name cannot hold are escaped as
// Designer escapes them.
#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dxl_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct LinkCase {
    const char *name;
    std::function<void(const fs::path &folder, const fs::path &elsewhere)> make;
};

TEST_F(DxlTest, AnExportFolderWithALinkIsRefusedBeforeAnythingIsWritten)
{
    Import(DatabaseDocument("<form name='Order'/><form name='Invoice'/>"));
    const LinkCase cases[] = {
        {"a link to a file, where an export file goes",
         [](const fs::path &folder, const fs::path &elsewhere) {
             fs::create_directories(folder / "Forms");
             fs::create_symlink(elsewhere / "victim.txt", folder / "Forms/Order.form");
         }},
        {"a linked subfolder",
         [](const fs::path &folder, const fs::path &elsewhere) {
             fs::create_directories(folder);
             fs::create_directory_symlink(elsewhere, folder / "Forms");
         }},
        {"a link elsewhere in the folder",
         [](const fs::path &folder, const fs::path &elsewhere) {
             fs::create_directories(folder / "Views");
             fs::create_symlink(elsewhere / "victim.txt", folder / "Views/x.view");
         }},
        {"the folder itself a link",
         [](const fs::path &folder, const fs::path &elsewhere) {
             fs::create_directory_symlink(elsewhere, folder);
         }},
    };
    int round = 0;
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = Data() / ("elsewhere" + std::to_string(round));
        const fs::path folder = Data() / ("out" + std::to_string(round++));
        fs::create_directories(elsewhere);
        test_support::WriteFile(elsewhere / "victim.txt", "mine\n");
        c.make(folder, elsewhere);
        try {
            dxl::ExportDxlFolder(OpenDatabase(), folder, {});
            ADD_FAILURE() << "exported";
        } catch (const dxl::Error &error) {
            EXPECT_THAT(error.what(), HasSubstr("is a link; an export folder may hold no links"));
        }
        EXPECT_EQ(test_support::ReadFile(elsewhere / "victim.txt"), "mine\n");
        std::vector<fs::path> there;
        for (const fs::directory_entry &entry : fs::directory_iterator(elsewhere))
            there.push_back(entry.path().filename());
        EXPECT_THAT(there, ElementsAre("victim.txt"));
        EXPECT_FALSE(fs::exists(folder / "Forms/Invoice.form"));
    }
}

// A design name longer than a file name may be: the file name is shortened, the element keeps
// the whole name, and the project reads back to the same design.
TEST_F(DxlTest, ANameLongerThanAFileNameIsShortenedInTheFileNameAlone)
{
    const std::string longName = std::string(200, 'a') + std::string(60, 'b') + "\xC3\xA9tude";
    const std::string slashes(100, '/');  // each one three bytes as a file name
    Import(DatabaseDocument("<form name='" + longName + "'/><view name='" + slashes + "'/>"));
    const fs::path folder = Data() / "out";
    const std::vector<fs::path> files = dxl::ExportDxlFolder(OpenDatabase(), folder, {});
    ASSERT_EQ(files.size(), 3u);  // the form, the view, the database's properties
    for (const fs::path &file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_LE(file.filename().string().size(), 255u);
        EXPECT_TRUE(fs::is_regular_file(folder / file));
    }
    const std::string stem = files[0].stem().string();
    EXPECT_EQ(files[0].parent_path(), "Forms");
    EXPECT_EQ(stem, longName.substr(0, 250));
    EXPECT_THAT(test_support::ReadFile(folder / files[0]), HasSubstr("name='" + longName + "'"));

    const fs::path again = Data() / "again.nsf";
    dxl::ImportDxl(again, folder, kUser);
    EXPECT_TRUE(notes::admin::Database::Open(again, kUser)
                    .FindDesignNote(notes::admin::NoteKind::Form, longName));
}

TEST_F(DxlTest, CharactersAFileNameCannotHoldAreEscapedAsDesignerEscapesThem)
{
    Import(DatabaseDocument("<form name='Orders/Open'/><view name='A:B|ab'/>"
                            "<page name='Help?'/><subform name='..'/>"));
    EXPECT_THAT(dxl::ExportDxlFolder(OpenDatabase(), Data() / "out", {}),
                ElementsAre(fs::path("Forms/Orders_2fOpen.form"), fs::path("Views/A_3aB.view"),
                            fs::path("Pages/Help_3f.page"),
                            fs::path("SharedElements/Subforms/_...subform"),
                            fs::path("AppProperties/database.properties")));
}

// A raw note of a DXL file (not of a project) goes to the folder Designer files its kind in,
// told from its class and $Flags; the notes a database holds once stay in its properties.
TEST_F(DxlTest, RawNotesAreFiledByTheKindTheirClassAndFlagsMake)
{
    const auto raw = [](const std::string &noteClass, const std::string &title,
                        const std::string &flags) {
        std::string note =
            "<note class='" + noteClass + "'><item name='$TITLE'><text>" + title + "</text></item>";
        if (!flags.empty()) note += "<item name='$Flags'><text>" + flags + "</text></item>";
        return note + "</note>";
    };
    Import(DatabaseDocument(
        raw("view", "All|all", "") + raw("view", "Mine", "F") + raw("view", "Map", "G") +
        raw("view", "Total", "^") + raw("form", "Start", "W") + raw("form", "Frame", "#") +
        raw("filter", "Menu", "m") + raw("sharedfield", "Owner", "") + raw("icon", "", "")));
    const std::vector<fs::path> files = dxl::ExportDxlFolder(OpenDatabase(), Data() / "out", {});
    EXPECT_THAT(files,
                ElementsAre(fs::path("Views/All.view"), fs::path("Folders/Mine.folder"),
                            fs::path("SharedElements/Navigators/Map.navigator"),
                            fs::path("SharedElements/Columns/Total.column"),
                            fs::path("Pages/Start.page"), fs::path("Framesets/Frame.frameset"),
                            fs::path("SharedElements/Outlines/Menu.outline"),
                            fs::path("SharedElements/Fields/Owner.field"),
                            fs::path("AppProperties/database.properties")));
    EXPECT_THAT(test_support::ReadFile(Data() / "out" / "Folders/Mine.folder"),
                HasSubstr("class='view'><item name='$TITLE'><text>Mine</text></item>"));
    EXPECT_THAT(test_support::ReadFile(Data() / "out" / "AppProperties/database.properties"),
                HasSubstr("<note class='icon'>"));
}

}  // namespace
}  // namespace dxl_test
