// The console presenter: answers each box with the next queued answer, or with its default
// button after printing it to stderr, so that a console program still shows it.
#include <cstdio>
#include <deque>
#include <string>

#include "message_box_parts.h"
#include "win/message_box.h"
#include "win/text_codecs.h"

namespace win::message_box {
namespace {

std::deque<int> &QueuedAnswers()
{
    static std::deque<int> answers;
    return answers;
}

// "&Try Again" reads "Try Again" where no key can be underlined.
std::string WithoutAccessKey(const char *label)
{
    std::string plain;
    for (; *label != '\0'; ++label) {
        if (*label != '&') plain += *label;
    }
    return plain;
}

// The console speaks UTF-8; box texts are ANSI.
void PrintToConsole(LPCSTR text, LPCSTR caption, const Layout &layout)
{
    std::string buttons;
    for (const Button &button : layout.buttons) {
        if (!buttons.empty()) buttons += ", ";
        buttons += WithoutAccessKey(button.label);
    }
    std::fprintf(stderr, "[%s] %s\n  (%s) -> %s\n", text::AnsiToUtf8(caption).c_str(),
                 text::AnsiToUtf8(text).c_str(), buttons.c_str(),
                 WithoutAccessKey(layout.buttons[layout.defaultIndex].label).c_str());
}

}  // namespace

int ConsolePresenter(void *, HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    std::deque<int> &answers = QueuedAnswers();
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // MessageBoxA lets only known button sets through.
    const Layout layout = *LayoutOf(type);
    PrintToConsole(text, caption, layout);
    return layout.buttons[layout.defaultIndex].id;
}

void ForgetQueuedAnswers() { QueuedAnswers().clear(); }

}  // namespace win::message_box

namespace win::message_box_recorder {

void QueueAnswer(int answer) { message_box::QueuedAnswers().push_back(answer); }

int DefaultAnswer(UINT type)
{
    const std::optional<message_box::Layout> layout = message_box::LayoutOf(type);
    return layout ? layout->buttons[layout->defaultIndex].id : 0;
}

}  // namespace win::message_box_recorder
