// The plan's question to the export (can a raw form show the client subform appended?) gets
// the answer the export itself gives: for each form, the check refuses exactly when exporting
// the outfitted form fails, and with the export's own reason.
#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "test_support/raw_form_dxl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dxl_test {
namespace {

namespace admin = notes::admin;

struct RawShape {
    const char *name;
    std::string note;  // the <note class='form'> named "Slip"
    std::optional<std::string> refusal;
};

const std::string kRecords = test_support::RawBodyRecords({"Slip", "Signature"});

TEST_F(DxlTest, TheCheckRefusesExactlyWhatTheExportRefuses)
{
    const RawShape shapes[] = {
        {"as Domino writes it", test_support::RawFormNote("Slip", kRecords), std::nullopt},
        {"lists of subforms there",
         test_support::RawFormNote("Slip", kRecords,
                                   "<item name='$SubForms'><text>Header</text></item>\n"
                                   "<item name='$SubForm_RepIDs'><textlist/></item>\n"),
         std::nullopt},
        {"a body item written as an empty element",
         "<note class='form'>\n<item name='$TITLE'><text>Slip</text></item>\n"
         "<item name='$BODY'><rawitemdata type='1'/></item>\n</note>",
         "the last $BODY item is an empty element; the records of a subform cannot be added to "
         "it"},
        {"subforms listed as a number",
         test_support::RawFormNote("Slip", kRecords,
                                   "<item name='$SubForms'><number>1</number></item>\n"),
         "$SubForms holds no text list a subform can be added to"},
        {"replica IDs listed as a number",
         test_support::RawFormNote("Slip", kRecords,
                                   "<item name='$SubForm_RepIDs'><number>0</number></item>\n"),
         "$SubForm_RepIDs holds no text list a subform can be added to"},
    };
    for (const RawShape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::filesystem::remove(DatabaseFile());
        Import(DatabaseDocument(shape.note));
        admin::Database database = OpenDatabase();
        admin::Note form =
            database.OpenNote(database.FindDesignNote(admin::NoteKind::Form, "Slip")->id);

        EXPECT_EQ(dxl::WhyExportCannotShowAppendedSubform(form, "Tavo Client"), shape.refusal);

        // What the engine does to the form, then the export.
        admin::Item body = *form.FindItem("$Body");
        body.richText.push_back(admin::RichTextElement::Subform("Tavo Client"));
        form.SetItem(body);
        form.Save();
        std::optional<std::string> exportRefusal;
        try {
            dxl::ExportDxlDocument(database, {"Slip"});
        } catch (const dxl::Error &error) {
            exportRefusal = error.what();
        }
        EXPECT_EQ(exportRefusal.has_value(), shape.refusal.has_value());
        if (exportRefusal && shape.refusal) {
            EXPECT_TRUE(exportRefusal->ends_with(": " + *shape.refusal)) << *exportRefusal;
        }
    }
}

}  // namespace
}  // namespace dxl_test
