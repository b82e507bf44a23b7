// Start-up and the template and target selection through the real pickers of ComLayer and
// the Domino objects, on the demo workstation.
#include <algorithm>

#include "program_fixture.h"
#include "win/message_box_recorder.h"

using namespace outfitter;
using namespace vcl;

namespace {

using Lines = std::vector<std::string>;

// Used as the error box's text and, prefixed with "INFO: ", as the log line when a database grants
// less than Manager access.
constexpr const char *kTooLow =
    "Current ACL level is too low. Manager access required. Aborting...";

// What a database panel of the main window shows.
struct Shown {
    // The four captions of one panel; every one reads "N/A" until a selection is committed.
    std::string server, path, title, acl;
    // The defaulted comparison lets EXPECT_EQ compare a whole panel at once.
    bool operator==(const Shown &) const = default;
};

class SelectionTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
    }

    // Reads what the labels show; the stored fields such as TmplServerName are checked separately.
    Shown Template() const
    {
        return {window->TmplServer->Caption(), window->TmplPath->Caption(),
                window->TmplTitle->Caption(), window->TmplACL->Caption()};
    }
    Shown Target() const
    {
        return {window->TargServer->Caption(), window->TargPath->Caption(),
                window->TargTitle->Caption(), window->TargACL->Caption()};
    }

    // The answer must be queued before the click, because the picker is modal and only a scripted
    // answer closes it.
    void SelectTarget(const std::vector<std::string> &path)
    {
        PickDatabase(ModalHook::Next(), path);
        window->SelectTargBtn->Click();
    }
};

// Prints the four captions so a failed comparison of Shown values is readable.
void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << shown.server << " | " << shown.path << " | " << shown.title << " | " << shown.acl;
}

TEST_F(SelectionTest, ANormalStartLogsReadyAndNothingElse)
{
    // Creation writes exactly one log line and shows no message box.
    EXPECT_EQ(Log(), Lines{"INFO: Ready"});
    EXPECT_TRUE(win::message_box_recorder::Records().empty());
    EXPECT_TRUE(window->NotesSession);
    EXPECT_TRUE(window->NotesUtils);
    // No termination request, unlike the start-up errors that end the program.
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(SelectionTest, ALocalTemplateIsShownAsLocalAndStoredWithoutServer)
{
    PickDatabase(ModalHook::Next(), {"Local", "Tavo Design template"});
    window->SelectTmplBtn->Click();
    // An empty server is shown as "Local" on the panel but stored as "" in the fields checked
    // next.
    EXPECT_EQ(Template(), (Shown{"Local", "tavo.ntf", "Tavo Design template", "Manager access"}));
    EXPECT_EQ(window->TmplServerName, "");
    EXPECT_EQ(window->TmplDbPath, "tavo.ntf");
    EXPECT_EQ(Log(1), Lines{"INFO: Tavo design template database selected  (Local:tavo.ntf)"});
}

TEST_F(SelectionTest, TooLowAccessIsRefusedWithABoxAndALineAndChangesNothing)
{
    // Both buttons must refuse the same database the same way. The recorder is cleared and the log
    // count taken per button, so each pass checks only its own box and line.
    for (auto *button : {window->SelectTmplBtn, window->SelectTargBtn}) {
        win::message_box_recorder::Clear();
        const int first = LogCount();
        PickDatabase(ModalHook::Next(), {"Local", "finance", "Budget 2027"});
        // Queues IDOK for the error box this click will show.
        ModalHook::AnswerMessageBox(IDOK);
        button->Click();
        const auto boxes = win::message_box_recorder::Records();
        ASSERT_EQ(boxes.size(), 1u) << button->Name();
        EXPECT_EQ(boxes[0].text, kTooLow);
        EXPECT_EQ(boxes[0].caption, "Error...");
        EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
        EXPECT_EQ(Log(first), Lines{std::string("INFO: ") + kTooLow}) << button->Name();
    }
    // After both refusals neither panel nor any stored field has changed.
    EXPECT_EQ(Template(), (Shown{"N/A", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(Target(), (Shown{"N/A", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(window->TmplDbPath, "");
    EXPECT_FALSE(window->TargetDatabase);
}

TEST_F(SelectionTest, ATargetWithoutFormsIsCommittedWithItsLines)
{
    // This database has no forms, so no form choice opens and no TickForms answer is queued; all
    // three lines come from this one click.
    SelectTarget({"Local", "archive", "Journal Archive"});
    EXPECT_EQ(
        Log(1),
        (Lines{"INFO: Database has no forms... Insertion of 'Tavo Client' subform must be done "
               "manually.",
               "INFO: Target database for Tavo design elements selected  "
               "(Local:archive\\journal.nsf)",
               "INFO: No forms selected to have 'Tavo\x99 imaging capabilities'"}));
    EXPECT_EQ(Target(),
              (Shown{"Local", "archive\\journal.nsf", "Journal Archive", "Manager access"}));
    EXPECT_TRUE(window->TargetDatabase);
    EXPECT_TRUE(window->ChosenFormIds.empty());
}

// Formats an ID the way the form list and log show it: "NT" plus eight upper-case hex digits, e.g.
// 1030 gives NT00000406. The cast matches %X, which takes an unsigned value.
std::string NoteIdHex(std::int32_t noteId)
{
    char text[16];
    std::snprintf(text, sizeof text, "NT%08X", static_cast<unsigned>(noteId));
    return text;
}

TEST_F(SelectionTest, TickedFormsAreStoredOnlyWhenTheChoiceEndsWithOk)
{
    // The IDs are read from the database itself, to compare with what the window stores.
    const auto order = workstation.FormNoteId("apps/orders.nsf", "Order");
    const auto invoice = workstation.FormNoteId("apps/orders.nsf", "Invoice");

    PickDatabase(ModalHook::Next(), {"Local", "apps", "Order Tracking"});
    // The check runs on the form dialog before TickForms acts on it: a form without aliases must
    // be listed with "None".
    ModalScript &cancelled = ModalHook::Next().Inspect([](TForm &dialog) {
        const auto lines =
            dynamic_cast<TCheckListBox &>(*dialog.FindComponent("FormListBox")).Items().ToVector();
        const bool customerWithoutAliases =
            std::any_of(lines.begin(), lines.end(), [](const std::string &line) {
                return line.rfind("Form: Customer   (aliases: None;  NoteID: NT", 0) == 0;
            });
        EXPECT_TRUE(customerWithoutAliases) << testing::PrintToString(lines);
    });
    // false makes TickForms press Cancel, so nothing ticked is stored.
    TickForms(cancelled, {"Order"}, false);
    window->SelectTargBtn->Click();
    EXPECT_TRUE(window->ChosenFormIds.empty());
    EXPECT_TRUE(window->TargetDatabase) << "a cancelled choice still commits the target";
    EXPECT_EQ(Log().back(), "INFO: No forms selected to have 'Tavo\x99 imaging capabilities'");

    PickDatabase(ModalHook::Next(), {"Local", "apps", "Order Tracking"});
    TickForms(ModalHook::Next(), {"Order", "Invoice"});
    window->SelectTargBtn->Click();
    ASSERT_EQ(window->ChosenFormIds.size(), 2u);
    const std::vector<std::int32_t> chosen = {std::stoi(window->ChosenFormIds[0]),
                                              std::stoi(window->ChosenFormIds[1])};
    // The stored order is not fixed, so both orders are accepted; the log line is then built in
    // the stored order.
    EXPECT_TRUE((chosen == std::vector<std::int32_t>{order, invoice}) ||
                (chosen == std::vector<std::int32_t>{invoice, order}));
    EXPECT_EQ(Log().back(), "INFO: Forms with IDs: " + NoteIdHex(chosen[0]) + ", " +
                                NoteIdHex(chosen[1]) +
                                " will have 'Tavo\x99 imaging capabilities'");
    EXPECT_EQ(window->TargServerName, "");
    // The path is stored with a backslash, and the server is stored empty for a local database.
    EXPECT_EQ(window->TargDbPath, "apps\\orders.nsf");
}

TEST_F(SelectionTest, AFailedSecondTargetSelectionLeavesTheFirstIntact)
{
    PickDatabase(ModalHook::Next(), {"Local", "apps", "Order Tracking"});
    TickForms(ModalHook::Next(), {"Invoice"});
    window->SelectTargBtn->Click();
    const Shown first = Target();
    const auto chosen = window->ChosenFormIds;
    // The raw pointer is kept to prove the very same database object survives, not just equal
    // captions.
    IDatabase *const database = window->TargetDatabase.Get();
    ASSERT_EQ(chosen.size(), 1u);

    // Refused access, then a cancelled picker: neither changes the selection.
    PickDatabase(ModalHook::Next(), {"Local", "finance", "Budget 2027"});
    ModalHook::AnswerMessageBox(IDOK);
    window->SelectTargBtn->Click();
    // Queues a cancel for the next picker, so the click below ends without a choice.
    CancelPicker();
    const int before = LogCount();
    window->SelectTargBtn->Click();
    EXPECT_EQ(LogCount(), before) << "a cancelled picker logs nothing";

    EXPECT_EQ(Target(), first);
    EXPECT_EQ(window->ChosenFormIds, chosen);
    EXPECT_EQ(window->TargetDatabase.Get(), database);
    EXPECT_EQ(window->TargDbPath, "apps\\orders.nsf");
}

}  // namespace
