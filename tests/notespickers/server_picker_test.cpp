// TavoGetServer driven as a user would: pick, add a server by name, double-click, cancel.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "test_support/environment_variable.h"

namespace pickers_test {
namespace {

using namespace vcl;

// Drives the TavoGetServer dialog offscreen. Each test queues steps for the next modal dialog on
// the hook. Pick then calls the export with terminateSession 1, and Chosen reads the 513-unit
// result buffer through ResultText. The list shows Local first, then the servers the workstation
// lists. The Add new button opens an input box whose answer is queued separately with
// AnswerInputBox or CancelInputBox. Cancel, the close box and a missing session all give an empty
// text, never a missing buffer.
class ServerPickerTest : public DialogTest {
protected:
    int32_t Pick(const char16_t *title = u"Choose a server")
    {
        return TavoGetServer(server_.Out(), title, 1);
    }
    std::u16string Chosen() const { return ResultText(server_, 513); }

    TextBlock server_;
};

TEST_F(ServerPickerTest, OpensAsDesignedWithLocalFirstAndSelected)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(dialog.Caption(), "Choose a server");
            EXPECT_EQ(dialog.ClientWidth(), 398);
            EXPECT_EQ(dialog.ClientHeight(), 139);
            EXPECT_EQ(dialog.BorderStyle(), bsDialog);
            auto &list = Find<TListBox>(dialog, "SrvListBox");
            EXPECT_EQ(ItemsOf(list.Items()),
                      (std::vector<std::string>{"Local", "Mail01/Acme", "Archive/Acme"}));
            // Local is selected on opening, OK is the default button, and CancelBtn's Cancel flag
            // is off.
            EXPECT_EQ(list.ItemIndex(), 0);
            EXPECT_EQ(Find<TBitBtn>(dialog, "AddNewBtn").Caption(), "&Add new");
            EXPECT_TRUE(Find<TButton>(dialog, "OkBtn").Default());
            EXPECT_FALSE(Find<TButton>(dialog, "CancelBtn").Cancel());
        })
        .PressKey(VK_ESCAPE)  // not bound to Cancel: the dialog stays open
        .Inspect([](TForm &dialog) { EXPECT_EQ(dialog.ModalResult(), mrNone); })
        .Click("OkBtn");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), u"Local");
}

TEST_F(ServerPickerTest, DoubleClickingAnEntryChoosesIt)
{
    // Selecting index 1 first makes the double-click act on Mail01 rather than Local.
    ModalHook::Next().Select("SrvListBox", 1).DblClick("SrvListBox");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), u"Mail01/Acme");
}

TEST_F(ServerPickerTest, AddingAServerTakesOnlyNewReachableNames)
{
    const struct {
        const char *typed;  // null: the input box is cancelled
        bool added;
    } cases[] = {
        {"Hub/Acme", true},       // reachable, not in the list
        {"Nowhere/Acme", false},  // unknown
        {"Archive/Acme", false},  // listed, but unreachable: rejected before the comparison
        {"local", false},         // listed in another letter case
        {"MAIL01/ACME", false},   // listed in another letter case
        {nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancelled)");
        std::vector<std::string> expected = {"Local", "Mail01/Acme", "Archive/Acme"};
        // An accepted name is appended as the fourth entry and selected. A rejected or cancelled
        // name leaves Local selected, so OK then returns Local.
        if (c.added) expected.push_back(c.typed);
        ModalHook::Next()
            .Click("AddNewBtn")
            .Inspect([&](TForm &dialog) {
                auto &list = Find<TListBox>(dialog, "SrvListBox");
                EXPECT_EQ(ItemsOf(list.Items()), expected);
                EXPECT_EQ(list.ItemIndex(), c.added ? 3 : 0);
                // The cursor is back to the default after the attempt, whether or not a name was
                // added.
                EXPECT_EQ(dialog.Cursor(), crDefault);
            })
            .Click("OkBtn");
        // The input box answer is queued apart from the dialog's steps and is used by the box that
        // AddNewBtn opens.
        if (c.typed)
            ModalHook::AnswerInputBox(c.typed);
        else
            ModalHook::CancelInputBox();
        server_.Free();
        ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
        EXPECT_EQ(Chosen(), c.added ? u"Hub/Acme" : u"Local");
    }
}

TEST_F(ServerPickerTest, CancelAndTheCloseBoxGiveAnEmptyText)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "CancelBtn");
        if (closeBox)
            ModalHook::Next().Close();
        else
            ModalHook::Next().Click("CancelBtn");
        server_.Free();
        ASSERT_EQ(Pick(u""), TAVO_PICKER_CANCELLED);
        EXPECT_EQ(Chosen(), u"");
    }
}

TEST_F(ServerPickerTest, AnEmptyTitleGivesAnEmptyCaption)
{
    ModalHook::Next()
        .Inspect([](TForm &dialog) { EXPECT_EQ(dialog.Caption(), ""); })
        .Click("CancelBtn");
    EXPECT_EQ(Pick(u""), TAVO_PICKER_CANCELLED);
}

TEST_F(ServerPickerTest, AWorkstationWithoutServersListsLocalAlone)
{
    // While this bare workstation exists it is the one the dialog reads, and it lists no servers.
    test_support::TempWorkstation bare(kUser);
    ModalHook::Next()
        .Inspect([](TForm &dialog) {
            EXPECT_EQ(ItemsOf(Find<TListBox>(dialog, "SrvListBox").Items()),
                      std::vector<std::string>{"Local"});
        })
        .Click("OkBtn");
    ASSERT_EQ(Pick(), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Chosen(), u"Local");
}

TEST_F(ServerPickerTest, WithoutASessionNoDialogShowsAndTheBufferIsStillHandedOut)
{
    // With NOTES_INI pointing at no file, no session starts and no step is queued. The export
    // still hands out a 513-unit buffer that holds an empty text.
    test_support::ScopedEnvironmentVariable noWorkstation("NOTES_INI", "/nonexistent/notes.ini");
    ASSERT_EQ(Pick(), TAVO_PICKER_FAILED);
    EXPECT_EQ(Chosen(), u"");
}

}  // namespace
}  // namespace pickers_test
