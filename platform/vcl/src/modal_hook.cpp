/*
 * Lets tests answer modal dialogs with scripts: ModalHook::Next queues a ModalScript, each
 * ModalHookRun and each file-dialog hook takes the front script when its dialog opens, and the
 * script's actions are performed against controls found by name on the form. Queued scripts,
 * collected errors, recorded message boxes, the strict setting and the screenshot counter all live
 * in one static HookState, of which Reset clears the first three. A failing step throws; Continue
 * turns that into an error entry and an mrCancel result, so tests read failures through
 * TakeErrors. In strict mode a dialog with no script, or still open after its script, is recorded
 * as an error and closed.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <deque>
#include <optional>
#include <stdexcept>

#include "internal.h"
#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "win/winapi.h"

namespace vcl {

// One scripted step; each kind sets only the fields it uses (index holds a line, row or key code,
// text holds typed text or a file path), and the rest keep their defaults.
struct ModalScript::Action {
    // The order here must match the names array in Describe.
    enum Kind { Tick, Select, SelectNode, Type, Click, DblClick, MouseMove, MouseMoveToNode,
                PressKey, Inspect, Close, ChooseFile };
    Kind kind;
    std::string control;
    int index = 0;
    bool flag = false;
    std::string text;
    std::vector<std::string> path;
    int x = 0;
    int y = 0;
    std::function<void(TForm&)> step;

    // Gives text such as "Click OkBtn" for error messages; a step without a control shows its kind
    // alone.
    std::string Describe() const
    {
        // Indexed by kind, so these names must follow the enum's order.
        static const char* const names[] = {"Tick", "Select", "SelectNode", "Type", "Click",
                                            "DblClick", "MouseMove", "MouseMoveToNode",
                                            "PressKey", "Inspect",
                                            "Close", "ChooseFile"};
        std::string result = names[kind];
        if (!control.empty()) {
            result += " " + control;
        }
        return result;
    }
};

ModalScript::ModalScript() = default;
ModalScript::~ModalScript() = default;
ModalScript::ModalScript(ModalScript&&) noexcept = default;
ModalScript& ModalScript::operator=(ModalScript&&) noexcept = default;

// Each builder appends one action and returns *this, so steps chain: Next().Type(...).Click(...).
ModalScript& ModalScript::Tick(const std::string& control, int line, bool checked)
{
    // The aggregate's order is kind, control, index, flag, text, path, x, y, step.
    actions_.push_back(Action{Action::Tick, control, line, checked, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::Select(const std::string& control, int index)
{
    actions_.push_back(Action{Action::Select, control, index, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::SelectNode(const std::string& control,
                                     const std::vector<std::string>& path)
{
    actions_.push_back(Action{Action::SelectNode, control, 0, false, {}, path, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::Type(const std::string& control, const std::string& text)
{
    actions_.push_back(Action{Action::Type, control, 0, false, text, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::Click(const std::string& control)
{
    actions_.push_back(Action{Action::Click, control, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::DblClick(const std::string& control)
{
    actions_.push_back(Action{Action::DblClick, control, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::MouseMove(const std::string& control, int x, int y)
{
    actions_.push_back(Action{Action::MouseMove, control, 0, false, {}, {}, x, y, {}});
    return *this;
}

ModalScript& ModalScript::MouseMoveToNode(const std::string& control,
                                          const std::vector<std::string>& path)
{
    actions_.push_back(Action{Action::MouseMoveToNode, control, 0, false, {}, path, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::PressKey(int key)
{
    // The key code is kept in index; QtKey maps it when the step runs.
    actions_.push_back(Action{Action::PressKey, {}, key, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::Inspect(std::function<void(TForm&)> step)
{
    actions_.push_back(Action{Action::Inspect, {}, 0, false, {}, {}, 0, 0, std::move(step)});
    return *this;
}

ModalScript& ModalScript::Close()
{
    actions_.push_back(Action{Action::Close, {}, 0, false, {}, {}, 0, 0, {}});
    return *this;
}

ModalScript& ModalScript::ChooseFile(const std::string& path)
{
    // The file path is kept in text.
    actions_.push_back(Action{Action::ChooseFile, {}, 0, false, path, {}, 0, 0, {}});
    return *this;
}

namespace {

struct HookState {
    std::deque<ModalScript> queue;
    std::vector<std::string> errors;
    std::vector<MessageBoxRecord> boxes;
    // Empty until SetStrict; Strict() then decides by the platform.
    std::optional<bool> strict;
    int screenshots = 0;
};

HookState& State()
{
    // Created on first use and kept for the whole process.
    static HookState state;
    return state;
}

std::optional<ModalScript> TakeScript()
{
    auto& queue = State().queue;
    if (queue.empty()) {
        return std::nullopt;
    }
    // First in, first out: scripts answer dialogs in the order they open.
    ModalScript script = std::move(queue.front());
    queue.pop_front();
    return script;
}

std::string WindowName(const std::string& name, const QString& caption)
{
    // A form without a Name is identified by its quoted caption.
    return name.empty() ? "\"" + detail::FromQt(caption) + "\"" : name;
}

void WriteScreenshot(QWidget& window, const std::string& name)
{
    // Without the environment variable, or with it empty, no screenshot is written.
    const char* folder = std::getenv("OUTFITTER_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    QString file = QString::fromStdString(name);
    // Every character that is not a letter or digit becomes '_', so "Open File" becomes
    // "Open_File".
    for (QChar& c : file) {
        if (!c.isLetterOrNumber()) {
            c = QLatin1Char('_');
        }
    }
    // The counter rises before use, so the first picture is "001-Name.png".
    const QString path = QDir(QString::fromLocal8Bit(folder))
                             .filePath(QStringLiteral("%1-%2.png")
                                           .arg(++State().screenshots, 3, 10, QLatin1Char('0'))
                                           .arg(file));
    // The folder is created if needed before the grab is saved.
    QDir().mkpath(QString::fromLocal8Bit(folder));
    // A failed save is reported as an error, not thrown.
    if (!window.grab().save(path, "PNG")) {
        State().errors.push_back("could not write the screenshot " + path.toStdString());
    }
}

// A failed step of a script: says what went wrong, for the test to report.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A missing name and a control of the wrong type get separate messages.
template <class T>
T& Find(TForm& form, const std::string& name)
{
    TComponent* component = form.FindComponent(name);
    if (component == nullptr) {
        throw ScriptError("no control named " + name);
    }
    T* control = dynamic_cast<T*>(component);
    if (control == nullptr) {
        throw ScriptError(name + " is not a control of the kind this action needs");
    }
    return *control;
}

// A disabled or hidden control is refused, as a user could not reach it.
void RequireEnabled(const TControl& control)
{
    const QWidget* widget = detail::Access::Widget(control);
    if (!widget->isEnabled()) {
        throw ScriptError(control.Name() + " is disabled");
    }
    if (!widget->isVisible()) {
        throw ScriptError(control.Name() + " is not visible");
    }
}

// The path names one label per level, from the top-level nodes down; the first sibling with a
// matching label is taken.
TTreeNode* FindNode(TTreeView& tree, const std::vector<std::string>& path)
{
    if (path.empty()) {
        throw ScriptError("empty node path");
    }
    std::vector<TTreeNode*> level;
    for (TTreeNode* node = tree.Items().GetFirstNode(); node != nullptr;
         node = node->GetNextSibling()) {
        level.push_back(node);
    }
    TTreeNode* found = nullptr;
    for (const std::string& label : path) {
        found = nullptr;
        for (TTreeNode* node : level) {
            if (node->Text() == label) {
                found = node;
                break;
            }
        }
        if (found == nullptr) {
            throw ScriptError("no tree node labelled \"" + label + "\"");
        }
        // The found node's children become the next level to search.
        level.clear();
        for (int i = 0; i < found->Count(); ++i) {
            level.push_back(found->Item(i));
        }
    }
    return found;
}

// Sends a synchronous move with no buttons held; at is in the coordinates of the control's mouse
// target.
void MoveMouse(TControl& control, QPoint at)
{
    QWidget* target = detail::Access::MouseTarget(control);
    const QPointF local(at);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// Only Return, Escape and Space are mapped; any other code fails the step.
Qt::Key QtKey(int key)
{
    switch (key) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    default: throw ScriptError("unsupported key " + std::to_string(key));
    }
}

void Perform(TForm& form, const ModalScript::Action& action)
{
    using Action = ModalScript::Action;
    switch (action.kind) {
    case Action::Tick: {
        auto& control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // A check list is ticked through TickAsUser, so OnClickCheck fires as for a user.
        if (auto* list = dynamic_cast<TCheckListBox*>(&control)) {
            detail::Access::TickAsUser(*list, action.index, action.flag);
        } else if (auto* box = dynamic_cast<TCheckBox*>(&control)) {
            box->SetChecked(action.flag);
        } else {
            throw ScriptError(action.control + " cannot be ticked");
        }
        break;
    }
    case Action::Select: {
        auto& control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // A TCheckListBox is also a TListBox, so Select on it selects a line rather than ticking
        // it.
        if (auto* list = dynamic_cast<TListBox*>(&control)) {
            detail::Access::SelectAsUser(*list, action.index);
        } else if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
            detail::Access::SelectAsUser(*combo, action.index);
        } else if (auto* grid = dynamic_cast<TStringGrid*>(&control)) {
            // index is a public row; SelectRowAsUser throws for the fixed row.
            detail::Access::SelectRowAsUser(*grid, action.index);
        } else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
            radio->SetChecked(true);
        } else {
            throw ScriptError(action.control + " has nothing to select");
        }
        break;
    }
    case Action::SelectNode: {
        auto& tree = Find<TTreeView>(form, action.control);
        RequireEnabled(tree);
        tree.SetSelected(FindNode(tree, action.path));
        break;
    }
    case Action::Type: {
        auto& control = Find<TWinControl>(form, action.control);
        RequireEnabled(control);
        // The control takes the focus first, as a user would click into it before typing.
        control.SetFocus();
        if (auto* edit = dynamic_cast<TEdit*>(&control)) {
            if (edit->ReadOnly()) throw ScriptError(action.control + " is read-only");
            edit->SetText(action.text);
        } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
            if (memo->ReadOnly()) throw ScriptError(action.control + " is read-only");
            memo->SetText(action.text);
        } else {
            throw ScriptError(action.control + " takes no typing");
        }
        break;
    }
    case Action::Click: {
        auto& control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // Buttons go through QAbstractButton::click so Qt emits clicked; other controls get
        // TControl::Click.
        if (auto* button = qobject_cast<QAbstractButton*>(detail::Access::Widget(control))) {
            button->click();
        } else {
            control.Click();
        }
        break;
    }
    case Action::DblClick: {
        auto& control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        control.DblClick();
        break;
    }
    case Action::MouseMove: {
        auto& control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        MoveMouse(control, QPoint(action.x, action.y));
        break;
    }
    case Action::MouseMoveToNode: {
        auto& tree = Find<TTreeView>(form, action.control);
        RequireEnabled(tree);
        const TTreeNode* node = FindNode(tree, action.path);
        const TRect rect = node->DisplayRect();
        // An empty display rectangle is taken to mean the node is not on screen.
        if (rect.Height() <= 0) {
            throw ScriptError("the node is not shown");
        }
        // Just inside the label: past the icon when the node has one.
        const int iconWidth = node->ImageIndex() >= 0 && tree.Images() != nullptr
                                  ? tree.Images()->Width() + 3
                                  : 0;
        // With 16-pixel images and an icon, the point is Left + 25, at the rectangle's vertical
        // middle.
        MoveMouse(tree, QPoint(rect.Left + iconWidth + 6, (rect.Top + rect.Bottom) / 2));
        break;
    }
    case Action::PressKey: {
        QWidget* window = detail::Access::Widget(form);
        // The key goes to the focused widget, or to the window when nothing has focus.
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        const Qt::Key key = QtKey(action.index);
        // Press and release are both sent synchronously, as one keystroke.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        break;
    }
    case Action::Inspect:
        action.step(form);
        break;
    case Action::Close:
        // Closes the form's window widget instead of setting a modal result.
        detail::Access::Widget(form)->close();
        break;
    case Action::ChooseFile:
        // This kind only works in RunFileDialogHook.
        throw ScriptError("ChooseFile is for the open-file dialog");
    }
}

}  // namespace

namespace detail {

ModalHookRun::ModalHookRun(TForm& form)
    : form_(form), window_(WindowName(form.Name(), Access::Widget(form)->windowTitle()))
{
    // The script is taken when the form opens, so scripts pair with dialogs in opening order.
    script_ = TakeScript();
}

ModalHookRun::~ModalHookRun()
{
    // Only the first step never reached is reported.
    if (script_ && next_ < script_->Actions().size()) {
        State().errors.push_back(window_ + " closed before its step " +
                                 script_->Actions()[next_].Describe());
    }
}

void ModalHookRun::Continue()
{
    // running_ stops re-entry while a step's ProcessMessages is active; finished_ stops any work
    // after the script ends or fails.
    if (running_ || finished_) {
        return;
    }
    running_ = true;
    // The screenshot is taken once, before the first step.
    if (next_ == 0) {
        WriteScreenshot(*Access::Widget(form_), form_.Name().empty() ? form_.Caption() : form_.Name());
    }
    // Without a script the dialog is cancelled only in strict mode; otherwise it waits for a
    // person.
    if (!script_) {
        finished_ = true;
        if (ModalHook::Strict()) {
            State().errors.push_back("unexpected modal dialog " + window_);
            form_.SetModalResult(mrCancel);
        }
        running_ = false;
        return;
    }
    const auto& actions = script_->Actions();
    // Stops as soon as a step sets a modal result; if OnCloseQuery keeps the form open, the next
    // call resumes at next_.
    while (next_ < actions.size() && form_.ModalResult() == mrNone) {
        // next_ advances before the step runs, so a failing step is not retried and the destructor
        // does not report it again.
        const auto& action = actions[next_++];
        try {
            Perform(form_, action);
        } catch (const std::exception& e) {
            State().errors.push_back(window_ + ": " + action.Describe() + ": " + e.what());
            finished_ = true;
            // Skips the remaining steps, so the destructor adds no second error.
            next_ = actions.size();
            form_.SetModalResult(mrCancel);
            break;
        }
        // Lets events from the step take effect before the next step runs.
        Application->ProcessMessages();
    }
    if (next_ == actions.size() && !finished_) {
        finished_ = true;
        // Only a form still open after its last step is an error, and only in strict mode.
        if (ModalHook::Strict() && form_.ModalResult() == mrNone) {
            State().errors.push_back(window_ + " still open after its script");
            form_.SetModalResult(mrCancel);
        }
    }
    running_ = false;
}

void RunFileDialogHook(QFileDialog& dialog)
{
    // The screenshot is taken before the script is taken, even when none is queued.
    WriteScreenshot(dialog, "OpenDialog");
    std::optional<ModalScript> script = TakeScript();
    if (!script) {
        if (ModalHook::Strict()) {
            State().errors.push_back("unexpected open-file dialog");
            dialog.reject();
        }
        return;
    }
    for (const auto& action : script->Actions()) {
        // A step after one that closed the dialog is reported as never reached, e.g. a Close
        // followed by a ChooseFile.
        if (!dialog.isVisible()) {
            State().errors.push_back("open-file dialog closed before its step " + action.Describe());
            return;
        }
        if (action.kind == ModalScript::Action::ChooseFile) {
            dialog.selectFile(ToQt(action.text));
            // QFileDialog hides accept(); the dialog's public one is the same slot.
            static_cast<QDialog&>(dialog).accept();
            // When accept leaves the dialog not Accepted, the file was refused; that is recorded
            // and the dialog rejected.
            if (dialog.result() != QDialog::Accepted) {
                State().errors.push_back("the open-file dialog refused " + action.text);
                dialog.reject();
            }
        } else if (action.kind == ModalScript::Action::Close) {
            // Closing does not end the loop; any later step then fails the visibility check.
            dialog.reject();
        } else {
            // Any other step ends the dialog at once.
            State().errors.push_back("the open-file dialog cannot do " + action.Describe());
            dialog.reject();
            return;
        }
    }
    // Only strict mode closes a dialog left open after its script.
    if (ModalHook::Strict() && dialog.isVisible()) {
        State().errors.push_back("open-file dialog still open after its script");
        dialog.reject();
    }
}

void RecordMessageBox(const MessageBoxRecord& record)
{
    State().boxes.push_back(record);
}

}  // namespace detail

ModalScript& ModalHook::Next()
{
    // The returned reference stays usable while the script is queued, because adding at a deque's
    // end keeps references to its elements.
    return State().queue.emplace_back();
}

// Maps a result id to the button Name ShowMessageBox gives; 3, 4 and 5 are the abort, retry and
// ignore results.
void ModalHook::AnswerMessageBox(int id)
{
    const char* button = nullptr;
    switch (id) {
    case IDOK: button = "OkBtn"; break;
    case IDCANCEL: button = "CancelBtn"; break;
    case 3: button = "AbortBtn"; break;
    case 4: button = "RetryBtn"; break;
    case 5: button = "IgnoreBtn"; break;
    case IDYES: button = "YesBtn"; break;
    case IDNO: button = "NoBtn"; break;
    // An unknown id throws when the answer is queued, not when a box opens.
    default: throw std::invalid_argument("no message-box button answers " + std::to_string(id));
    }
    Next().Click(button);
}

void ModalHook::AnswerInputBox(const std::string& text)
{
    // The input box is expected to have a ValueEdit edit and an OkBtn button.
    Next().Type("ValueEdit", text).Click("OkBtn");
}

void ModalHook::CancelInputBox()
{
    Next().Click("CancelBtn");
}

void ModalHook::ChooseFile(const std::string& path)
{
    Next().ChooseFile(path);
}

void ModalHook::CancelFileDialog()
{
    Next().Close();
}

int ModalHook::Pending()
{
    return static_cast<int>(State().queue.size());
}

std::vector<std::string> ModalHook::TakeErrors()
{
    // Moves the errors out and leaves the list empty, so each call returns only errors added
    // since.
    return std::exchange(State().errors, {});
}

const std::vector<MessageBoxRecord>& ModalHook::MessageBoxes()
{
    return State().boxes;
}

void ModalHook::Reset()
{
    // The strict setting and the screenshot counter survive a reset.
    State().queue.clear();
    State().errors.clear();
    State().boxes.clear();
}

bool ModalHook::Strict()
{
    // An explicit SetStrict wins over the platform check.
    if (State().strict) {
        return *State().strict;
    }
    // Nobody can click on these platforms: waiting would hang for ever.
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

void ModalHook::SetStrict(bool strict)
{
    State().strict = strict;
}

}  // namespace vcl
