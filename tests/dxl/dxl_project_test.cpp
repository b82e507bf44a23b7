// On-disk projects as Designer keeps them: each kind of file comes in, and a folder export
// writes the project again byte for byte; exported over the folder it came from, it changes
// no file. Each case is a small project of its own.
#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using ProjectFiles = std::map<std::string, std::string>;

// Several cases start with this declaration: single quotes and one line end after it. A round trip
// passes only if export writes exactly this form back.
constexpr const char *kDeclaration = "<?xml version='1.0' encoding='utf-8'?>\n";
// The leading space lets this be spliced straight after a tag name. It goes on the root element of
// each ElementFile and of the CR LF case.
constexpr const char *kNamespace = " xmlns='http://www.lotus.com/dxl' version='9.0'";

// A file as Designer writes a design element: declaration, DOCTYPE, the element, a line end.
std::string ElementFile(const std::string &tag, const std::string &attributes,
                        const std::string &content)
{
    return std::string(kDeclaration) + "<!DOCTYPE " + tag +
           " SYSTEM 'xmlschemas/domino_9_0_1.dtd'>\n<" + tag + kNamespace + attributes + ">\n" +
           content + "</" + tag + ">\n";
}

std::string Item(const std::string &name, const std::string &value)
{
    // Single quotes and a trailing line end let items be joined one after another as ElementFile
    // content, and keep the close tag on a line of its own.
    return "<item name='" + name + "'><text>" + value + "</text></item>\n";
}

// A note's metadata beside its file, as Designer writes it: double quotes, no line end after
// the declaration.
std::string Metadata(const std::string &noteClass, const std::string &flags,
                     const std::string &title, const std::string &unid)
{
    // This differs from ElementFile on purpose: there is no DOCTYPE, quotes are double and nothing
    // follows "</note>". The export has to reproduce this form too.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><note class=\"" + noteClass +
           "\" version=\"9.0\" xmlns=\"http://www.lotus.com/dxl\">\n<noteinfo unid=\"" + unid +
           "\"/>\n<item name=\"$Flags\"><text>" + flags +
           "</text></item>\n<item name=\"$TITLE\">"
           "<text>" +
           title + "</text></item>\n</note>";
}

// One small project. It has the same shape ReadProject returns, so an export can be compared with
// it in a single EXPECT_EQ.
struct ProjectCase {
    // Shown by SCOPED_TRACE, so a failure names the case.
    const char *name;
    // Relative path with forward slashes, mapped to the exact bytes of that file.
    ProjectFiles files;
};

std::vector<ProjectCase> ProjectCases()
{
    // One case per kind of project file. They cover CR LF line ends, a slash in a name kept as
    // "_2f" in the file name, raw notes, scripts beside their metadata and an empty database
    // script. They also include one icon note written in two files under one unid, which must
    // import without a duplicate fault. The image's explicit length keeps the bytes after its
    // first zero byte, where the C-string constructor would stop.
    return {
        {"a form with CR LF line ends",
         {{"Forms/Order.form",
           "<?xml version='1.0' encoding='utf-8'?>\r\n<!DOCTYPE form SYSTEM "
           "'xmlschemas/domino_9_0_1.dtd'>\r\n<form name='Order' alias='ord'" +
               std::string(kNamespace) +
               ">\r\n<noteinfo unid='00000000000000000000000000000A01'/>\r\n<body><richtext>"
               "<par>Customer</par></richtext></body></form>\r\n"}}},
        {"a form whose name holds a slash",
         {{"Forms/Orders_2fOpen.form", ElementFile("form", " name='Orders/Open'", "")}}},
        {"a subform",
         {{"SharedElements/Subforms/Footer.subform",
           ElementFile("subform", " name='Footer'", "")}}},
        {"a view as a raw note",
         {{"Views/All.view", ElementFile("note", " class='view'", Item("$TITLE", "All"))}}},
        {"a folder", {{"Folders/Inbox.folder", ElementFile("folder", " name='Inbox'", "")}}},
        {"a page as a raw note",
         {{"Pages/Home.page",
           ElementFile("note", " class='form'", Item("$TITLE", "Home") + Item("$Flags", "W34"))}}},
        {"a frameset", {{"Framesets/Main.frameset", ElementFile("frameset", " name='Main'", "")}}},
        {"an outline",
         {{"SharedElements/Outlines/Nav.outline", ElementFile("outline", " name='Nav'", "")}}},
        {"a navigator",
         {{"SharedElements/Navigators/Map.navigator",
           ElementFile("navigator", " name='Map'", "")}}},
        {"a shared field",
         {{"SharedElements/Fields/Status.field",
           ElementFile("sharedfield", " name='Status'", "")}}},
        {"a shared column",
         {{"SharedElements/Columns/Date.column", ElementFile("sharedcolumn", " name='Date'", "")}}},
        {"shared actions as a raw note",
         {{"Code/actions/Shared Actions",
           ElementFile("note", " class='form'",
                       Item("$TITLE", "Shared Actions") + Item("$Flags", "y"))}}},
        {"agents in LotusScript, Java and formulas",
         {{"Code/Agents/Archive.lsa",
           ElementFile("agent", " name='Archive'",
                       "<code event='action'><lotusscript>Sub Initialize\nEnd Sub"
                       "</lotusscript></code>\n")},
          {"Code/Agents/Mail.ja",
           ElementFile("agent", " name='Mail'",
                       "<code event='action'><javaproject class='MailAgent.class'/></code>\n")},
          {"Code/Agents/Count.fa",
           ElementFile("agent", " name='Count'",
                       "<code event='action'><formula>@Count</formula></code>\n")}}},
        {"a LotusScript library as its script and metadata",
         {{"Code/ScriptLibraries/OrderLib.lss", "Option Public\r\nSub Ship\r\nEnd Sub\r\n"},
          {"Code/ScriptLibraries/OrderLib.lss.metadata",
           Metadata("filter", "s34Q", "OrderLib", "00000000000000000000000000000A02")}}},
        {"a JavaScript library as its script and metadata",
         {{"Code/ScriptLibraries/util.js", "function add(a, b) { return a + b; }\n"},
          {"Code/ScriptLibraries/util.js.metadata",
           Metadata("filter", "34Qh", "util.js", "00000000000000000000000000000A03")}}},
        {"a style sheet and an image with their metadata",
         {{"Resources/StyleSheets/main.css", "body { margin: 0; }\n"},
          {"Resources/StyleSheets/main.css.metadata",
           Metadata("form", "34C=Q", "main.css", "00000000000000000000000000000A04")},
          {"Resources/Images/dot.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff", 13)},
          {"Resources/Images/dot.gif.metadata",
           Metadata("form", "34i", "dot.gif", "00000000000000000000000000000A05")}}},
        {"an XPage and a custom control with their metadata",
         {{"XPages/home.xsp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xp:view/>\n"},
          {"XPages/home.xsp.metadata",
           Metadata("form", "gC~4K", "home.xsp", "00000000000000000000000000000A06")},
          {"CustomControls/banner.xsp", "<xp:view/>"},
          {"CustomControls/banner.xsp.metadata",
           Metadata("form", "gC~4;", "banner.xsp", "00000000000000000000000000000A07")},
          {"CustomControls/banner.xsp-config", "<faces-config/>\n"}}},
        {"web content kept as it is", {{"WebContent/WEB-INF/xsp.properties", "xsp.theme=oneui\n"}}},
        {"an empty database script file", {{"Code/dbscript.lsdb", ""}}},
        {"the database properties with the ACL and the icon note",
         {{"AppProperties/database.properties",
           std::string(kDeclaration) +
               "<database xmlns='http://www.lotus.com/dxl' version='9.0'\n "
               "replicaid='0123456789ABCDEF'"
               " path='apps\\orders.nsf'\n title='Orders'>\n<acl maxinternetaccess='editor'>\n"
               "<aclentry name='-Default-' default='true' level='manager'/></acl>\n\n"
               "<launchsettings><noteslaunch whenopened='openframeset' frameset='Main'/>"
               "</launchsettings>\n<note default='true' class='icon'>\n"
               "<noteinfo unid='00000000000000000000000000000A08'/>\n" +
               Item("$TITLE", "Orders") + "</note>\n</database>\n\n"}}},
        {"the icon note written twice, in the properties and in its own file",
         {{"AppProperties/database.properties",
           std::string(kDeclaration) +
               "<database xmlns='http://www.lotus.com/dxl' title='Orders'>\n"
               "<note default='true' class='icon'>\n"
               "<noteinfo unid='00000000000000000000000000000A10'/>\n" +
               Item("$TITLE", "Orders") + "</note>\n</database>\n"},
          {"Resources/IconNote",
           ElementFile("note", " default='true' class='icon'",
                       "<noteinfo unid='00000000000000000000000000000A10'/>\n" +
                           Item("$TITLE", "Orders"))}}},
        {"the database icon as an image note",
         {{"AppProperties/$DBIcon",
           ElementFile("note", " class='form'",
                       "<noteinfo unid='00000000000000000000000000000A11'/>\n" +
                           Item("$TITLE", "$DBIcon") + Item("$Flags", "34i"))}}},
        {"the icon note in its own file",
         {{"Resources/IconNote",
           ElementFile("note", " default='true' class='icon'",
                       "<noteinfo unid='00000000000000000000000000000A09'/>\n" +
                           Item("$TITLE", "Orders"))}}},
    };
}

// Paths run several folders deep, so each file's parent folders are made before its exact bytes
// are written.
void WriteProject(const fs::path &folder, const ProjectFiles &files)
{
    for (const auto &[path, bytes] : files) {
        fs::create_directories((folder / path).parent_path());
        test_support::WriteFile(folder / path, bytes);
    }
}

// Every file of the project as bytes, by relative path.
ProjectFiles ReadProject(const fs::path &folder)
{
    // Keys use the same form as ProjectFiles, so the result compares directly with a case's files.
    ProjectFiles files;
    // The walk goes through all subfolders, matching paths such as
    // "Code/ScriptLibraries/util.js.metadata".
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        // Only regular files count, so a folder the export makes but leaves empty is not compared.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] =
                test_support::ReadFile(entry.path());
    }
    // generic_string above gives '/' separators on every platform; with the native form the keys
    // would not match the cases' keys on Windows.
    return files;
}

TEST_F(DxlTest, EachKindOfProjectFileComesBackByteForByte)
{
    // The round number gives each case its own project folder and database, so no case sees
    // another's files.
    int round = 0;
    for (const ProjectCase &c : ProjectCases()) {
        SCOPED_TRACE(c.name);
        const fs::path project = Data() / ("project" + std::to_string(round));
        const fs::path database = Data() / ("case" + std::to_string(round++) + ".nsf");
        WriteProject(project, c.files);
        // ASSERT ends the whole loop at the first case that fails to import, since nothing after
        // it could be checked.
        ASSERT_NO_THROW(dxl::ImportDxl(database, project, kUser));

        // A new sibling folder, "projectN-out". The export must write exactly the case's files,
        // with nothing missing and nothing extra.
        const fs::path out = project.string() + "-out";
        dxl::ExportDxlFolder(admin::Database::Open(database, kUser), out, {});
        EXPECT_EQ(ReadProject(out), c.files);

        // Over the folder it came from: no file is written at all.
        std::map<std::string, fs::file_time_type> times;
        // Each file's write time is set back one hour. Any rewrite during the next export would
        // set it to the current time, which no longer matches, even on a file system with coarse
        // timestamps.
        for (const auto &[path, bytes] : c.files)
            times[path] = fs::last_write_time(project / path) - std::chrono::hours(1);
        for (const auto &[path, time] : times)
            fs::last_write_time(project / path, time);
        // Exporting over the source folder must find every file already equal and leave it
        // untouched.
        dxl::ExportDxlFolder(admin::Database::Open(database, kUser), project, {});
        EXPECT_EQ(ReadProject(project), c.files);
        // Equal bytes alone would not show that nothing was written; the unchanged times do.
        for (const auto &[path, time] : times)
            EXPECT_EQ(fs::last_write_time(project / path), time) << path;
    }
}

// The project's own files (Eclipse's, source control's) are no design: named in the report,
// a folder of them once, and left alone on export.
TEST_F(DxlTest, AProjectsOwnFilesAreNamedAndLeftAlone)
{
    const fs::path project = Data() / "project";
    WriteProject(project, {{".git/HEAD", "ref: refs/heads/main\n"},
                           {".git/refs/heads/main", "0123456789abcdef\n"},
                           {".gitignore", "*.nsf\n"},
                           {".project", "<projectDescription/>\n"},
                           {".settings/org.eclipse.core.resources.prefs", "encoding=UTF-8\n"},
                           {"Forms/Order.form", ElementFile("form", " name='Order'", "")}});
    // The dot files sit beside a single form. The report must name them, and only the form may
    // become a note.
    const dxl::ImportReport report = dxl::ImportDxl(DatabaseFile(), project, kUser);
    // A folder is named once with a trailing slash, although ".git/" holds two files. ElementsAre
    // also fixes the order.
    EXPECT_THAT(report.notDesign, ElementsAre(".git/", ".gitignore", ".project", ".settings/"));
    ASSERT_EQ(report.notes.size(), 1u);
    const fs::path out = Data() / "out";
    // The returned list names only the form, so none of the project's own files is written or
    // counted on export.
    EXPECT_THAT(dxl::ExportDxlFolder(OpenDatabase(), out, {}),
                ElementsAre(fs::path("Forms/Order.form")));
}

// A LotusScript library that came from a DXL document goes into a folder as Designer keeps
// one: its script in the .lss, its note in the metadata beside it; and comes back the same.
TEST_F(DxlTest, ALotusScriptLibraryGoesToItsScriptFileAndMetadata)
{
    // Imports from a DXL document through the fixture, not from a project folder.
    Import(DatabaseDocument("<scriptlibrary name='OrderLib'><code event='library'><lotusscript>"
                            "Option Public\nSub Ship\nEnd Sub</lotusscript></code>"
                            "</scriptlibrary>"));
    const fs::path out = Data() / "out";
    // ElementsAre checks order too: the metadata comes before its script file, and the database
    // properties come last.
    EXPECT_THAT(dxl::ExportDxlFolder(OpenDatabase(), out, {}),
                ElementsAre(fs::path("Code/ScriptLibraries/OrderLib.lss.metadata"),
                            fs::path("Code/ScriptLibraries/OrderLib.lss"),
                            fs::path("AppProperties/database.properties")));
    // The script file holds exactly the library's text, with no line end added at its end.
    EXPECT_EQ(test_support::ReadFile(out / "Code/ScriptLibraries/OrderLib.lss"),
              "Option Public\nSub Ship\nEnd Sub");
    // The script is not repeated inside the metadata beside it.
    EXPECT_THAT(test_support::ReadFile(out / "Code/ScriptLibraries/OrderLib.lss.metadata"),
                Not(HasSubstr("lotusscript")));

    const fs::path again = Data() / "again.nsf";
    // The exported folder is imported into a second database, so the round trip is checked through
    // Notes and not only on disk.
    dxl::ImportDxl(again, out, kUser);
    const admin::Database database = admin::Database::Open(again, kUser);
    const admin::Note library =
        database.OpenNote(database.FindDesignNote(admin::NoteKind::ScriptLibrary, "OrderLib")->id);
    // The library note's $ScriptLib item gives back the original script as its first text.
    EXPECT_EQ(library.FindItem("$ScriptLib")->texts.front(), "Option Public\nSub Ship\nEnd Sub");
}

// An empty Code/dbscript.lsdb means no database script; once the database has one (the
// engine patches it in), the file holds it.
TEST_F(DxlTest, AnEmptyDatabaseScriptFileGivesWayToTheScript)
{
    const fs::path project = Data() / "project";
    WriteProject(project, {{"Code/dbscript.lsdb", ""},
                           {"Forms/Order.form", ElementFile("form", " name='Order'", "")}});
    // The empty file must import as no script at all, not as an empty one.
    dxl::ImportDxl(DatabaseFile(), project, kUser);
    EXPECT_FALSE(OpenDatabase().DatabaseScript());
    OpenDatabase().SetDatabaseScript("Sub Postopen\nEnd Sub");
    // Exporting over the same project after the script was set must replace the empty file.
    dxl::ExportDxlFolder(OpenDatabase(), project, {});
    // The file now holds the $DBScript item. The script's inner line end stays as written, and the
    // text ends with a <break/>.
    EXPECT_THAT(test_support::ReadFile(project / "Code/dbscript.lsdb"),
                HasSubstr("<item name='$DBScript' summary='false'><text>Sub Postopen\nEnd Sub"
                          "<break/></text></item>"));
}

// A project that must be refused, and the text its error must hold.
struct FaultCase {
    const char *name;
    ProjectFiles files;
    // Matched as project.string() + message with HasSubstr, so the error may go on after it, as
    // the duplicate case does after "at ".
    std::string message;  // after the project's folder
};

TEST_F(DxlTest, AProjectFileThatCannotBeReadIsRefusedWithFileLineAndColumn)
{
    const FaultCase cases[] = {
        {"a file that is no XML at all",
         {{"Forms/Order.form", "Option Public\n"}},
         "/Forms/Order.form:1:1: not an XML document: found 'O' where '<' was expected"},
        {"an element cut short",
         {{"Views/All.view", std::string(kDeclaration) + "<view name='All'>\n  <column"}},
         "/Views/All.view:3:10: expected an attribute, '>' or '/>' in <column>, found the end "
         "of the document"},
        {"metadata that is no XML",
         {{"Code/ScriptLibraries/Lib.lss", "Option Public\n"},
          {"Code/ScriptLibraries/Lib.lss.metadata", "s34Q\n"}},
         "/Code/ScriptLibraries/Lib.lss.metadata:1:1: not an XML document"},
        {"one view in two files",
         {{"Views/All.view", ElementFile("view", " name='All'", "")},
          {"Views/All (2).view", ElementFile("view", " name='all'", "")}},
         "/Views/All.view:3: <view> \"All\" names the same note as <view> \"all\" at "},
    };
    int round = 0;
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, but all of them import to the same DatabaseFile path.
        const fs::path project = Data() / ("faulty" + std::to_string(round++));
        WriteProject(project, c.files);
        try {
            dxl::ImportDxl(DatabaseFile(), project, kUser);
            // Reached only if the import returned. Only dxl::Error is caught, so any other
            // exception also fails the test.
            ADD_FAILURE() << "imported";
        } catch (const dxl::Error &error) {
            EXPECT_THAT(error.what(), HasSubstr(project.string() + c.message));
        }
        // A refused import leaves no database file. With the path shared across rounds, this also
        // shows no earlier round left one behind.
        EXPECT_FALSE(fs::exists(DatabaseFile()));
    }
}

}  // namespace
}  // namespace dxl_test
