// Forms: designed geometry, modal results from buttons, keys, the close box and the hook,
// and the form events.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "internal.h"
#include "sample_dialog.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"
#include "win/winapi.h"

using namespace vcl;

namespace {

// Adds nothing to VclTest; it only gathers the form tests under one suite name.
class FormTest : public VclTest {};

// Checks the client size first, then each row of TSampleDlg::Design() against the named control's
// BoundsRect. An ASSERT inside a void helper returns only from this helper, so a missing control
// stops the rest of the list but not the calling test.
void ExpectDesignedGeometry(TForm &form)
{
    EXPECT_EQ(form.ClientWidth(), TSampleDlg::kClientWidth);
    EXPECT_EQ(form.ClientHeight(), TSampleDlg::kClientHeight);
    for (const DesignedBounds &designed : TSampleDlg::Design()) {
        // FindComponent looks the control up by its name, and dynamic_cast of a null pointer gives
        // null. A missing name and a component that is not a TControl therefore both fail the next
        // assertion.
        auto *control = dynamic_cast<TControl *>(form.FindComponent(designed.name));
        ASSERT_NE(control, nullptr) << designed.name;
        // Bounds takes left, top, width and height, so the OkBtn row {330, 8, 75, 25} must match a
        // rectangle from (330, 8) that is 75 wide and 25 high.
        EXPECT_EQ(control->BoundsRect(),
                  Bounds(designed.left, designed.top, designed.width, designed.height))
            << designed.name;
    }
}

// The geometry is checked twice: after CreateForm and again while the dialog is shown modally, so
// that showing the form must not move or resize anything.
TEST_F(FormTest, ControlsKeepTheirDesignedGeometryWhileShown)
{
    auto dialog = CreateForm<TSampleDlg>();
    // created is set by the OnCreate handler that the TSampleDlg constructor installs.
    EXPECT_TRUE(dialog->created) << "OnCreate runs when CreateForm returns";
    ExpectDesignedGeometry(*dialog);
    const auto shot = TempDir() / "sample.png";
    // The script is queued before ShowModal because ShowModal does not return until the dialog
    // closes; the script's steps are what drive it while it is open.
    ModalHook::Next()
        .Inspect([&](TForm &form) {
            ExpectDesignedGeometry(form);
            // An ASSERT inside the lambda leaves only the lambda, so the Click step still closes
            // the dialog even if the screenshot fails.
            ASSERT_TRUE(form.SaveScreenshot(shot.string()));
        })
        .Click("CancelBtn");
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // The file is read only after ShowModal returns. A size of 520 by 400, the client constants,
    // shows that the screenshot covers the client area alone, without the frame.
    const QImage picture(QString::fromStdString(shot.string()));
    EXPECT_EQ(picture.size(), QSize(TSampleDlg::kClientWidth, TSampleDlg::kClientHeight));
}

// One row of the parameterised test: a label for messages, an optional change to the fresh dialog,
// the script that drives it, and the result ShowModal must return.
struct ModalCase {
    const char *what;
    std::function<void(TSampleDlg &)> prepare;
    std::function<void(ModalScript &)> script;
    TModalResult expected;
};

// gtest calls this to print a parameter, so failure output shows the row's label instead of the
// raw bytes of its std::function members.
void PrintTo(const ModalCase &c, std::ostream *out) { *out << c.what; }

class ModalResultTest : public VclTest, public ::testing::WithParamInterface<ModalCase> {};

// Each row gets its own dialog. prepare may be null and is then skipped, while script is always
// called.
TEST_P(ModalResultTest, ComesOutOfShowModal)
{
    const ModalCase &c = GetParam();
    auto dialog = CreateForm<TSampleDlg>();
    dialog->SrvListBox->Items().Add("Local");
    if (c.prepare) {
        c.prepare(*dialog);
    }
    c.script(ModalHook::Next());
    EXPECT_EQ(dialog->ShowModal(), c.expected) << c.what;
    // The result must also be readable from ModalResult after ShowModal has returned, not just
    // from its return value.
    EXPECT_EQ(dialog->ModalResult(), c.expected);
    EXPECT_FALSE(dialog->Visible()) << "ShowModal hides the form again";
}

// Puts focus on a list box instead of a button, so that Enter goes to the form's default-button
// handling. The reference dynamic_cast throws std::bad_cast if the component is not a TWinControl.
void FocusList(TForm &form)
{
    dynamic_cast<TWinControl &>(*form.FindComponent("SrvListBox")).SetFocus();
}

// Used between script steps to prove that a key or click did not close the form: it must still be
// modal with no result set.
void ExpectStillOpen(TForm &form)
{
    EXPECT_TRUE(form.Modal());
    EXPECT_EQ(form.ModalResult(), mrNone);
}

// Test names are built from the row index (case0 to case10 for these eleven rows) because the
// labels contain spaces, which gtest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModalResultTest,
    ::testing::Values(
        ModalCase{"OK button", nullptr, [](ModalScript &s) { s.Click("OkBtn"); }, mrOk},
        ModalCase{"Cancel button", nullptr, [](ModalScript &s) { s.Click("CancelBtn"); }, mrCancel},
        ModalCase{"close box", nullptr, [](ModalScript &s) { s.Close(); }, mrCancel},
        ModalCase{"Enter clicks the default button", nullptr,
                  [](ModalScript &s) { s.Inspect(FocusList).PressKey(VK_RETURN); }, mrOk},
        ModalCase{"Enter clicks the focused button", nullptr,
                  [](ModalScript &s) {
                      // Focus is moved to CancelBtn, so Enter clicks that button rather than the
                      // default OkBtn, and the row expects mrCancel.
                      s.Inspect([](TForm &f) {
                           dynamic_cast<TWinControl &>(*f.FindComponent("CancelBtn")).SetFocus();
                       }).PressKey(VK_RETURN);
                  },
                  mrCancel},
        ModalCase{
            "Enter does nothing without a default button",
            [](TSampleDlg &d) { d.OkBtn->SetDefault(false); },
            [](ModalScript &s) {
                // With the default flag removed, Enter on the list must leave the form open. The
                // expected mrOk therefore comes from the final Click, not from the key.
                s.Inspect(FocusList).PressKey(VK_RETURN).Inspect(ExpectStillOpen).Click("OkBtn");
            },
            mrOk},
        ModalCase{
            "Escape does nothing without a cancel button", nullptr,
            [](ModalScript &s) { s.PressKey(VK_ESCAPE).Inspect(ExpectStillOpen).Click("OkBtn"); },
            mrOk},
        ModalCase{"Escape clicks the cancel button",
                  [](TSampleDlg &d) { d.CancelBtn->SetCancel(true); },
                  [](ModalScript &s) { s.PressKey(VK_ESCAPE); }, mrCancel},
        ModalCase{
            "a button without a modal result leaves the form open", nullptr,
            [](ModalScript &s) { s.Click("AddNewBtn").Inspect(ExpectStillOpen).Click("OkBtn"); },
            mrOk},
        ModalCase{"OnCloseQuery keeps the form open against the close box",
                  [](TSampleDlg &d) {
                      // Vetoes a close only while the result is mrCancel. The close box is
                      // refused, and ExpectStillOpen expects the result to be back to mrNone; the
                      // later OK click, with result mrOk, still closes the form.
                      d.OnCloseQuery = [&d](TObject *, bool &canClose) {
                          canClose = d.ModalResult() != mrCancel;
                      };
                  },
                  [](ModalScript &s) { s.Close().Inspect(ExpectStillOpen).Click("OkBtn"); }, mrOk},
        ModalCase{"a handler may set the modal result",
                  [](TSampleDlg &d) {
                      // AddNewBtn has no modal result of its own (see the row before), so mrYes
                      // can only come from this handler. Setting the result from code ends the
                      // modal loop just as a button does.
                      d.AddNewBtn->OnClick = [&d](TObject *) { d.SetModalResult(mrYes); };
                  },
                  [](ModalScript &s) { s.Click("AddNewBtn"); }, mrYes}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// Two scripts are queued in order, one for each ShowModal. The second checks that the form opens
// with mrNone even though the previous run ended with mrOk.
TEST_F(FormTest, EveryShowModalStartsWithoutAResult)
{
    auto dialog = CreateForm<TSampleDlg>();
    ModalHook::Next().Click("OkBtn");
    ModalHook::Next().Inspect(ExpectStillOpen).Click("CancelBtn");
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

// A form already shown modelessly cannot become modal. Hide then returns the form to its hidden
// state before it is destroyed.
TEST_F(FormTest, ShowModalOfAVisibleFormIsRefused)
{
    auto dialog = CreateForm<TSampleDlg>();
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), std::logic_error);
    dialog->Hide();
}

TEST_F(FormTest, FormEventsRun)
{
    auto dialog = CreateForm<TSampleDlg>();
    // The raw pointer is kept because dialog.get() is null once reset runs, and the OnDestroy
    // handler compares its sender with it.
    TForm *const form = dialog.get();
    bool destroyed = false;
    dialog->OnDestroy = [&](TObject *sender) {
        destroyed = true;
        EXPECT_EQ(sender, form);
    };
    // Repaint forces at least one paint while the dialog is on screen, so the paints counter from
    // the OnPaint handler must be above zero afterwards.
    ModalHook::Next().Inspect([](TForm &f) { f.Repaint(); }).Click("OkBtn");
    dialog->ShowModal();
    EXPECT_GT(dialog->paints, 0) << "OnPaint runs when the form paints";
    // Destroying the form through the smart pointer must fire OnDestroy.
    dialog.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, HookStepsThatCannotBeDoneCloseTheDialogAndAreReported)
{
    // All rounds share one dialog, with OkBtn disabled for the second row. Every step that cannot
    // be done must end ShowModal with mrCancel and record exactly one error containing the row's
    // text. FormListBox is empty, so index 5 is out of bounds, and editFilename is read-only. An
    // empty script leaves the dialog open.
    auto dialog = CreateForm<TSampleDlg>();
    dialog->OkBtn->SetEnabled(false);
    const struct {
        std::function<void(ModalScript &)> script;
        const char *error;
    } cases[] = {
        {[](ModalScript &s) { s.Click("NoSuchBtn"); }, "no control named NoSuchBtn"},
        {[](ModalScript &s) { s.Click("OkBtn"); }, "OkBtn is disabled"},
        {[](ModalScript &s) { s.Tick("FormListBox", 5); }, "out of bounds"},
        {[](ModalScript &s) { s.Type("editFilename", "x"); }, "read-only"},
        {[](ModalScript &) {}, "still open after its script"},
    };
    for (const auto &c : cases) {
        c.script(ModalHook::Next());
        EXPECT_EQ(dialog->ShowModal(), mrCancel) << c.error;
        // Taking the errors in every round is what allows the next round to expect exactly one.
        const auto errors = ModalHook::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(FormTest, AModalDialogNobodyExpectedIsClosedAndReported)
{
    // No script is queued, so the hook must close the dialog itself with mrCancel. The error names
    // the form by the name set in its constructor.
    auto dialog = CreateForm<TSampleDlg>();
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    const auto errors = ModalHook::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "unexpected modal dialog SampleDlg");
}

TEST_F(FormTest, AnExceptionFromAHandlerGoesToTheStandardErrorBox)
{
    Application->SetTitle("DbOutfitter");
    auto dialog = CreateForm<TSampleDlg>();
    // The exception must not escape ShowModal: it must be shown in a message box while the form
    // stays open, and the Cancel click then closes it.
    dialog->AddNewBtn->OnClick = [](TObject *) { throw std::runtime_error("Database is gone"); };
    ModalHook::Next().Click("AddNewBtn").Inspect(ExpectStillOpen).Click("CancelBtn");
    // Answering the box in advance keeps the message box from blocking the script.
    ModalHook::AnswerMessageBox(IDOK);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    ASSERT_EQ(win::message_box_recorder::Records().size(), 1u);
    const win::message_box_recorder::Record box = win::message_box_recorder::Records()[0];
    EXPECT_EQ(box.text, "Database is gone.");
    EXPECT_EQ(box.caption, "DbOutfitter");
    // The box uses the application title as its caption, the error icon and an OK button, and adds
    // a full stop to the message.
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
}

TEST_F(FormTest, TheStandardErrorBoxEndsTheTextWithAFullStopOnlyWhenNeeded)
{
    // A full stop is added after plain text. Text that already ends in '.', '?' or '!' is shown
    // unchanged; only these three endings are checked.
    const std::pair<const char *, const char *> cases[] = {
        {"Database is gone", "Database is gone."},
        {"Done.", "Done."},
        {"Really?", "Really?"},
        {"Stop!", "Stop!"},
    };
    for (const auto &[message, shown] : cases) {
        ModalHook::AnswerMessageBox(IDOK);
        Application->ShowException(message);
        // back() reads the newest record, the one made by this round's ShowException.
        EXPECT_EQ(win::message_box_recorder::Records().back().text, shown);
    }
}

// A left-button press and release as the window system delivers them: to the widget under
// the mouse (a label passes them on to its form).
void ClickAt(TForm &form, QPoint pressAt, QPoint releaseAt)
{
    // surface is the form's own Qt widget; both events are routed from it.
    QWidget *surface = detail::Access::Widget(form);
    const auto deliver = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // childAt finds the child widget under the point. When there is none, including points
        // outside the form, the event goes to the form's widget itself.
        QWidget *target = surface->childAt(at);
        if (target == nullptr) {
            target = surface;
        }
        // The point is converted to the target's own coordinates, and the global position is
        // derived from that converted point.
        const QPoint local = target->mapFrom(surface, at);
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    deliver(QEvent::MouseButtonPress, pressAt, Qt::LeftButton);
    // The release is routed on its own, so it can reach a different widget from the press. Its
    // buttons are NoButton because no button is held once the left one is released.
    deliver(QEvent::MouseButtonRelease, releaseAt, Qt::NoButton);
}

TEST_F(FormTest, AClickOnTheFormsOwnAreaFiresItsOnClick)
{
    // Each case gets a fresh form, so counters and handlers never carry over from one case to the
    // next. The label placed at (10, 10) lies under (12, 12). A release at (2000, 2000) lies
    // outside the 400 by 400 client area and must produce no click at all.
    const struct {
        const char *what;
        QPoint press;
        QPoint release;
        int formClicks;
        int labelClicks;
    } cases[] = {
        {"on the empty area", {300, 300}, {300, 300}, 1, 0},
        {"on the label", {12, 12}, {12, 12}, 0, 1},
        {"released outside the form", {300, 300}, {2000, 2000}, 0, 0},
    };
    for (const auto &c : cases) {
        auto form = CreateForm<TForm>();
        form->SetClientSize(400, 400);
        auto *label = new TLabel(form.get());
        label->SetBounds(10, 10, 0, 0);
        label->SetCaption("Tavo/Administration toolkit");
        int formClicks = 0;
        int labelClicks = 0;
        form->OnClick = [&](TObject *sender) {
            EXPECT_EQ(sender, form.get());
            ++formClicks;
        };
        label->OnClick = [&](TObject *) { ++labelClicks; };
        form->Show();
        ClickAt(*form, c.press, c.release);
        EXPECT_EQ(formClicks, c.formClicks) << c.what;
        EXPECT_EQ(labelClicks, c.labelClicks) << c.what;
    }
}

}  // namespace
