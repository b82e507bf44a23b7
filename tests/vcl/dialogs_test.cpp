// The input box, message boxes and the open-file dialog, answered through the modal hook.
#include <fstream>

#include "sample_dialog.h"
#include "vcl_test_support.h"
#include "win/winapi.h"

using namespace vcl;

namespace {

class DialogsTest : public VclTest {};

TEST_F(DialogsTest, InputBoxReturnsTheTypedText)
{
    ModalHook::Next()
        .Inspect([](TForm& box) {
            EXPECT_EQ(box.Caption(), "Enter new server name:");
            auto* prompt = dynamic_cast<TLabel*>(box.FindComponent("PromptLabel"));
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->Caption(), "Server access...");
        })
        .Type("ValueEdit", "Mars\x99/Acme")
        .Click("OkBtn");
    EXPECT_EQ(InputBox("Enter new server name:", "Server access...", ""), "Mars\x99/Acme");
}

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

TEST_F(DialogsTest, InputBoxAnswersEnterAndEscape)
{
    ModalHook::Next().Type("ValueEdit", "typed").PressKey(VK_RETURN);
    EXPECT_EQ(InputBox("c", "p", "d"), "typed");
    ModalHook::Next().Type("ValueEdit", "typed").PressKey(VK_ESCAPE);
    EXPECT_EQ(InputBox("c", "p", "d"), "d");
}

struct BoxCase {
    unsigned type;
    std::function<void(ModalScript&)> answer;
    int expected;
};

TEST_F(DialogsTest, MessageBoxesAnswerThroughTheHook)
{
    const BoxCase cases[] = {
        {MB_OK | MB_ICONERROR, [](ModalScript& s) { s.Click("OkBtn"); }, IDOK},
        {MB_OK, [](ModalScript& s) { s.PressKey(VK_ESCAPE); }, IDOK},
        {MB_OK, [](ModalScript& s) { s.Close(); }, IDOK},
        {MB_OKCANCEL, [](ModalScript& s) { s.Close(); }, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, [](ModalScript& s) { s.Click("NoBtn"); }, IDNO},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND,
         [](ModalScript& s) { s.PressKey(VK_RETURN); }, IDNO},
        {MB_YESNO, [](ModalScript& s) { s.PressKey(VK_RETURN); }, IDYES},
        {MB_YESNO,
         [](ModalScript& s) {
             // No close box and no Escape on a Yes/No question.
             s.Close().PressKey(VK_ESCAPE).Inspect([](TForm& box) {
                 EXPECT_EQ(box.ModalResult(), mrNone);
             }).Click("YesBtn");
         },
         IDYES},
    };
    for (const BoxCase& c : cases) {
        c.answer(ModalHook::Next());
        EXPECT_EQ(MessageBoxA(nullptr, "Are you sure?", "Question...", c.type), c.expected)
            << "type " << c.type;
        const MessageBoxRecord& box = ModalHook::MessageBoxes().back();
        EXPECT_EQ(box.text, "Are you sure?");
        EXPECT_EQ(box.caption, "Question...");
        EXPECT_EQ(box.type, c.type);
        EXPECT_EQ(box.answer, c.expected);
    }
}

TEST_F(DialogsTest, AnswerShortcutsNameTheButtons)
{
    for (int id : {IDYES, IDNO}) {
        ModalHook::AnswerMessageBox(id);
        EXPECT_EQ(MessageBoxA(nullptr, "Abort?", "Question...", MB_YESNO), id);
    }
    EXPECT_THROW(ModalHook::AnswerMessageBox(42), std::invalid_argument);
}

TEST_F(DialogsTest, OpenDialogChoosesAFileOrIsCancelled)
{
    const auto file = TempDir() / "target.nsf";
    std::ofstream(file) << "x";
    auto dialog = CreateForm<TSampleDlg>();
    TOpenDialog& open = *dialog->OpenDlg;

    ModalHook::ChooseFile(file.string());
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), file.string());
    EXPECT_EQ(open.FilterIndex(), 1);

    ModalHook::CancelFileDialog();
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), file.string()) << "a cancelled dialog keeps the last choice";
}

TEST_F(DialogsTest, OpenDialogNobodyExpectedIsCancelledAndReported)
{
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(ModalHook::TakeErrors(), std::vector<std::string>{"unexpected open-file dialog"});
}

}  // namespace
