// The buttons of each box type, and MessageBoxA through the console presenter and through an
// installed presenter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/message_box.h"
#include "win/message_box_recorder.h"
#include "win/winapi.h"

#include "test_support/message_box_layouts.h"

namespace {

namespace recorder = win::message_box_recorder;

// Removes any installed presenter and clears the recorder both before and after each test, so
// queued answers and records never carry over into the next test.
class WinMessageBox : public testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxPresenter(nullptr, nullptr);
        recorder::Clear();
    }
    void TearDown() override { SetUp(); }
};

struct DefaultCase {
    UINT type;
    int answer;
};

// With no queued answer and no presenter, MessageBoxA prints the box to stderr, which is captured
// here, and returns the default button; DefaultAnswer must agree. MB_DEFBUTTON2 picks the second
// button, so OK/Cancel gives Cancel.
TEST_F(WinMessageBox, UnansweredBoxesGetTheirDefaultButton)
{
    const DefaultCase cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first one is the default
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
    };
    for (const DefaultCase &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << std::hex << c.type;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(recorder::DefaultAnswer(c.type), c.answer);
    }
}

// Queued answers are used in order, one per box. The third box finds the queue empty, so it
// returns its default and prints, which is why stderr is captured around it.
TEST_F(WinMessageBox, RecordsEveryBoxWithItsAnswer)
{
    const UINT question = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND;
    recorder::QueueAnswer(IDYES);
    recorder::QueueAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Abort?", "Question...", question), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Question...", question), IDNO);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        MessageBoxA(nullptr, "Current ACL level is too low.", "Error...", MB_OK | MB_ICONERROR),
        IDOK);
    testing::internal::GetCapturedStderr();

    const auto records = recorder::Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "Abort?");
    EXPECT_EQ(records[0].caption, "Question...");
    EXPECT_EQ(records[0].type, question);
    EXPECT_EQ(records[0].answer, IDYES);
    EXPECT_EQ(records[1].answer, IDNO);
    EXPECT_EQ(records[2].caption, "Error...");
    EXPECT_EQ(records[2].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(records[2].answer, IDOK);
}

// The console print must contain the caption, the ANSI text in its UTF-8 form, and the button list
// followed by the chosen default.
TEST_F(WinMessageBox, UnansweredBoxIsPrintedForTheConsole)
{
    testing::internal::CaptureStderr();
    MessageBoxA(nullptr,
                "Gr\xFC\xDF"
                "e",
                "Critical error...", MB_YESNO | MB_DEFBUTTON2);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Critical error..."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Gr\xC3\xBC\xC3\x9F"
                           "e"),
              std::string::npos)
        << "ANSI text shown as UTF-8: " << printed;
    EXPECT_NE(printed.find("(Yes, No) -> No"), std::string::npos) << printed;

    testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "Server not responding", "Retry?", MB_CANCELTRYCONTINUE | MB_DEFBUTTON2);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("(Cancel, Try Again, Continue) -> Try Again"),
        std::string::npos);

    recorder::QueueAnswer(IDYES);
    testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "quiet", "answered", MB_YESNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a queued answer prints nothing";
}

// Two answers are queued but only one is used. After Clear the second is gone, so the next YES/NO
// box returns its default, IDYES, and prints.
TEST_F(WinMessageBox, ClearForgetsRecordsAndQueuedAnswers)
{
    recorder::QueueAnswer(IDNO);
    recorder::QueueAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDNO);
    recorder::Clear();
    EXPECT_TRUE(recorder::Records().empty());
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDYES);
    testing::internal::GetCapturedStderr();
}

// Null text and caption must be recorded as an empty text and the caption "Error".
TEST_F(WinMessageBox, NullTextsAreEmptyTextAndTheErrorCaption)
{
    recorder::QueueAnswer(IDOK);
    MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
    ASSERT_EQ(recorder::Records().size(), 1u);
    EXPECT_EQ(recorder::Records()[0].text, "");
    EXPECT_EQ(recorder::Records()[0].caption, "Error");
}

// An unknown button set returns 0 with ERROR_INVALID_PARAMETER, and nothing is recorded.
TEST_F(WinMessageBox, UnknownButtonSetFails)
{
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", 0x7), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_TRUE(recorder::Records().empty());
}

// For each button set in the shared table and each of the three default-button flags, LayoutOf
// must give the labels and ids in order, the default label and the close answer. MB_ICONWARNING is
// added to show that icon bits leave the layout alone. An unknown set and the whole MB_TYPEMASK
// give no layout.
TEST_F(WinMessageBox, EveryButtonSetHasItsButtonsDefaultAndCloseAnswer)
{
    for (const msgboxes::ButtonSet &c : msgboxes::kButtonSets) {
        for (int n = 0; n < 3; ++n) {
            const UINT type = c.set | msgboxes::kDefaultButtons[n] | MB_ICONWARNING;
            const auto layout = win::message_box::LayoutOf(type);
            ASSERT_TRUE(layout) << std::hex << type;
            std::vector<std::string> labels;
            std::vector<int> ids;
            for (const auto &button : layout->buttons) {
                labels.push_back(button.label);
                ids.push_back(button.id);
            }
            EXPECT_EQ(labels, c.labels) << std::hex << type;
            EXPECT_EQ(ids, c.answers) << std::hex << type;
            EXPECT_EQ(layout->buttons[layout->defaultIndex].label, c.defaults[n])
                << std::hex << type;
            EXPECT_EQ(layout->closeAnswer, c.closeAnswer) << std::hex << type;
        }
    }
    EXPECT_FALSE(win::message_box::LayoutOf(0x7));
    EXPECT_FALSE(win::message_box::LayoutOf(MB_TYPEMASK));
}

// Each answer id maps to exactly one button carrying that id and name. The values 0 and 8 map to
// no button.
TEST_F(WinMessageBox, EveryAnswerNamesOneButton)
{
    const std::pair<int, const char *> answers[] = {
        {IDOK, "Ok"},       {IDCANCEL, "Cancel"},     {IDABORT, "Abort"},
        {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"},     {IDYES, "Yes"},
        {IDNO, "No"},       {IDTRYAGAIN, "TryAgain"}, {IDCONTINUE, "Continue"},
    };
    for (const auto &[id, name] : answers) {
        const win::message_box::Button *button = win::message_box::ButtonAnswering(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_STREQ(button->name, name);
        EXPECT_EQ(button->id, id);
    }
    EXPECT_EQ(win::message_box::ButtonAnswering(0), nullptr);
    EXPECT_EQ(win::message_box::ButtonAnswering(8), nullptr);
}

struct SeenBox {
    void *context = nullptr;
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};

// Stores the call's arguments in the SeenBox that context points to and always answers IDCANCEL.
// text and caption must be non-null here, because they construct std::string.
int RememberingPresenter(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    auto *seen = static_cast<SeenBox *>(context);
    *seen = {context, owner, text, caption, type};
    return IDCANCEL;
}

// An installed presenter gets the owner, texts, type and context as passed, and its answer is both
// returned and recorded. After the reset with nullptr, the recorder's queue answers again and the
// records continue from index 1.
TEST_F(WinMessageBox, InstalledPresenterShowsTheBoxesUntilReset)
{
    SeenBox seen;
    SetMessageBoxPresenter(RememberingPresenter, &seen);
    HWND owner = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(seen.context, &seen);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.text, "text");
    EXPECT_EQ(seen.caption, "caption");
    EXPECT_EQ(seen.type, MB_OKCANCEL | MB_ICONQUESTION);
    ASSERT_EQ(recorder::Records().size(), 1u) << "the box is recorded whoever presents it";
    const recorder::Record presented = recorder::Records()[0];
    EXPECT_EQ(presented.owner, owner);
    EXPECT_EQ(presented.text, "text");
    EXPECT_EQ(presented.caption, "caption");
    EXPECT_EQ(presented.type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(presented.answer, IDCANCEL);

    SetMessageBoxPresenter(nullptr, nullptr);
    recorder::QueueAnswer(IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "again", "caption", MB_OKCANCEL), IDOK);
    ASSERT_EQ(recorder::Records().size(), 2u);
    EXPECT_EQ(recorder::Records()[1].answer, IDOK);
}

}  // namespace
