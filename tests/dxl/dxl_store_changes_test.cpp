// What changes in the store after an import shows in the export, and only that: the rest of
// each element, what the store has no model for included, is written back as it came in.
#include "dxl_fixture.h"
#include "xml_equality.h"

#include "dxl/dxl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
using ::testing::HasSubstr;

void ChangeNote(admin::Database &database, admin::NoteKind kind, const std::string &name,
                const std::function<void(admin::Note &)> &change)
{
    admin::Note note = database.OpenNote(database.FindDesignNote(kind, name)->id);
    change(note);
    note.Save();
}

struct ChangeCase {
    const char *name;
    std::function<void(admin::Database &)> change;
    std::string from;  // in orders.dxl
    std::string to;    // what the export has instead, byte for byte
};

TEST_F(DxlTest, ChangesInTheStoreReachTheExportAndNothingElseMoves)
{
    const ChangeCase cases[] = {
        {"a subform reference appended to a rich body keeps its tables and pardefs",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Form, "Order", [](admin::Note &form) {
                 admin::Item body = *form.FindItem("$Body");
                 body.richText.push_back(admin::RichTextElement::Subform("Tavo Client"));
                 form.SetItem(body);
             });
         },
         "name='Shade'/></par>\n</richtext>",
         "name='Shade'/></par>\n<subformref name='Tavo Client'/>\n</richtext>"},
        {"a body changed before its end is written anew",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Form, "Invoice", [](admin::Note &form) {
                 form.SetItem(
                     admin::Item::RichText("$Body", {admin::RichTextElement::Paragraph("Invoice"),
                                                     admin::RichTextElement::Field("Total", 46)}));
             });
         },
         "<par>Invoice &amp; terms</par>",
         "<par>Invoice<field type='number' kind='editable' name='Total'/></par>"},
        {"an item's value",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Form, "Order", [](admin::Note &form) {
                 form.SetItem(admin::Item::Text("$Info", "Orders & more", admin::ItemFlagSummary));
             });
         },
         "<text>Order form</text>", "<text>Orders &amp; more</text>"},
        {"an item removed",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Form, "Order",
                        [](admin::Note &form) { form.RemoveItem("Limits"); });
         },
         "<item name='Limits'><numberlist><number>1</number><number>2.5</number></numberlist>"
         "</item>\n",
         ""},
        {"items added, a time among them",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Form, "Invoice", [](admin::Note &form) {
                 form.SetItem(admin::Item::Number("Copies", 2));
                 form.SetItem(admin::Item::Time("Stamp", 1796040000500));
             });
         },
         "<form name='Invoice' publicaccess='false'>",
         "<form name='Invoice' publicaccess='false'>\n<item name='Copies'><number>2</number></item>"
         "\n<item name='Stamp'><datetime>20261130T120000,50+00</datetime></item>"},
        {"a new name and aliases",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::Subform, "Footer", [](admin::Note &subform) {
                 subform.SetItem(
                     admin::Item::Text("$TITLE", "Page Footer|pf", admin::ItemFlagSummary));
             });
         },
         "<subform name='Footer'>", "<subform name='Page Footer' alias='pf'>"},
        {"the database script, with its line breaks",
         [](admin::Database &database) {
             database.SetDatabaseScript("Use \"OrderLib\"\nOption Public");
         },
         OrdersDxl().substr(OrdersDxl().find("<item name='$DBScript'>"),
                            OrdersDxl().find("</text></item>\n<item name='$ScriptCompiled'") + 14 -
                                OrdersDxl().find("<item name='$DBScript'>")),
         "<item name='$DBScript'><text>Use \"OrderLib\"<break/>Option Public</text></item>"},
        {"a script library's LotusScript",
         [](admin::Database &database) {
             ChangeNote(database, admin::NoteKind::ScriptLibrary, "OrderLib",
                        [](admin::Note &library) {
                            library.SetItem(admin::Item::Text("$ScriptLib", "Option Declare"));
                        });
         },
         OrdersDxl().substr(OrdersDxl().find("<![CDATA[Option Public"),
                            OrdersDxl().find("End Function]]>") + 15 -
                                OrdersDxl().find("<![CDATA[Option Public")),
         "<![CDATA[Option Declare]]>"},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        std::filesystem::remove(DatabaseFile(), ignored);
        Import(OrdersDxl());
        admin::Database database = OpenDatabase();
        c.change(database);

        std::string expected = OrdersDxl();
        const std::size_t at = expected.find(c.from);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, c.from.size(), c.to);
        const std::string exported = dxl::ExportDxlDocument(database, {});
        EXPECT_TRUE(SameXml(expected, exported));
        // Byte for byte: each element as read, the changed one with only the change.
        for (const dxl::XmlNode &element : dxl::ParseXml(expected, "expected").root.children) {
            if (element.isText) continue;
            const std::string text = expected.substr(element.begin, element.end - element.begin);
            EXPECT_NE(exported.find(text), std::string::npos) << text << "\nin\n" << exported;
        }
    }
}

TEST_F(DxlTest, NotesNeverReadFromDxlAreWrittenFromTheirItems)
{
    {
        admin::Database database =
            admin::Database::Create(DatabaseFile(), {"Native", "FEDCBA9876543210", {}}, kUser);
        admin::Note form = database.NewDesignNote(admin::NoteKind::Form);
        form.SetItem(admin::Item::Text("$TITLE", "Order|ord", admin::ItemFlagSummary));
        form.SetItem(admin::Item::TextList("$Comment", {"a", "b\nc"}));
        form.SetItem(
            admin::Item::RichText("$Body", {admin::RichTextElement::Field("Lead", 44),
                                            admin::RichTextElement::Paragraph("Name:"),
                                            admin::RichTextElement::Field("Name", 51),
                                            admin::RichTextElement::Subform("Tavo Client")}));
        form.Save();
        admin::Note agent = database.NewDesignNote(admin::NoteKind::Agent);
        agent.SetItem(admin::Item::Text("$TITLE", "Run", admin::ItemFlagSummary));
        agent.SetItem(admin::Item::Text("$LotusScript", "Sub Initialize\nEnd Sub"));
        agent.Save();
        database.SetDatabaseScript("Option Public");
    }
    EXPECT_TRUE(SameXml(
        "<database xmlns='http://www.lotus.com/dxl' title='Native' replicaid='FEDCBA9876543210'>"
        "<form name='Order' alias='ord'>"
        "<item name='$Comment'><textlist><text>a</text><text>b<break/>c</text></textlist></item>"
        "<body><richtext><par><field type='text' kind='editable' name='Lead'/></par>"
        "<par>Name:<field type='names' kind='editable' name='Name'/></par>"
        "<subformref name='Tavo Client'/></richtext></body></form>"
        "<agent name='Run'><code event='action'><lotusscript>Sub Initialize\nEnd Sub"
        "</lotusscript></code></agent>"
        "<note class='filter'><item name='$Flags'><text>t</text></item>"
        "<item name='$TITLE'><text>Database Script</text></item>"
        "<item name='$DBScript' summary='false'><text>Option Public<break/></text></item>"
        "</note></database>",
        dxl::ExportDxlDocument(OpenDatabase(), {})));
}

// Domino says of some items that they are no summary items (a script's text, say); a new value
// keeps what the element said of its flags, and a flag turned on or off is written so.
TEST_F(DxlTest, AnItemsNewValueKeepsTheFlagsItsElementSaidWereOff)
{
    Import(DatabaseDocument("<document form='Memo'><item name='Body' summary='false'><text>a"
                            "</text></item><item name='Topic' summary='true'><text>b</text></item>"
                            "</document>"));
    admin::Database database = OpenDatabase();
    admin::Note memo = database.OpenNote(database.Notes(NOTE_CLASS_DOCUMENT).front().id);
    memo.SetItem(admin::Item::Text("Body", "new"));
    memo.SetItem(admin::Item::Text("Topic", "new"));
    memo.Save();
    EXPECT_THAT(dxl::ExportDxlDocument(database, {}),
                HasSubstr("<document form='Memo'><item name='Body' summary='false'><text>new</text>"
                          "</item><item name='Topic'><text>new</text></item></document>"));
}

}  // namespace
}  // namespace dxl_test
