// The database script in the shapes Domino keeps it: a <databasescript> with one <code> per
// event or with none, a raw script note with its text written line by line or as breaks, or
// with no text at all. Each is read as the database's one script, patched by the engine's
// rules, and written back in the shape it came in with only the added lines.
#include "dxl_fixture.h"

#include "dxl/dxl.h"
#include "tavo/script_patch.h"

#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kShapes = DXL_TEST_DATA "/script_shapes";
constexpr const char *kScriptFile = "Code/dbscript.lsdb";

// The script editor's marker line of a section.
std::string Marker(const std::string &section)
{
    return "'++LotusScript Development Environment:" + section;
}

// The patch the engine makes, both stages as it runs them; nothing where it refuses.
std::optional<std::string> EnginePatch(const std::string &script)
{
    using Outcome = tavo::ScriptStage::Outcome;
    const tavo::ScriptStage options = tavo::PatchOptionsSection(script);
    if (options.outcome == Outcome::LayoutUnusable || options.outcome == Outcome::Misplaced)
        return std::nullopt;
    const tavo::ScriptStage routines = tavo::PatchRoutineCalls(options.script);
    if (routines.outcome == Outcome::LayoutUnusable || routines.outcome == Outcome::Misplaced)
        return std::nullopt;
    return routines.script;
}

struct ShapeCase {
    const char *name;    // the project under data/script_shapes; NAME.patched is its file patched
    std::string script;  // the one text the store reads from it
    bool patchable;
};

const ShapeCase kShapeCases[] = {
    {"per_event",
     Marker("2:5:(Options):0:74\nOption Public\nOption Declare\n\n") +
         Marker("2:5:(Forward):0:1\nDeclare Sub Postopen(Source As Notesuidatabase)\n"
                "Declare Sub Initialize\n\n") +
         Marker("2:5:(Declarations):0:10\nDim orderSession As NotesSession\n\n") +
         Marker("2:2:Postopen:1:12\nSub Postopen(Source As Notesuidatabase)\n"
                "\tPrint \"Orders & invoices: \" & Source.Database.Title\nEnd Sub\n") +
         Marker("2:2:Initialize:1:12\nSub Initialize\n\tSet orderSession = New NotesSession\n"
                "End Sub"),
     true},
    // The editor's three fixed sections are there without code: the patch has its places.
    {"no_code",
     Marker("2:5:(Options):0:74\n\n") + Marker("2:5:(Forward):0:1\n\n") +
         Marker("2:5:(Declarations):0:10\n"),
     true},
    // The one <break/> at the end ends the item, not a line of the script.
    {"raw_lines",
     Marker("2:5:(Options):0:74\nOption Public\nOption Declare\n\n") +
         Marker("2:5:(Forward):0:1\nDeclare Sub Initialize\n\n") +
         Marker("2:5:(Declarations):0:10\nDim orderSession As NotesSession\n\n") +
         Marker("2:2:Initialize:1:10\nSub Initialize\n"
                "\tIf orderSession Is Nothing Then Set orderSession = New NotesSession\nEnd Sub"),
     true},
    {"raw_breaks",
     Marker("2:5:(Options):0:74\nOption Public\n\n") + Marker("2:5:(Forward):0:1\n\n") +
         Marker("2:5:(Declarations):0:10\n"),
     true},
    {"raw_no_text", "", false},
};

class ScriptShapeTest : public DxlTest {
protected:
    fs::path Database(const std::string &name) const { return Data() / (name + ".nsf"); }
    admin::Database ImportProject(const fs::path &project, const std::string &name) const
    {
        dxl::ImportDxl(Database(name), project, kUser);
        return admin::Database::Open(Database(name), kUser);
    }
    // The project folder the database exports to, and its script file's bytes.
    std::string ExportedScript(const admin::Database &database, const std::string &folder) const
    {
        dxl::ExportDxlFolder(database, Data() / folder, {});
        return test_support::ReadFile(Data() / folder / kScriptFile);
    }
};

TEST_F(ScriptShapeTest, EveryShapeIsTheDatabasesOneScriptAndGoesBackAsItCame)
{
    for (const ShapeCase &shape : kShapeCases) {
        SCOPED_TRACE(shape.name);
        const admin::Database database = ImportProject(kShapes / shape.name, shape.name);
        EXPECT_EQ(database.DatabaseScript(), shape.script);
        // One note, the script: nothing of it is kept as an element the store has no model for.
        ASSERT_EQ(database.Notes().size(), 1u);
        EXPECT_EQ(admin::KindOf(database.Notes().front().noteClass, database.Notes().front().flags),
                  admin::NoteKind::DatabaseScript);
        EXPECT_EQ(ExportedScript(database, std::string(shape.name) + "-out"),
                  test_support::ReadFile(kShapes / shape.name / kScriptFile));
    }
}

TEST_F(ScriptShapeTest, APatchedScriptGainsOnlyTheAddedLinesInItsOwnShape)
{
    for (const ShapeCase &shape : kShapeCases) {
        if (!shape.patchable) continue;
        SCOPED_TRACE(shape.name);
        admin::Database database = ImportProject(kShapes / shape.name, shape.name);
        const std::optional<std::string> patched = EnginePatch(*database.DatabaseScript());
        ASSERT_TRUE(patched);
        database.SetDatabaseScript(*patched);
        const std::string exported = ExportedScript(database, std::string(shape.name) + "-out");
        EXPECT_EQ(exported,
                  test_support::ReadFile(kShapes / (std::string(shape.name) + ".patched")));

        // Read again, the patched file is patched already: the engine finds everything there
        // (so plan says so) and the file goes out as it came in.
        admin::Database again = ImportProject(Data() / (std::string(shape.name) + "-out"),
                                              std::string(shape.name) + "-2");
        const std::optional<std::string> twice = EnginePatch(*again.DatabaseScript());
        EXPECT_EQ(twice, again.DatabaseScript());
        EXPECT_EQ(ExportedScript(again, std::string(shape.name) + "-out2"), exported);
    }
}

TEST_F(ScriptShapeTest, AScriptWithoutTextIsRefusedByThePatchAndGainsNoItem)
{
    const admin::Database database = ImportProject(kShapes / "raw_no_text", "raw_no_text");
    const tavo::ScriptStage options = tavo::PatchOptionsSection(*database.DatabaseScript());
    EXPECT_EQ(options.outcome, tavo::ScriptStage::Outcome::LayoutUnusable);
    EXPECT_EQ(options.missing + "\n", test_support::ReadFile(kShapes / "raw_no_text.refusal"));
    EXPECT_THAT(ExportedScript(database, "out"), Not(HasSubstr("$DBScript")));
}

TEST_F(ScriptShapeTest, AScriptWrittenAsADocumentKeepsItsEventsToo)
{
    // The same per-event script inside a whole database's DXL: the element is patched where it
    // stands among the others.
    const std::string project = test_support::ReadFile(kShapes / "per_event" / kScriptFile);
    const std::string element = project.substr(project.find("<databasescript"));
    Import(DatabaseDocument("<form name='Order'><body><richtext><par>x</par></richtext></body>"
                            "</form>\n" +
                            element.substr(0, element.size() - 1)));
    admin::Database database = OpenDatabase();
    database.SetDatabaseScript(*EnginePatch(*database.DatabaseScript()));
    const std::string patched = test_support::ReadFile(kShapes / "per_event.patched");
    const std::string patchedElement = patched.substr(patched.find("<databasescript"));
    EXPECT_THAT(dxl::ExportDxlDocument(database, {}),
                HasSubstr("</form>\n" + patchedElement + "</database>\n"));
}

TEST_F(ScriptShapeTest, AnEmptyScriptFileMeansNoScriptUntilOneIsCopiedIn)
{
    admin::Database database = ImportProject(kShapes / "empty_lsdb", "empty_lsdb");
    EXPECT_FALSE(database.DatabaseScriptNote());

    // A script copied in goes to the project's script file, as Domino writes a script note.
    const std::string copied = Marker("2:5:(Options):0:74\nUse \"TavoGlobSprem\"\n\n") +
                               Marker("2:5:(Forward):0:1\n\n") +
                               Marker("2:5:(Declarations):0:10\nDim a < b & c\n");
    database.SetDatabaseScript(copied);
    const std::string written = ExportedScript(database, "with-script");
    EXPECT_THAT(written, HasSubstr("<item name='$DBScript' summary='false'><text>" +
                                   Marker("2:5:(Options):0:74\nUse \"TavoGlobSprem\"\n\n") +
                                   Marker("2:5:(Forward):0:1\n\n") +
                                   Marker("2:5:(Declarations):0:10\nDim a &lt; b &amp; c\n") +
                                   "<break/></text></item>"));
    EXPECT_EQ(ImportProject(Data() / "with-script", "read-again").DatabaseScript(), copied);

    // Without it again, the file is the empty one it was.
    ASSERT_TRUE(database.RemoveDatabaseScript());
    EXPECT_EQ(ExportedScript(database, "without-script"), "");
}

TEST_F(ScriptShapeTest, AScriptWholeInItsOnlyCodeIsThatText)
{
    // As a script written by hand or by a tool: the editor's text in one <code>, in a CDATA
    // section that starts on a line of its own.
    const std::string script = "\n" + Marker("2:5:(Options):0:74\nOption Public\n\n") +
                               Marker("2:5:(Forward):0:1\n\n") +
                               Marker("2:5:(Declarations):0:10\n");
    Import(DatabaseDocument("<databasescript><code event='postopen'><lotusscript><![CDATA[" +
                            script + "]]></lotusscript></code></databasescript>"));
    EXPECT_EQ(OpenDatabase().DatabaseScript(), script);
}

struct RefusedElement {
    const char *name;
    std::string element;
    const char *says;
};

TEST_F(ScriptShapeTest, AScriptThatCannotBeReadAsOneTextIsRefusedNamingWhy)
{
    const RefusedElement cases[] = {
        {"an event twice",
         "<databasescript><code event='postopen'><lotusscript>Sub Postopen\nEnd Sub</lotusscript>"
         "</code>\n<code event='Postopen'><lotusscript>Sub Postopen\nEnd Sub</lotusscript></code>"
         "</databasescript>",
         "in.dxl:6: the database script names the event 'Postopen' twice"},
        {"an event's code holding a marker line",
         "<databasescript><code event='declarations'><lotusscript>Dim x As Integer\n"
         "'++LotusScript Development Environment:2:2:Sneaky:1:12\n</lotusscript></code>"
         "<code event='initialize'><lotusscript>Sub Initialize\nEnd Sub</lotusscript></code>"
         "</databasescript>",
         "in.dxl:4: the event 'declarations' holds a line starting with"},
        {"a raw script item of no text",
         "<note class='filter'><item name='$Flags'><text>t</text></item>\n"
         "<item name='$DBScript'><rawitemdata type='1'>AAECAwQFBgc=</rawitemdata></item></note>",
         "in.dxl:5: the database script's $DBScript item holds no text"},
        {"an event no section can be named after",
         "<databasescript><code event='post open'><lotusscript>Sub X\nEnd Sub</lotusscript>"
         "</code></databasescript>",
         "in.dxl:4: <code event='post open'> cannot name a section of the script"},
    };
    for (const RefusedElement &refused : cases) {
        SCOPED_TRACE(refused.name);
        try {
            Import(DatabaseDocument(refused.element));
            ADD_FAILURE() << "imported";
        } catch (const dxl::Error &error) {
            EXPECT_THAT(error.what(), HasSubstr(refused.says));
        }
        EXPECT_FALSE(fs::exists(DatabaseFile()));
    }
}

struct UnwritableChange {
    const char *name;
    std::string script;
    const char *says;
};

TEST_F(ScriptShapeTest, AChangeItsEventsCannotShowIsRefusedOnExport)
{
    const std::string options = Marker("2:5:(Options):0:74\nOption Public\nOption Declare\n");
    const std::string forward = Marker("2:5:(Forward):0:1\n");
    const std::string declarations = Marker("2:5:(Declarations):0:10\nDim orderSession As "
                                            "NotesSession\n");
    const std::string postopen =
        Marker("2:2:Postopen:1:12\nSub Postopen(Source As Notesuidatabase)\n"
               "\tPrint \"Orders & invoices: \" & Source.Database.Title\nEnd Sub");
    const UnwritableChange cases[] = {
        {"an event gone", options + "\n" + forward + "\n" + declarations + "\n" + postopen,
         "the event 'initialize' is gone"},
        {"text before the first section", "Option Base 1\n" + options,
         "text stands before its first section"},
        {"a statement in the (Forward) section",
         options + "\n" + forward + "Dim lost As Integer\n\n" + declarations,
         "the (Forward) section holds more than declarations"},
    };
    for (const UnwritableChange &change : cases) {
        SCOPED_TRACE(change.name);
        admin::Database database =
            ImportProject(kShapes / "per_event", std::string("per_event-") + change.name);
        database.SetDatabaseScript(change.script);
        try {
            dxl::ExportDxlDocument(database, {});
            ADD_FAILURE() << "exported";
        } catch (const dxl::Error &error) {
            EXPECT_THAT(error.what(), HasSubstr("the database script changed in a way its events "
                                                "cannot show: " +
                                                std::string(change.says)));
        }
    }
}

}  // namespace
}  // namespace dxl_test
