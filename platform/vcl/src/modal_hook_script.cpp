// Building modal scripts: each call appends one step.
#include "modal_hook_action.h"

namespace vcl {

// Looks up the kind's name in a table indexed by the kind, so the table must follow the order of
// the kinds; a step with a control adds it after a space. A Click on "Ok" reads "Click Ok", while
// a PressKey, Inspect, Close or ChooseFile step, having no control, reads as its kind alone.
std::string ModalScript::Action::Describe() const
{
    static const char *const names[] = {"Tick",     "Select",   "SelectNode", "Type",
                                        "Click",    "DblClick", "MouseMove",  "MouseMoveToNode",
                                        "PressKey", "Inspect",  "Close",      "ChooseFile"};
    std::string result = names[kind];
    if (!control.empty()) {
        result += " " + control;
    }
    return result;
}

ModalScript::ModalScript() = default;
ModalScript::~ModalScript() = default;
ModalScript::ModalScript(ModalScript &&) noexcept = default;
ModalScript &ModalScript::operator=(ModalScript &&) noexcept = default;

ModalScript &ModalScript::Tick(const std::string &control, int line, bool checked)
{
    // The fields follow Action's order: kind, control, a number, checked, text, node path, x, y
    // and the inspect step. Each builder fills only the fields its kind uses and leaves the rest
    // empty or zero; returning *this lets steps be chained in one expression.
    actions_.push_back(Action{Action::Tick, control, line, checked, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::Select(const std::string &control, int index)
{
    actions_.push_back(Action{Action::Select, control, index, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::SelectNode(const std::string &control,
                                     const std::vector<std::string> &path)
{
    actions_.push_back(Action{Action::SelectNode, control, 0, false, {}, path, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::Type(const std::string &control, const std::string &text)
{
    actions_.push_back(Action{Action::Type, control, 0, false, text, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::Click(const std::string &control)
{
    actions_.push_back(Action{Action::Click, control, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::DblClick(const std::string &control)
{
    actions_.push_back(Action{Action::DblClick, control, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::MouseMove(const std::string &control, int x, int y)
{
    actions_.push_back(Action{Action::MouseMove, control, 0, false, {}, {}, x, y, {}});
    return *this;
}

ModalScript &ModalScript::MouseMoveToNode(const std::string &control,
                                          const std::vector<std::string> &path)
{
    actions_.push_back(Action{Action::MouseMoveToNode, control, 0, false, {}, path, 0, 0, {}});
    return *this;
}

// The key code goes into the same number field that holds Tick's line and Select's index; the step
// has no control.
ModalScript &ModalScript::PressKey(int key)
{
    actions_.push_back(Action{Action::PressKey, {}, key, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::Inspect(std::function<void(TForm &)> step)
{
    // The step is moved into the action, so the script holds the only copy of the callable.
    actions_.push_back(Action{Action::Inspect, {}, 0, false, {}, {}, 0, 0, std::move(step)});
    return *this;
}

ModalScript &ModalScript::Close()
{
    actions_.push_back(Action{Action::Close, {}, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript &ModalScript::ChooseFile(const std::string &path)
{
    // The path shares the text field with Type, and the step names no control.
    actions_.push_back(Action{Action::ChooseFile, {}, 0, false, path, {}, 0, 0, {}});
    return *this;
}

}  // namespace vcl
