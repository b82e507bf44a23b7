// Import then export gives the same XML apart from whitespace, while the store holds what it
// has a model for as its own notes and items.
#include "dxl_fixture.h"
#include "xml_equality.h"

#include "dxl/dxl.h"

#include "notes/fault_injection.h"
#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The script a <databasescript> holding only a Postopen event gives: the event a section of the
// script editor's layout, after the three sections the editor always has, declared in the
// (Forward) one.
constexpr const char *kPostopenScript =
    "'++LotusScript Development Environment:2:5:(Options):0:74\n\n"
    "'++LotusScript Development Environment:2:5:(Forward):0:1\nDeclare Sub Postopen\n\n"
    "'++LotusScript Development Environment:2:5:(Declarations):0:10\n\n"
    "'++LotusScript Development Environment:2:2:Postopen:1:12\n"
    "Sub Postopen\nEnd Sub";

admin::Note NoteOf(const admin::Database &database, admin::NoteKind kind, const std::string &name)
{
    const std::optional<admin::NoteSummary> found = database.FindDesignNote(kind, name);
    if (!found) throw std::runtime_error("no design note " + name);
    return database.OpenNote(found->id);
}

struct FragmentCase {
    const char *name;
    std::string elements;
    std::function<void(const admin::Database &)> stored;
};

using Element = admin::RichTextElement;

TEST_F(DxlTest, FragmentsRoundTripAndAreStoredAsTheStoreModelsThem)
{
    const FragmentCase cases[] = {
        {"form with fields, aliases and a subform reference",
         "<form name=' Order ' alias='ord|o' nocompose='true'>"
         "<item name='$Info' summary='true'><text>Orders</text></item>"
         "<body><richtext><pardef id='1'/><par def='1'>Customer:\n  <run><font style='bold'/>name"
         "</run><field type='names' kind='editable' name='Customer'/></par>"
         "<subformref name='Footer'/></richtext></body></form>",
         [](const admin::Database &database) {
             const admin::Note form = NoteOf(database, admin::NoteKind::Form, "O");
             EXPECT_EQ(form.Summary().title, "Order|ord|o");
             EXPECT_EQ(form.FindItem("$Info")->texts, std::vector<std::string>{"Orders"});
             EXPECT_EQ(form.FindItem("$Info")->flags, admin::ItemFlagSummary);
             EXPECT_THAT(form.FindItem("$Body")->richText,
                         ElementsAre(Element::Paragraph("Customer: name"),
                                     Element::Field("Customer", 51), Element::Subform("Footer")));
         }},
        {"agent with LotusScript",
         "<agent name='Archive' trigger='scheduled'><designchange><datetime>20240101T090000,00+01"
         "</datetime></designchange><code event='action'><lotusscript>Sub Initialize\n"
         "\tPrint \"a &lt; b\"\nEnd Sub</lotusscript></code></agent>",
         [](const admin::Database &database) {
             const admin::Note agent = NoteOf(database, admin::NoteKind::Agent, "archive");
             EXPECT_EQ(agent.FindItem("$LotusScript")->texts.front(),
                       "Sub Initialize\n\tPrint \"a < b\"\nEnd Sub");
         }},
        {"script library in CDATA",
         "<scriptlibrary name='OrderLib' alias='ol'><code event='library'><lotusscript>"
         "<![CDATA[Option Public\r\nIf a < b Then c = a & b]]></lotusscript></code>"
         "</scriptlibrary>",
         [](const admin::Database &database) {
             const admin::Note library = NoteOf(database, admin::NoteKind::ScriptLibrary, "ol");
             EXPECT_EQ(library.FindItem("$ScriptLib")->texts.front(),
                       "Option Public\nIf a < b Then c = a & b");
         }},
        {"database script as a filter note with line breaks",
         "<note class='filter'><noteinfo unid='9A3E5E9C1C7B0E1FC1257A3D004F2C11'/>"
         "<item name='$TITLE'><text>Database Script</text></item>"
         "<item name='$Flags'><text>t</text></item>"
         "<item name='$DBScript'><text>Option Public<break/><break/>Sub Initialize<break/>"
         "End Sub</text></item></note>",
         [](const admin::Database &database) {
             EXPECT_EQ(database.DatabaseScript(), "Option Public\n\nSub Initialize\nEnd Sub");
         }},
        {"database script element",
         "<databasescript><code event='postopen'><lotusscript>Sub Postopen\nEnd Sub"
         "</lotusscript></code></databasescript>",
         [](const admin::Database &database) {
             // Per event, as Designer writes it: the event is a section of the editor's layout.
             EXPECT_EQ(database.DatabaseScript(), kPostopenScript);
         }},
        {"note with raw items",
         "<note class='form' default='true'><noteinfo noteid='10e' sequence='3'/>"
         "<item name='$TITLE'><text>Footer</text></item>"
         "<item name='$Flags'><text>U</text></item>"
         "<item name='Sizes'><numberlist><number>1</number><number>2.5</number></numberlist></item>"
         "<item name='$HTMLCode' sign='true'><rawitemdata type='1'>AQIDBA==</rawitemdata></item>"
         "<item name='$Fonts'><text>Arial</text><text>second value element</text></item></note>",
         [](const admin::Database &database) {
             const admin::Note subform = NoteOf(database, admin::NoteKind::Subform, "footer");
             EXPECT_EQ(subform.FindItem("Sizes")->numbers, (std::vector<double>{1, 2.5}));
             EXPECT_EQ(subform.FindItem("$HTMLCode"), nullptr);
             EXPECT_EQ(subform.FindItem("$Fonts"), nullptr);
         }},
        {"document with text, numbers and times",
         "<document form='Order'><item name='Form'><text>Order</text></item>"
         "<item name='Tags' names='true'><textlist><text>a</text><text>b</text></textlist></item>"
         "<item name='Amount'><number>12.75</number></item>"
         "<item name='Due'><datetime>20261130T130000,50+01</datetime></item>"
         "<item name='Day'><datetime>20261130</datetime></item></document>",
         [](const admin::Database &database) {
             const std::vector<admin::NoteSummary> documents = database.Notes(NOTE_CLASS_DOCUMENT);
             ASSERT_EQ(documents.size(), 1u);
             const admin::Note document = database.OpenNote(documents.front().id);
             EXPECT_EQ(document.FindItem("Tags")->flags, admin::ItemFlagNames);
             EXPECT_EQ(document.FindItem("Amount")->numbers.front(), 12.75);
             // 2026-11-30 12:00:00.50 UTC
             EXPECT_EQ(document.FindItem("Due")->times.front(), 1796040000500);
             EXPECT_EQ(document.FindItem("Day"), nullptr);  // a date alone is no instant
         }},
        {"unknown elements",
         "<databaseinfo dbid='0123456789ABCDEF' odsversion='51'/>"
         "<acl><aclentry name='-Default-' level='reader'/></acl>"
         "<view name='All Orders'><column itemname='Customer'/></view>"
         "<sharedfield name='Customer'><field type='text' kind='editable' name='Customer'/>"
         "</sharedfield>",
         [](const admin::Database &database) {
             EXPECT_TRUE(database.DesignNotesNamed("All Orders").empty());
             EXPECT_TRUE(database.DesignNotesNamed("Customer").empty());
         }},
    };
    for (const FragmentCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(DatabaseFile(), ignored);
        const std::string document = DatabaseDocument(c.elements);
        Import(document);
        const admin::Database database = OpenDatabase();
        EXPECT_EQ(database.Title(), "Fragments");
        EXPECT_EQ(database.ReplicaId(), "0123456789ABCDEF");
        c.stored(database);
        EXPECT_TRUE(SameXml(document, dxl::ExportDxlDocument(database, {})));
    }
}

TEST_F(DxlTest, AWholeDatabaseRoundTrips)
{
    Import(OrdersDxl());
    EXPECT_TRUE(SameXml(OrdersDxl(), dxl::ExportDxlDocument(OpenDatabase(), {})));
}

TEST_F(DxlTest, ImportingAgainReplacesElementsByKindAndName)
{
    Import(OrdersDxl());
    const std::vector<admin::NoteSummary> before = OpenDatabase().Notes();
    const std::string changed = [] {
        std::string text = OrdersDxl();
        text.replace(text.find("Thank you"), 9, "Goodbye");
        return text;
    }();
    const fs::path source = Data() / "again.dxl";
    test_support::WriteFile(source, changed);
    const dxl::ImportReport report = dxl::ImportDxl(DatabaseFile(), source, kUser);

    EXPECT_FALSE(report.created);
    for (const dxl::ImportedNote &note : report.notes)
        EXPECT_TRUE(note.replaced) << note.element << " " << note.title;
    std::vector<NOTEID> idsBefore, idsAfter;
    for (const admin::NoteSummary &note : before)
        idsBefore.push_back(note.id);
    for (const admin::NoteSummary &note : OpenDatabase().Notes())
        idsAfter.push_back(note.id);
    EXPECT_EQ(idsAfter, idsBefore);
    EXPECT_TRUE(SameXml(changed, dxl::ExportDxlDocument(OpenDatabase(), {})));
}

// A document is the same one again when its noteinfo gives the same UNID, in any letter case;
// a document without one can only be added.
TEST_F(DxlTest, ImportingAgainReplacesDocumentsByUnid)
{
    const auto documents = [](const char *amount, const char *unid) {
        return DatabaseDocument(
            std::string("<document form='Order'><noteinfo unid='") + unid +
            "'/><item name='Amount'><number>" + amount +
            "</number></item></document>"
            "<document form='Order'><item name='Amount'><number>7</number></item></document>");
    };
    Import(documents("1", "9A3E5E9C1C7B0E1FC1257A3D004F2C11"));
    const std::vector<admin::NoteSummary> first = OpenDatabase().Notes(NOTE_CLASS_DOCUMENT);
    ASSERT_EQ(first.size(), 2u);

    Import(documents("2", "9a3e5e9c1c7b0e1fc1257a3d004f2c11"), "again.dxl");

    const admin::Database database = OpenDatabase();
    const std::vector<admin::NoteSummary> second = database.Notes(NOTE_CLASS_DOCUMENT);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].id, first[0].id);
    EXPECT_EQ(database.OpenNote(first[0].id).FindItem("Amount")->numbers, std::vector<double>{2});
    EXPECT_EQ(second[1].id, first[1].id);
    EXPECT_THAT(dxl::ExportDxlDocument(database, {}),
                HasSubstr("<noteinfo unid='9a3e5e9c1c7b0e1fc1257a3d004f2c11'/>"));
}

TEST_F(DxlTest, ExportingNamedElementsWritesThoseAlone)
{
    Import(OrdersDxl());
    const std::string exported = dxl::ExportDxlDocument(OpenDatabase(), {"ORD", "ol"});
    const dxl::XmlNode orders = dxl::ParseXml(OrdersDxl(), "orders.dxl").root;
    std::string expected = "<database xmlns='http://www.lotus.com/dxl' version='9.0' "
                           "maintenanceversion='1.0' replicaid='C1257A3D004F1E2B' "
                           "path='apps/orders.nsf' title='Order Tracking'>";
    for (const dxl::XmlNode &child : orders.children) {
        const std::string *name = child.isText ? nullptr : child.Attribute("name");
        if (name && (*name == "Order" || *name == "OrderLib")) expected += dxl::WriteXml(child);
    }
    EXPECT_TRUE(SameXml(expected + "</database>", exported));
    try {
        dxl::ExportDxlDocument(OpenDatabase(), {"No Such Form"});
        FAIL() << "an unknown name was exported";
    } catch (const dxl::Error &error) {
        EXPECT_STREQ(error.what(), "imported.nsf:0: has no design element named \"No Such Form\"");
    }
}

TEST_F(DxlTest, ADatabaseAnotherWriterHoldsIsExportedAllTheSame)
{
    Import(OrdersDxl());
    const notes::testing::BusyTimeout shortWait(std::chrono::milliseconds(50));
    const notes::testing::HeldLock writer(DatabaseFile(), notes::testing::LockKind::Writing);
    EXPECT_TRUE(SameXml(OrdersDxl(), dxl::ExportDxlDocument(OpenDatabase(), {})));
}

// A design kept as an on-disk project: one file per element, each its own document.
struct ProjectFile {
    const char *path;
    const char *text;
};

const ProjectFile kProject[] = {
    {"AppProperties/database.properties",
     "<?xml version='1.0' encoding='utf-8'?>\n"
     "<!DOCTYPE database SYSTEM 'xmlschemas/domino_9_0_1.dtd'>\n"
     "<database xmlns='http://www.lotus.com/dxl' version='9.0' title='Project' "
     "replicaid='00112233AABBCCDD'><databaseinfo odsversion='51'/>"
     "<launchsettings><noteslaunch whenopened='openframeset'/></launchsettings></database>"},
    {"Code/Agents/Archive.lsa",
     "<?xml version='1.0' encoding='utf-8'?>\n<agent xmlns='http://www.lotus.com/dxl' "
     "name='Archive'><code event='action'><lotusscript>Sub Initialize\nEnd Sub</lotusscript>"
     "</code></agent>"},
    {"Code/ScriptLibraries/OrderLib.lss",
     "<scriptlibrary xmlns='http://www.lotus.com/dxl' name='OrderLib'><code event='library'>"
     "<lotusscript>Option Public</lotusscript></code></scriptlibrary>"},
    {"Code/dbscript.lsdb",
     "<databasescript xmlns='http://www.lotus.com/dxl'><code event='postopen'><lotusscript>"
     "Sub Postopen\nEnd Sub</lotusscript></code></databasescript>"},
    {"Forms/Order.form",
     "<?xml version='1.0' encoding='utf-8'?>\n<!DOCTYPE form SYSTEM 'domino.dtd'>\n"
     "<form xmlns='http://www.lotus.com/dxl' name='Order' alias='ord'><body><richtext>"
     "<par>Customer: <field type='text' kind='editable' name='Customer'/></par>"
     "<table><tablerow><tablecell><par>x</par></tablecell></tablerow></table>"
     "</richtext></body></form>"},
    {"SharedElements/Subforms/Footer.subform",
     "<subform xmlns='http://www.lotus.com/dxl' name='Footer'><body><richtext><par>Thanks</par>"
     "</richtext></body></subform>"},
};

TEST_F(DxlTest, AProjectFolderRoundTripsFileByFile)
{
    const fs::path project = Data() / "project";
    for (const ProjectFile &file : kProject) {
        fs::create_directories((project / file.path).parent_path());
        test_support::WriteFile(project / file.path, file.text);
    }
    // Not design elements: project metadata and plain XML beside them.
    test_support::WriteFile(project / ".project", "<projectDescription/>");
    test_support::WriteFile(project / "plugin.xml", "<plugin/>");
    test_support::WriteFile(project / "Forms/Order.form.metadata", "<metadata/>");

    const dxl::ImportReport report = dxl::ImportDxl(DatabaseFile(), project, kUser);
    EXPECT_TRUE(report.created);
    const admin::Database database = OpenDatabase();
    EXPECT_EQ(database.Title(), "Project");
    EXPECT_EQ(database.DatabaseScript(), kPostopenScript);
    EXPECT_TRUE(database.FindDesignNote(admin::NoteKind::Subform, "Footer"));

    const fs::path out = Data() / "out";
    const std::vector<fs::path> written = dxl::ExportDxlFolder(database, out, {});
    std::vector<std::string> names;
    for (const fs::path &file : written)
        names.push_back(file.generic_string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const ProjectFile &file : kProject)
        expected.push_back(file.path);
    EXPECT_EQ(names, expected);
    for (const ProjectFile &file : kProject) {
        SCOPED_TRACE(file.path);
        EXPECT_TRUE(SameXml(file.text, test_support::ReadFile(out / file.path)));
    }
}

TEST_F(DxlTest, ElementsOfADatabaseDocumentGetTheirNamespaceInFilesOfTheirOwn)
{
    Import(OrdersDxl());
    const fs::path out = Data() / "out";
    dxl::ExportDxlFolder(OpenDatabase(), out, {"Footer"});
    EXPECT_TRUE(SameXml("<subform xmlns='http://www.lotus.com/dxl' name='Footer'>"
                        "<body><richtext><par>Thank you</par></richtext></body></subform>",
                        test_support::ReadFile(out / "SharedElements/Subforms/Footer.subform")));
    EXPECT_FALSE(fs::exists(out / "AppProperties"));
}

TEST_F(DxlTest, ElementNamesBecomeFileNamesThatStayInTheFolder)
{
    Import(DatabaseDocument("<form name='../a/b'/><form name='A:B'/><form name='a_b'/>"
                            "<form name='..'/>"));
    const std::vector<fs::path> written = dxl::ExportDxlFolder(OpenDatabase(), Data() / "out", {});
    std::vector<std::string> names;
    for (const fs::path &file : written)
        names.push_back(file.generic_string());
    EXPECT_THAT(names, ElementsAre("Forms/.._2fa_2fb.form", "Forms/A_3aB.form", "Forms/a_b.form",
                                   "Forms/_...form", "AppProperties/database.properties"));
}

}  // namespace
}  // namespace dxl_test
