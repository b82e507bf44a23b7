// The form-choice dialog: its designed layout, its lines and how it closes.
#include "outfitter/form_list.h"
#include "vcl_test_support.h"

using namespace outfitter;
using namespace vcl;

namespace {

class FormListTest : public VclTest {};

TEST_F(FormListTest, ShowsOneUntickedLinePerFormAtItsDesignedPlace)
{
    auto dialog = CreateForm<TFormListDlg>();
    // The last argument is the note ID, which the line shows as NT plus eight hex digits: 258 is
    // 0x102, so the line reads NT00000102. The second form has empty aliases, and its line shows
    // "None" for them.
    AddFormLine(*dialog, "Order", "ord", 258);
    AddFormLine(*dialog, "Invoice", "", 266);
    EXPECT_EQ(dialog->ClientWidth(), 579);
    EXPECT_EQ(dialog->ClientHeight(), 246);
    EXPECT_EQ(dialog->Caption(),
              "Select forms that should have 'Tavo\x99 imaging capabilities'...");
    EXPECT_EQ(dialog->FormListBox->BoundsRect(), Bounds(4, 4, 485, 237));
    // Both buttons share left 498 and are stacked 28 pixels apart, at tops 4 and 32.
    EXPECT_EQ(dialog->OkBtn->BoundsRect(), Bounds(498, 4, 75, 25));
    EXPECT_EQ(dialog->CancelBtn->BoundsRect(), Bounds(498, 32, 75, 25));
    EXPECT_EQ(dialog->FormListBox->Items().ToVector(),
              (std::vector<std::string>{"Form: Order   (aliases: ord;  NoteID: NT00000102",
                                        "Form: Invoice   (aliases: None;  NoteID: NT0000010A"}));
    // Each added line starts unticked.
    for (int line = 0; line < 2; ++line) {
        EXPECT_FALSE(dialog->FormListBox->Checked(line));
    }
}

TEST_F(FormListTest, ClosesWithOkOnlyThroughItsOkButton)
{
    // Each case pairs a script for the dialog's modal loop with the result ShowModal must return.
    // Ticking a line has no effect on that result, and only the OkBtn click gives mrOk.
    const struct {
        const char *what;
        std::function<void(ModalScript &)> script;
        TModalResult result;
    } cases[] = {
        {"OK", [](ModalScript &s) { s.Tick("FormListBox", 1).Click("OkBtn"); }, mrOk},
        {"Cancel", [](ModalScript &s) { s.Tick("FormListBox", 1).Click("CancelBtn"); }, mrCancel},
        {"close box", [](ModalScript &s) { s.Tick("FormListBox", 0).Close(); }, mrCancel},
        {"Enter and Escape do nothing",
         [](ModalScript &s) {
             // Enter and Escape leave ModalResult at mrNone, so neither key closes the dialog. The
             // Cancel click then ends the modal loop so that ShowModal returns.
             s.PressKey(VK_RETURN)
                 .PressKey(VK_ESCAPE)
                 .Inspect([](TForm &form) { EXPECT_EQ(form.ModalResult(), mrNone); })
                 .Click("CancelBtn");
         },
         mrCancel},
    };
    for (const auto &c : cases) {
        // A fresh dialog for each case keeps one case's ticks from carrying into the next.
        auto dialog = CreateForm<TFormListDlg>();
        AddFormLine(*dialog, "Order", "ord", 258);
        AddFormLine(*dialog, "Invoice", "inv", 266);
        // The script is queued before ShowModal because ShowModal blocks until the dialog closes.
        c.script(ModalHook::Next());
        EXPECT_EQ(dialog->ShowModal(), c.result) << c.what;
    }
}

}  // namespace
