#include "win/message_box_recorder.h"

#include <cstdio>
#include <deque>
#include <string>

#include "message_box_buttons.h"
#include "message_box_presenter.h"
#include "win/text_codecs.h"

namespace win {
namespace {

struct RecorderState {
    std::deque<int> answers;
    std::vector<message_box_recorder::Record> records;
};

RecorderState &State() {
    static RecorderState state;
    return state;
}

// The console speaks UTF-8; box texts are ANSI.
void PrintToConsole(LPCSTR text, LPCSTR caption, UINT type, const message_box::Button &answer) {
    std::string buttons;
    for (const auto &button : message_box::ButtonsOf(type).value_or(std::span<const message_box::Button>{})) {
        if (!buttons.empty()) buttons += ", ";
        buttons += button.name;
    }
    std::fprintf(stderr, "[%s] %s\n  (%s) -> %s\n", text::AnsiToUtf8(caption).c_str(),
                 text::AnsiToUtf8(text).c_str(), buttons.c_str(), answer.name);
}

}  // namespace

int RecordingPresenter(void *, HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    RecorderState &state = State();
    int answer;
    if (!state.answers.empty()) {
        answer = state.answers.front();
        state.answers.pop_front();
    } else {
        const message_box::Button &button = message_box::DefaultButton(type);
        PrintToConsole(text, caption, type, button);
        answer = button.id;
    }
    state.records.push_back({owner, text, caption, type, answer});
    return answer;
}

namespace message_box_recorder {

void QueueAnswer(int answer) { State().answers.push_back(answer); }

std::vector<Record> Records() { return State().records; }

void Clear() { State() = RecorderState{}; }

int DefaultAnswer(UINT type) { return message_box::DefaultButton(type).id; }

}  // namespace message_box_recorder
}  // namespace win
