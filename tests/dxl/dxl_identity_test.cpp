// Which note an element stands for: every note of an import is kept (by its UNID, else by its
// class and name, never by an empty name), a note keeps the UNID its source gives, pages and
// framesets written as raw notes are no forms, and a <database> imported into an existing
// database changes none of its identity.
#include "dxl_fixture.h"
#include "xml_equality.h"

#include "dxl/dxl.h"

#include "test_support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr uint16_t kKeptClass = 0x0020;

// A raw note of a class, with the items given (name, text).
std::string RawNote(const std::string &noteClass,
                    const std::vector<std::pair<std::string, std::string>> &items,
                    const std::string &unid = std::string())
{
    std::string text = "<note class='" + noteClass + "'>";
    if (!unid.empty()) text += "<noteinfo unid='" + unid + "'/>";
    for (const auto &[name, value] : items)
        text += "<item name='" + name + "'><text>" + value + "</text></item>";
    return text + "</note>";
}

std::size_t KeptNotes(const admin::Database &database)
{
    std::size_t count = 0;
    for (const admin::NoteSummary &summary : database.Notes()) {
        if (summary.noteClass == kKeptClass) ++count;
    }
    return count;
}

// Views, shared fields and the icon written as raw notes are named by their $TITLE (the icon
// is one of a kind): none replaces another within one import.
TEST_F(DxlTest, RawNotesWithoutANameAttributeAreEachKept)
{
    const std::string elements =
        RawNote("view", {{"$TITLE", "All"}}) + RawNote("view", {{"$TITLE", "By Date"}}) +
        RawNote("view", {{"$TITLE", "(Lookup)|lookup"}}) +
        RawNote("field", {{"$TITLE", "Status"}}) + RawNote("field", {{"$TITLE", "Owner"}}) +
        RawNote("icon", {{"$TITLE", "Fragments"}});
    Import(DatabaseDocument(elements));
    const admin::Database database = OpenDatabase();
    EXPECT_EQ(KeptNotes(database), 7u);  // six notes and the <database> itself
    EXPECT_TRUE(SameXml(DatabaseDocument(elements), dxl::ExportDxlDocument(database, {})));

    // Imported again, each replaces itself.
    Import(DatabaseDocument(elements), "again.dxl");
    EXPECT_EQ(KeptNotes(OpenDatabase()), 7u);
}

// A page and a frameset written as raw notes of the form class are no forms: no look-up of
// forms finds them (nor do the pickers, the form queries or `plan --forms all`).
TEST_F(DxlTest, PagesAndFramesetsAsRawNotesAreNoForms)
{
    Import(DatabaseDocument(RawNote("form", {{"$TITLE", "Home"}, {"$Flags", "W34"}}) +
                            RawNote("form", {{"$TITLE", "Main"}, {"$Flags", "#34"}}) +
                            RawNote("form", {{"$TITLE", "Order"}, {"$Flags", "34"}})));
    const admin::Database database = OpenDatabase();
    EXPECT_FALSE(database.FindDesignNote(admin::NoteKind::Form, "Home"));
    EXPECT_FALSE(database.FindDesignNote(admin::NoteKind::Form, "Main"));
    EXPECT_TRUE(database.FindDesignNote(admin::NoteKind::Form, "Order"));
    std::size_t forms = 0;
    for (const admin::NoteSummary &summary : database.Notes(NOTE_CLASS_FORM))
        forms += admin::KindOf(summary.noteClass, summary.flags) == admin::NoteKind::Form;
    EXPECT_EQ(forms, 1u);
}

TEST_F(DxlTest, ImportedNotesKeepTheUnidsTheirSourceGives)
{
    const std::string form =
        "<form name='Order'><noteinfo unid='9a3e5e9c1c7b0e1fc1257a3d004f2c11'/>"
        "</form>";
    const std::string view = "<view name='All'><noteinfo unid='0123456789ABCDEF0123456789ABCDEF'/>"
                             "</view>";
    const std::string document =
        "<document form='Order'><noteinfo unid='00000000000000000000000000000001'/></document>";
    Import(DatabaseDocument(form + view + document));
    const admin::Database database = OpenDatabase();
    for (const char *unid : {"9A3E5E9C1C7B0E1FC1257A3D004F2C11", "0123456789ABCDEF0123456789ABCDEF",
                             "00000000000000000000000000000001"}) {
        SCOPED_TRACE(unid);
        EXPECT_TRUE(database.FindNoteByUnid(unid));
    }
    EXPECT_EQ(database.FindNoteByUnid("9A3E5E9C1C7B0E1FC1257A3D004F2C11")->id,
              database.FindDesignNote(admin::NoteKind::Form, "Order")->id);
}

struct RepeatedCase {
    const char *name;
    std::string first;
    std::string second;
};

// An import that names one note twice is refused, naming both places, and leaves nothing.
TEST_F(DxlTest, AnImportThatNamesOneNoteTwiceIsRefused)
{
    const RepeatedCase cases[] = {
        {"two views of one name", "<view name='All'/>", "<view name='all'/>"},
        {"two raw views of one title", RawNote("view", {{"$TITLE", "All"}}),
         RawNote("view", {{"$TITLE", "All|a"}})},
        {"two forms of one name", "<form name='Order'/>", "<form name='Order' alias='o'/>"},
        {"two documents of one UNID",
         "<document form='Order'><noteinfo unid='00000000000000000000000000000001'/></document>",
         "<document form='Order'><noteinfo unid='00000000000000000000000000000001'/></document>"},
        {"a view by UNID and name, another by name",
         "<view name='All'><noteinfo unid='00000000000000000000000000000002'/></view>",
         "<view name='All'/>"},
        {"two ACLs", "<acl/>", "<acl><aclentry name='-Default-' level='reader'/></acl>"},
    };
    for (const RepeatedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = Data() / "twice.dxl";
        test_support::WriteFile(source, DatabaseDocument(c.first + "\n" + c.second));
        try {
            dxl::ImportDxl(DatabaseFile(), source, kUser);
            ADD_FAILURE() << "imported";
        } catch (const dxl::Error &error) {
            EXPECT_EQ(error.Line(), 5u);
            EXPECT_THAT(error.what(), HasSubstr("names the same note as"));
            EXPECT_THAT(error.what(), HasSubstr(source.string() + ":4"));
        }
        EXPECT_FALSE(fs::exists(DatabaseFile()));
    }
    // Two notes of one name with UNIDs of their own are two notes, as Domino keeps them.
    Import(DatabaseDocument(
        "<view name='All'><noteinfo unid='00000000000000000000000000000003'/></view>"
        "<view name='All'><noteinfo unid='00000000000000000000000000000004'/></view>"));
    EXPECT_EQ(KeptNotes(OpenDatabase()), 3u);
}

// An element replaces the note of its UNID, else (design) the note of its class and name. A
// note replaced by name keeps its own UNID, and the export says so.
TEST_F(DxlTest, ReplacingKeepsTheNoteAndItsUnid)
{
    Import(DatabaseDocument("<form name='Order'><noteinfo unid='00000000000000000000000000000011'/>"
                            "<item name='Rev'><text>1</text></item></form>"));
    const admin::NoteSummary before =
        *OpenDatabase().FindDesignNote(admin::NoteKind::Form, "Order");

    // Another UNID, the same name: the same note, its UNID kept.
    Import(DatabaseDocument("<form name='Order'><noteinfo unid='00000000000000000000000000000012'/>"
                            "<item name='Rev'><text>2</text></item></form>"),
           "again.dxl");
    const admin::Database database = OpenDatabase();
    const admin::NoteSummary after = *database.FindDesignNote(admin::NoteKind::Form, "Order");
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.unid, "00000000000000000000000000000011");
    const std::string exported = dxl::ExportDxlDocument(database, {"Order"});
    EXPECT_THAT(exported, HasSubstr("unid='00000000000000000000000000000011'"));
    EXPECT_THAT(exported, HasSubstr("<text>2</text>"));

    // A UNID another kind of note bears is refused, and nothing changes.
    try {
        Import(DatabaseDocument("<document form='Order'>"
                                "<noteinfo unid='00000000000000000000000000000011'/></document>"),
               "clash.dxl");
        ADD_FAILURE() << "imported";
    } catch (const dxl::Error &error) {
        EXPECT_THAT(error.what(), HasSubstr("the UNID is already used by another note"));
    }
    EXPECT_EQ(OpenDatabase().Notes(NOTE_CLASS_DOCUMENT).size(), 0u);
}

// A <database> imported into an existing database changes none of its identity; its title and
// options only when the import says so.
TEST_F(DxlTest, ADatabaseElementLeavesAnExistingDatabasesIdentity)
{
    const std::string foreign = "<?xml version='1.0' encoding='utf-8'?>\n"
                                "<database xmlns='http://www.lotus.com/dxl' version='9.0' "
                                "replicaid='0123456789ABCDEF' path='apps\\other.nsf' "
                                "title='Other'><form name='Order'/></database>\n";
    admin::Database::Create(DatabaseFile(), {"Mine", "FEDCBA9876543210", {}}, kUser);
    const fs::path source = Data() / "other.dxl";
    test_support::WriteFile(source, foreign);

    const dxl::ImportReport plain = dxl::ImportDxl(DatabaseFile(), source, kUser);
    EXPECT_TRUE(plain.databasePropertiesIgnored);
    {
        const admin::Database database = OpenDatabase();
        EXPECT_EQ(database.ReplicaId(), "FEDCBA9876543210");
        EXPECT_EQ(database.Title(), "Mine");
        const std::string exported = dxl::ExportDxlDocument(database, {});
        EXPECT_THAT(exported, HasSubstr("replicaid='FEDCBA9876543210'"));
        EXPECT_THAT(exported, Not(HasSubstr("0123456789ABCDEF")));
        EXPECT_THAT(exported, Not(HasSubstr("other.nsf")));
    }

    dxl::ImportOptions options;
    options.databaseProperties = true;
    const dxl::ImportReport taken = dxl::ImportDxl(DatabaseFile(), source, kUser, options);
    EXPECT_FALSE(taken.databasePropertiesIgnored);
    const admin::Database database = OpenDatabase();
    EXPECT_EQ(database.ReplicaId(), "FEDCBA9876543210");
    EXPECT_EQ(database.Title(), "Other");
    const std::string exported = dxl::ExportDxlDocument(database, {});
    EXPECT_THAT(exported, HasSubstr("replicaid='FEDCBA9876543210'"));
    EXPECT_THAT(exported, HasSubstr("version='9.0'"));
    EXPECT_THAT(exported, Not(HasSubstr("0123456789ABCDEF")));
    EXPECT_THAT(exported, Not(HasSubstr("other.nsf")));
}

}  // namespace
}  // namespace dxl_test
