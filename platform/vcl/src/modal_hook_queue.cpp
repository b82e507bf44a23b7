// The modal hook's state: queued scripts, reported errors and strictness, and the shortcuts
// that queue the usual answers of the standard dialogs.
#include "modal_hook_queue.h"

#include <QGuiApplication>
#include <deque>
#include <stdexcept>
#include <utility>

#include "internal.h"
#include "win/message_box.h"
#include "win/message_box_recorder.h"

namespace vcl {

namespace {

// Scripts leave the queue first in, first out; errors build up until TakeErrors; an unset `strict`
// leaves strictness to the platform.
struct HookState {
    std::deque<ModalScript> queue;
    std::vector<std::string> errors;
    std::optional<bool> strict;
};

HookState &State()
{
    // One state for the whole process, made on first use.
    static HookState state;
    return state;
}

}  // namespace

namespace detail {

std::optional<ModalScript> TakeScript()
{
    auto &queue = State().queue;
    if (queue.empty()) {
        return std::nullopt;
    }
    ModalScript script = std::move(queue.front());
    queue.pop_front();
    return script;
}

void ReportModalError(std::string error) { State().errors.push_back(std::move(error)); }

}  // namespace detail

// Appends an empty script and returns it so steps can be chained onto it; a deque keeps that
// reference valid when more scripts are appended later.
ModalScript &ModalHook::Next() { return State().queue.emplace_back(); }

void ModalHook::AnswerMessageBox(int id)
{
    const win::message_box::Button *button = win::message_box::ButtonAnswering(id);
    if (button == nullptr) {
        throw std::invalid_argument("no message-box button answers " + std::to_string(id));
    }
    // An id no button answers throws before anything is queued.
    Next().Click(detail::MessageBoxButtonName(*button));
}

void ModalHook::AnswerInputBox(const std::string &text)
{
    // Typing and the OK click go into one script, so both run in the same input box.
    Next().Type("ValueEdit", text).Click("OkBtn");
}

void ModalHook::CancelInputBox() { Next().Click("CancelBtn"); }

void ModalHook::ChooseFile(const std::string &path) { Next().ChooseFile(path); }

// A Close step makes RunFileDialogHook reject the file dialog.
void ModalHook::CancelFileDialog() { Next().Close(); }

int ModalHook::Pending() { return static_cast<int>(State().queue.size()); }

// Hands back the errors so far and leaves the list empty.
std::vector<std::string> ModalHook::TakeErrors() { return std::exchange(State().errors, {}); }

// Strictness is kept; only scripts, errors and the recorded message boxes go.
void ModalHook::Reset()
{
    State().queue.clear();
    State().errors.clear();
    win::message_box_recorder::Clear();
}

bool ModalHook::Strict()
{
    // A value set by SetStrict wins over the platform check.
    if (State().strict) {
        return *State().strict;
    }
    // Nobody can click on these platforms: waiting would hang for ever.
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

void ModalHook::SetStrict(bool strict) { State().strict = strict; }

}  // namespace vcl
