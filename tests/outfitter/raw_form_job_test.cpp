// A form in the raw shape Domino's DXL export writes most (its body as Notes' own records),
// imported into the target with nsfadmin: the form choice lists it, the enable run gives it
// the client subform, and the DXL export carries the subform's records and names it.
#include <algorithm>
#include <cstdio>

#include "outfitter/main_form.h"
#include "program_fixture.h"
#include "test_support/files.h"
#include "test_support/raw_form_dxl.h"

using namespace vcl;

namespace {

// The path as nsfadmin takes it; the picker below reaches the same database through the titles
// "Local", "apps", "Order Tracking".
constexpr const char *kTarget = "apps/orders.nsf";

class RawFormJobTest : public ProgramTest {
protected:
    // The form is imported before Start, so the database already holds it when the window's
    // creation handler runs and when the picker lists forms.
    void SetUp() override
    {
        ProgramTest::SetUp();
        const auto source = workstation.DataFolder() / "waybill.dxl";
        // "Waybill|wb" gives the form a title and one alias; the listing checked in the test
        // expects "aliases: wb".
        test_support::WriteFile(source, test_support::DxlDatabaseDocument(
                                            test_support::RawFormNote("Waybill|wb", records)));
        workstation.Nsfadmin({"import-dxl", source.string(), kTarget});
        // The note ID is only known once the import has assigned it, so it is read back here
        // rather than fixed in advance.
        waybill = workstation.FormNoteId(kTarget, "Waybill");
        Start();
    }

    // Member initializers run when the fixture is constructed, before SetUp, so SetUp can already
    // embed these records in the imported form.
    const std::string records =
        test_support::RawBodyRecords({"Consignee and delivery address", "Carrier"});
    // Stays 0 until SetUp reads the imported form's ID.
    std::int32_t waybill = 0;
};

TEST_F(RawFormJobTest, TheFormChoiceListsTheRawFormAndTheRunOutfitsIt)
{
    // Answers are queued in the order the modal dialogs open: the template picker for this click,
    // then the target picker and the form choice for the next click.
    PickDatabase(ModalHook::Next(), {"Local", "Tavo Design template"});
    window->SelectTmplBtn->Click();
    PickDatabase(ModalHook::Next(), {"Local", "apps", "Order Tracking"});
    std::vector<std::string> listed;
    // Inspect copies every line of the form list first; TickForms then ticks Waybill and presses
    // OK on the same dialog.
    TickForms(ModalHook::Next().Inspect([&listed](TForm &dialog) {
        const auto &list = dynamic_cast<TCheckListBox &>(*dialog.FindComponent("FormListBox"));
        for (int line = 0; line < list.Items().Count(); ++line)
            listed.push_back(list.Items()[line]);
    }),
              {"Waybill"});
    window->SelectTargBtn->Click();

    char noteId[16];
    // The list shows IDs as "NT" plus eight upper-case hex digits; for example, ID 258 gives
    // NT00000102.
    std::snprintf(noteId, sizeof noteId, "NT%08X", static_cast<unsigned>(waybill));
    EXPECT_NE(std::find(listed.begin(), listed.end(),
                        std::string("Form: Waybill   (aliases: wb;  NoteID: ") + noteId),
              listed.end())
        << testing::PrintToString(listed);
    // The window stores each chosen ID as a decimal string, not in the hex form the list shows.
    ASSERT_EQ(window->ChosenFormIds, std::vector<std::string>{std::to_string(waybill)});

    window->RunPostInstall->SetChecked(false);
    // The count is taken before the click so that Log(first) returns only the lines of the enable
    // run, not the earlier selection lines.
    const int first = LogCount();
    window->EnableDbBtn->Click();
    const auto lines = Log(first);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "INFO: DLL: 'Tavo Client' subform inserted and form saved."),
              lines.end())
        << testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "INFO: Ready");

    // The body's elements are the indented lines after its heading; the kept text follows.
    const std::string shown = workstation.Nsfadmin({"show", kTarget, std::to_string(waybill)});
    const auto bodyAt = shown.find("$Body (rich text):\n");
    ASSERT_NE(bodyAt, std::string::npos) << shown;
    std::string lastElement;
    // Each line after the heading that starts with two spaces is one element. The loop stops at
    // the first line without that indent, so lastElement ends as the body's final element, or
    // stays empty if none is indented.
    for (auto at = shown.find('\n', bodyAt) + 1; shown.compare(at, 2, "  ") == 0;
         at = shown.find('\n', at) + 1)
        lastElement = shown.substr(at, shown.find('\n', at) - at);
    EXPECT_EQ(lastElement, "  subform Tavo Client") << shown;

    const auto exportFile = workstation.DataFolder() / "waybill-out.dxl";
    workstation.Nsfadmin({"export-dxl", kTarget, exportFile.string(), "Waybill"});
    const std::string exported = test_support::ReadFile(exportFile);
    // The exported body must contain the original records together with the subform's records,
    // exactly as RawBodyWithSubform builds them.
    EXPECT_NE(exported.find(test_support::RawBodyWithSubform(records, "Tavo Client")),
              std::string::npos)
        << exported;
    const auto subforms = exported.find("name='$SubForms'");
    ASSERT_NE(subforms, std::string::npos) << exported;
    // The search is limited to the $SubForms item, from its name attribute to its closing tag, so
    // "Tavo Client" appearing elsewhere in the export cannot satisfy it.
    EXPECT_NE(exported.substr(subforms, exported.find("</item>", subforms) - subforms)
                  .find("<text>Tavo Client</text>"),
              std::string::npos)
        << exported;
}

}  // namespace
