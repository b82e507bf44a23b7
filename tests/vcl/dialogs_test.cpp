// The input box, message boxes and the open-file dialog, answered through the modal hook.
#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <functional>

#include "internal.h"
#include "sample_dialog.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"
#include "win/winapi.h"

#include "test_support/message_box_layouts.h"

using namespace vcl;

namespace {

class DialogsTest : public VclTest {};

// Before typing, the script checks that the box shows the caption and prompt it was given. The
// typed ANSI byte must come back as the same byte.
TEST_F(DialogsTest, InputBoxReturnsTheTypedText)
{
    ModalHook::Next()
        .Inspect([](TForm &box) {
            EXPECT_EQ(box.Caption(), "Enter new server name:");
            auto *prompt = dynamic_cast<TLabel *>(box.FindComponent("PromptLabel"));
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->Caption(), "Server access...");
        })
        .Type("ValueEdit", "Mars\x99/Acme")
        .Click("OkBtn");
    EXPECT_EQ(InputBox("Enter new server name:", "Server access...", ""), "Mars\x99/Acme");
}

// Cancelling gives the default in InputBox, and makes InputQuery return false with the value
// untouched. An empty answer is still an answer: InputQuery returns true and sets the value to "".
TEST_F(DialogsTest, CancelledInputGivesTheDefault)
{
    ModalHook::CancelInputBox();
    EXPECT_EQ(InputBox("Caption", "Prompt", "keep"), "keep");
    ModalHook::Next().Close();
    std::string value = "untouched";
    EXPECT_FALSE(InputQuery("Caption", "Prompt", value));
    EXPECT_EQ(value, "untouched");
    ModalHook::AnswerInputBox("");
    value = "old";
    EXPECT_TRUE(InputQuery("Caption", "Prompt", value));
    EXPECT_EQ(value, "");
}

// Enter answers like OK and returns the typed text. Escape cancels, so the default comes back.
TEST_F(DialogsTest, InputBoxAnswersEnterAndEscape)
{
    ModalHook::Next().Type("ValueEdit", "typed").PressKey(VK_RETURN);
    EXPECT_EQ(InputBox("c", "p", "d"), "typed");
    ModalHook::Next().Type("ValueEdit", "typed").PressKey(VK_ESCAPE);
    EXPECT_EQ(InputBox("c", "p", "d"), "d");
}

// One message box call: its type flags, the script step that answers it, and the value MessageBoxA
// must return.
struct BoxCase {
    unsigned type;
    std::function<void(ModalScript &)> answer;
    int expected;
};

TEST_F(DialogsTest, MessageBoxesAnswerThroughTheHook)
{
    // OK boxes answer IDOK to Escape and to the close box, while OK/Cancel answers a close with
    // IDCANCEL. MB_DEFBUTTON2 makes Enter answer No on a Yes/No box; without it Enter answers Yes.
    const BoxCase cases[] = {
        {MB_OK | MB_ICONERROR, [](ModalScript &s) { s.Click("OkBtn"); }, IDOK},
        {MB_OK, [](ModalScript &s) { s.PressKey(VK_ESCAPE); }, IDOK},
        {MB_OK, [](ModalScript &s) { s.Close(); }, IDOK},
        {MB_OKCANCEL, [](ModalScript &s) { s.Close(); }, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, [](ModalScript &s) { s.Click("NoBtn"); }, IDNO},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND,
         [](ModalScript &s) { s.PressKey(VK_RETURN); }, IDNO},
        {MB_YESNO, [](ModalScript &s) { s.PressKey(VK_RETURN); }, IDYES},
        {MB_YESNO,
         [](ModalScript &s) {
             // No close box and no Escape on a Yes/No question.
             s.Close()
                 .PressKey(VK_ESCAPE)
                 .Inspect([](TForm &box) { EXPECT_EQ(box.ModalResult(), mrNone); })
                 .Click("YesBtn");
         },
         IDYES},
    };
    // The script is queued before the call that plays it. The recorder's last record must then
    // hold the call's text, caption, flags and answer.
    for (const BoxCase &c : cases) {
        c.answer(ModalHook::Next());
        EXPECT_EQ(MessageBoxA(nullptr, "Are you sure?", "Question...", c.type), c.expected)
            << "type " << c.type;
        const win::message_box_recorder::Record box = win::message_box_recorder::Records().back();
        EXPECT_EQ(box.text, "Are you sure?");
        EXPECT_EQ(box.caption, "Question...");
        EXPECT_EQ(box.type, c.type);
        EXPECT_EQ(box.answer, c.expected);
    }
}

// What a message box shows: its buttons' texts left to right and which one is the default.
struct DrawnButtons {
    // Button texts sorted by x, so they read left to right.
    QStringList texts;
    // Text of the button marked as default; it stays empty if none is.
    QString defaultText;
    // Whether the window asks for a close button.
    bool closeBox = false;
};

// findChildren returns the buttons in no guaranteed visual order, so they are sorted by x before
// their texts are collected.
DrawnButtons DrawnButtonsOf(TForm &box)
{
    QWidget *window = detail::Access::Widget(box);
    QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    DrawnButtons drawn;
    for (const QPushButton *button : buttons) {
        drawn.texts << button->text();
        if (button->isDefault()) {
            drawn.defaultText = button->text();
        }
    }
    drawn.closeBox = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    return drawn;
}

// Turns std::string labels into a QStringList so they compare directly with the drawn texts.
QStringList Labels(const std::vector<std::string> &labels)
{
    QStringList texts;
    for (const std::string &label : labels)
        texts << QString::fromStdString(label);
    return texts;
}

// For each button set and each of three default-button flags, the box must draw the labels and the
// default the set describes. Every answer must be reachable, and Escape and the close box must
// work only when the set has a close answer.
TEST_F(DialogsTest, EveryButtonSetIsDrawnWithItsDefaultAndAnswersEachButton)
{
    namespace recorder = win::message_box_recorder;
    for (const msgboxes::ButtonSet &c : msgboxes::kButtonSets) {
        const QStringList texts = Labels(c.labels);
        for (int n = 0; n < 3; ++n) {
            const unsigned type = c.set | msgboxes::kDefaultButtons[n] | MB_ICONQUESTION;
            const QString defaultText = QString::fromStdString(c.defaults[n]);
            SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << type);
            DrawnButtons drawn;
            ModalHook::Next()
                .Inspect([&drawn](TForm &box) { drawn = DrawnButtonsOf(box); })
                .PressKey(VK_RETURN);
            // A set lists its answers in the same order as its labels, so the default label's
            // index picks the answer Enter must give.
            EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question...", type),
                      c.answers[texts.indexOf(defaultText)])
                << "Enter answers the default button";
            EXPECT_EQ(drawn.texts, texts);
            EXPECT_EQ(drawn.defaultText, defaultText);
            // A close box is drawn only for sets that have a close answer.
            EXPECT_EQ(drawn.closeBox, c.closeAnswer != 0);

            for (int answer : c.answers) {
                ModalHook::AnswerMessageBox(answer);
                EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question...", type), answer);
                ASSERT_FALSE(recorder::Records().empty());
                EXPECT_EQ(recorder::Records().back().type, type);
                EXPECT_EQ(recorder::Records().back().answer, answer);
            }

            // Escape comes first. For sets without a close answer, the close box is tried too; the
            // Inspect step then finds the box still open and answers it with the first answer, so
            // the call can return.
            ModalScript &closing = ModalHook::Next().PressKey(VK_ESCAPE);
            if (c.closeAnswer == 0) {
                closing.Close().Inspect([&c](TForm &box) {
                    EXPECT_EQ(box.ModalResult(), mrNone)
                        << "Escape and the close box leave it open";
                    box.SetModalResult(c.answers[0]);
                });
            }
            EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question...", type),
                      c.closeAnswer != 0 ? c.closeAnswer : c.answers[0]);
        }
    }
}

// An icon flag shows the matching art in a component named "Icon"; a box with no icon flag has no
// such component.
TEST_F(DialogsTest, MessageBoxShowsTheIconOfItsType)
{
    const std::pair<unsigned, const char *> cases[] = {
        {MB_OK, nullptr},
        {MB_OK | MB_ICONERROR, art::ErrorIcon},
        {MB_OKCANCEL | MB_ICONQUESTION, art::QuestionIcon},
        {MB_OK | MB_ICONWARNING, art::WarningIcon},
        {MB_OK | MB_ICONINFORMATION, art::InformationIcon},
    };
    for (const auto &[type, expected] : cases) {
        ModalHook::Next()
            .Inspect([expected](TForm &box) {
                auto *icon = dynamic_cast<TImage *>(box.FindComponent("Icon"));
                if (expected == nullptr) {
                    EXPECT_EQ(icon, nullptr);
                } else {
                    ASSERT_NE(icon, nullptr);
                    EXPECT_EQ(icon->Picture(), expected);
                }
            })
            .Click("OkBtn");
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", type), IDOK) << std::hex << type;
    }
}

// Queues the answer with the recorder directly, the path taken when no window presenter is set.
int ConsoleAnswer(unsigned type, int answer)
{
    win::message_box_recorder::QueueAnswer(answer);
    return MessageBoxA(nullptr, "Save the changes?", "DbOutfitter", type);
}

// Answers through the modal hook, which the window presenter plays.
int WindowAnswer(unsigned type, int answer)
{
    ModalHook::AnswerMessageBox(answer);
    return MessageBoxA(nullptr, "Save the changes?", "DbOutfitter", type);
}

// Whichever presenter answers, the recorder must log the same owner, text, caption, flags and
// answer.
TEST_F(DialogsTest, TheRecordIsTheSameForTheConsoleAndTheWindowPresenter)
{
    namespace recorder = win::message_box_recorder;
    const unsigned type = MB_CANCELTRYCONTINUE | MB_ICONWARNING | MB_DEFBUTTON2;
    EXPECT_EQ(WindowAnswer(type, IDCONTINUE), IDCONTINUE);
    // Removing the presenter sends the next call down the console path.
    SetMessageBoxPresenter(nullptr, nullptr);
    EXPECT_EQ(ConsoleAnswer(type, IDCONTINUE), IDCONTINUE);
    // Puts the window presenter back for the tests that follow.
    SetMessageBoxPresenter(&PresentMessageBox, nullptr);

    const auto records = recorder::Records();
    // Exactly two records, one for each call in this test.
    ASSERT_EQ(records.size(), 2u);
    for (const recorder::Record &record : records) {
        EXPECT_EQ(record.owner, nullptr);
        EXPECT_EQ(record.text, "Save the changes?");
        EXPECT_EQ(record.caption, "DbOutfitter");
        EXPECT_EQ(record.type, type);
        EXPECT_EQ(record.answer, IDCONTINUE);
    }
}

// A box that refuses to close without an answer (Yes/No) must still end when its script
// fails or runs out, or the test would wait for a user who is not there.
TEST_F(DialogsTest, ABoxThatCannotBeClosedEndsWhenItsScriptFails)
{
    // A script naming a control that does not exist, and a script with no steps. Each must end the
    // Yes/No box with IDCANCEL and leave one error that contains the given text.
    const std::pair<std::function<void(ModalScript &)>, const char *> cases[] = {
        {[](ModalScript &s) { s.Click("NoSuchBtn"); }, "no control named NoSuchBtn"},
        {[](ModalScript &) {}, "still open after its script"},
    };
    for (const auto &[script, error] : cases) {
        script(ModalHook::Next());
        EXPECT_EQ(MessageBoxA(nullptr, "Abort?", "Question...", MB_YESNO), IDCANCEL) << error;
        // Exactly one error on the second pass shows that taking the errors also clears them.
        const auto errors = ModalHook::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << error;
        EXPECT_NE(errors[0].find(error), std::string::npos) << errors[0];
    }
}

// Shortcuts accept only button IDs; 0, 8 and 42 are refused with invalid_argument. Nothing is left
// queued afterwards: both valid answers were used up and the refused ones were never queued.
TEST_F(DialogsTest, AnswerShortcutsNameTheButtons)
{
    for (int id : {IDYES, IDNO}) {
        ModalHook::AnswerMessageBox(id);
        EXPECT_EQ(MessageBoxA(nullptr, "Abort?", "Question...", MB_YESNO), id);
    }
    for (int id : {0, 8, 42}) {
        EXPECT_THROW(ModalHook::AnswerMessageBox(id), std::invalid_argument) << id;
    }
    EXPECT_EQ(ModalHook::Pending(), 0);
}

TEST_F(DialogsTest, OpenDialogChoosesAFileOrIsCancelled)
{
    const auto file = TempDir() / "target.nsf";
    // Writing one byte makes sure the file exists before the dialog is asked to choose it.
    std::ofstream(file) << "x";
    auto dialog = CreateForm<TSampleDlg>();
    TOpenDialog &open = *dialog->OpenDlg;

    // The queued choice makes Execute return true with that path and the first filter selected.
    ModalHook::ChooseFile(file.string());
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), file.string());
    EXPECT_EQ(open.FilterIndex(), 1);

    // A cancelled Execute returns false and keeps the file name it last had.
    ModalHook::CancelFileDialog();
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), file.string()) << "a cancelled dialog keeps the last choice";
}

// With no choice queued, the dialog is cancelled and the hook records exactly one error naming it.
TEST_F(DialogsTest, OpenDialogNobodyExpectedIsCancelledAndReported)
{
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(ModalHook::TakeErrors(), std::vector<std::string>{"unexpected open-file dialog"});
}

}  // namespace
