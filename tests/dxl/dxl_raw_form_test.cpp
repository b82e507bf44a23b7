// Raw forms (<note class='form'> whose body is Notes' own records): the store's model read from
// the records on import, and the client subform written back into the records on export with
// every other byte of the element as it came in.
#include "dxl_fixture.h"

#include "base64.h"
#include "composite_data.h"

#include "dxl/dxl.h"
#include "tavo/design_elements.h"

#include "test_support/files.h"
#include "test_support/raw_form_dxl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dxl_test {
namespace {

namespace admin = notes::admin;
namespace cd = dxl::detail::cd;
using dxl::detail::EncodeBase64Lines;
using dxl::detail::ReadCompositeData;
using dxl::detail::SubformReferenceRecords;

// A form body of two paragraphs of text, long enough for several Base64 lines.
std::string FormBody()
{
    return test_support::TextParagraph("Customer name and postal address of the order:") +
           test_support::TextParagraph("Delivery notes for the carrier, printed on the slip.");
}

admin::Note OpenForm(const admin::Database &database, const std::string &name)
{
    return database.OpenNote(database.FindDesignNote(admin::NoteKind::Form, name)->id);
}

// What the engine does to a form: the client subform appended to its body.
void AppendClientSubform(admin::Note &form)
{
    admin::Item body = *form.FindItem("$Body");
    body.richText.push_back(admin::RichTextElement::Subform(tavo::kClientSubform));
    form.SetItem(body);
}

// lineEnd: the last Base64 line ends before the end tag, as Domino writes it.
std::string RawItem(const std::string &bytes, bool lineEnd = true)
{
    std::string lines = EncodeBase64Lines(bytes, 76);
    if (!lineEnd) lines.pop_back();
    return "<item name=\"$BODY\"><rawitemdata type=\"1\">\n" + lines + "</rawitemdata></item>";
}

struct RawFormCase {
    const char *name;
    std::string before;                  // items before the body items
    std::vector<std::string> bodyParts;  // the body, split over items
    std::string listsBefore;             // $SubForms and $SubForm_RepIDs as the source has them
    std::string listsAfter;              // as the export must have them
    bool lineEnd = true;                 // after the last Base64 line of each body item
};

std::string Form(const RawFormCase &form, const std::vector<std::string> &parts,
                 const std::string &lists)
{
    std::string text =
        "<note class=\"form\"\n      default=\"true\">\n<item name=\"$TITLE\"><text>" +
        std::string(form.name) + "</text></item>\n" + form.before;
    for (const std::string &part : parts)
        text += RawItem(part, form.lineEnd) + "\n";
    return text + lists + "</note>";
}

TEST_F(DxlTest, RawFormsGetTheClientSubformInTheirRecordsAndNothingElseMoves)
{
    const std::string body = FormBody();
    const RawFormCase cases[] = {
        {"Order",
         "",
         {body},
         "",
         "\n<item name='$SubForms' summary='true'><textlist><text>Tavo "
         "Client</text></textlist></item>"
         "\n<item name='$SubForm_RepIDs' summary='true'><textlist><text>0000000000000000</text>"
         "</textlist></item>"},
        {"Invoice",
         "<item name=\"Kind\"><text>bill</text></item>\n",
         {body.substr(0, 40), body.substr(40)},
         "<item name=\"$SubForms\"><text>Header</text></item>\n"
         "<item name=\"$SubForm_RepIDs\"><textlist><text>0000000000000000</text></textlist>"
         "</item>\n",
         "<item name=\"$SubForms\"><textlist><text>Header</text><text>Tavo Client</text>"
         "</textlist></item>\n"
         "<item name=\"$SubForm_RepIDs\"><textlist><text>0000000000000000</text><text>"
         "0000000000000000</text></textlist></item>\n"},
        // The last item's one full line runs into the end tag: it is written anew.
        {"Quote",
         "",
         {body.substr(0, body.size() - 57), body.substr(body.size() - 57)},
         "<item name=\"$SubForms\"><textlist></textlist></item>\n"
         "<item name=\"$SubForm_RepIDs\"><textlist></textlist></item>\n",
         "<item name=\"$SubForms\"><textlist><text>Tavo Client</text></textlist></item>\n"
         "<item name=\"$SubForm_RepIDs\"><textlist><text>0000000000000000</text></textlist>"
         "</item>\n",
         false},
    };
    for (const RawFormCase &form : cases) {
        SCOPED_TRACE(form.name);
        std::filesystem::remove(DatabaseFile());
        const std::string source = Form(form, form.bodyParts, form.listsBefore);
        Import(DatabaseDocument(source));
        admin::Database database = OpenDatabase();
        admin::Note note = OpenForm(database, form.name);
        ASSERT_EQ(note.FindItem("$Body")->richText, ReadCompositeData(body));
        AppendClientSubform(note);
        note.Save();

        std::vector<std::string> parts = form.bodyParts;
        parts.back() += SubformReferenceRecords(body, "Tavo Client");
        const std::string exported = dxl::ExportDxlDocument(database, {form.name});
        std::string expected = Form(form, parts, form.listsBefore.empty() ? "" : form.listsAfter);
        // Missing lists become new items after the last one, each on a line of its own.
        if (form.listsBefore.empty())
            expected.insert(expected.rfind("</item>") + 7, form.listsAfter);
        EXPECT_NE(exported.find(expected), std::string::npos) << exported;
        std::string full = body + SubformReferenceRecords(body, "Tavo Client");
        EXPECT_EQ(ReadCompositeData(full).back(), admin::RichTextElement::Subform("Tavo Client"));
    }
}

TEST_F(DxlTest, ARawFormHoldingTheSubformOrUnchangedIsExportedAsRead)
{
    const std::string body = FormBody();
    const std::string holding = body + SubformReferenceRecords(body, "Tavo Client");
    const std::string source =
        "<note class='form'>\n<item name='$TITLE'><text>Order</text></item>\n" + RawItem(holding) +
        "\n</note>";
    Import(DatabaseDocument(source));
    admin::Database database = OpenDatabase();
    const admin::Note form = OpenForm(database, "Order");
    const admin::Item *modelled = form.FindItem("$Body");
    ASSERT_NE(modelled, nullptr);
    EXPECT_EQ(modelled->richText.back(), admin::RichTextElement::Subform("Tavo Client"));
    EXPECT_NE(dxl::ExportDxlDocument(database, {"Order"}).find(source), std::string::npos);
}

// An on-disk project's form file, as Designer writes one: double quotes, attributes over lines.
TEST_F(DxlTest, ARawFormOfAProjectDiffersOnlyInItsChangedLinesAndComesBackOnRollback)
{
    const std::string body = FormBody();
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<note class=\"form\" xmlns=\"http://www.lotus.com/dxl\"\n"
                             "      version=\"9.0\">\n"
                             "<item name=\"$TITLE\"><text>Order</text></item>\n";
    const std::string tail = "<item name=\"$SubForms\"><text>Header</text></item>\n"
                             "<item name=\"$SubForm_RepIDs\"><text>0000000000000000</text></item>\n"
                             "</note>\n";
    const std::string source = head + RawItem(body) + "\n" + tail;
    const std::filesystem::path project = Data() / "project";
    std::filesystem::create_directories(project / "Forms");
    test_support::WriteFile(project / "Forms/Order.form", source);
    dxl::ImportDxl(DatabaseFile(), project, kUser);
    {
        admin::Database database = OpenDatabase();
        admin::Note note = OpenForm(database, "Order");
        AppendClientSubform(note);
        note.Save();
        dxl::ExportDxlFolder(database, project, {});
    }
    EXPECT_EQ(test_support::ReadFile(project / "Forms/Order.form"),
              head + RawItem(body + SubformReferenceRecords(body, "Tavo Client")) + "\n" +
                  "<item name=\"$SubForms\"><textlist><text>Header</text><text>Tavo Client</text>"
                  "</textlist></item>\n"
                  "<item name=\"$SubForm_RepIDs\"><textlist><text>0000000000000000</text><text>"
                  "0000000000000000</text></textlist></item>\n</note>\n");

    // A rollback gives the database its notes as they were before: the source comes back whole.
    const std::filesystem::path before = Data() / "before";
    std::filesystem::create_directories(before / "Forms");
    test_support::WriteFile(before / "Forms/Order.form", source);
    dxl::ImportDxl(DatabaseFile(), before, kUser);
    dxl::ExportDxlFolder(OpenDatabase(), project, {});
    EXPECT_EQ(test_support::ReadFile(project / "Forms/Order.form"), source);
}

TEST_F(DxlTest, ARawFormChangedBesidesItsSubformKeepsTheRecordsAndTheOtherChange)
{
    const std::string body = FormBody();
    Import(DatabaseDocument("<note class='form'>\n<item name='$TITLE'><text>Order</text></item>\n"
                            "<item name='Kind'><text>bill</text></item>\n" +
                            RawItem(body) + "\n</note>"));
    admin::Database database = OpenDatabase();
    admin::Note note = OpenForm(database, "Order");
    AppendClientSubform(note);
    note.SetItem(admin::Item::Text("Kind", "receipt"));
    note.Save();
    const std::string exported = dxl::ExportDxlDocument(database, {"Order"});
    EXPECT_NE(exported.find("<item name='Kind'><text>receipt</text></item>"), std::string::npos)
        << exported;
    EXPECT_NE(
        exported.find(EncodeBase64Lines(body + SubformReferenceRecords(body, "Tavo Client"), 76)),
        std::string::npos)
        << exported;
}

TEST_F(DxlTest, ARawBodyChangedOtherThanAtItsEndIsRefusedOnExport)
{
    const std::string source =
        "<note class='form'>\n<item name='$TITLE'><text>Order</text></item>\n" +
        RawItem(FormBody()) + "\n</note>";
    Import(DatabaseDocument(source));
    admin::Database database = OpenDatabase();
    admin::Note note = OpenForm(database, "Order");
    admin::Item body = *note.FindItem("$Body");
    body.richText.insert(body.richText.begin(), admin::RichTextElement::Subform("Tavo Client"));
    note.SetItem(body);
    note.Save();
    EXPECT_THROW(dxl::ExportDxlDocument(database, {"Order"}), dxl::Error);
}

TEST_F(DxlTest, ARawBodyThatIsNoRichTextIsRefusedNamingTheItemAndOffset)
{
    const std::string broken =
        FormBody() + test_support::CompositeRecord(cd::kText, "x").substr(0, 3);
    const std::string source =
        "<note class='form'>\n<item name='$TITLE'><text>Order</text></item>\n" + RawItem(broken) +
        "\n</note>";
    try {
        Import(DatabaseDocument(source));
        FAIL() << "imported";
    } catch (const dxl::Error &error) {
        EXPECT_EQ(error.Line(), 6u);
        EXPECT_NE(std::string(error.what()).find("offset " + std::to_string(FormBody().size())),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));
}

}  // namespace
}  // namespace dxl_test
