// Performing one script step on the open form, as a user would.
#include "modal_hook_actions.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "internal.h"
#include "modal_hook_lookup.h"
#include "vcl/extctrls.h"

namespace vcl::detail {
namespace {

// Sends one buttonless MouseMove event to the widget that takes the control's mouse input; `at` is
// in that widget's coordinates and the global position is mapped from the same point. sendEvent
// delivers it at once, so its handlers have run when this returns.
void MoveMouse(TControl &control, QPoint at)
{
    QWidget *target = Access::MouseTarget(control);
    const QPointF local(at);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// Only these three key codes can be pressed; any other code makes the step fail with its number.
Qt::Key QtKey(int key)
{
    switch (key) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    default: throw ScriptError("unsupported key " + std::to_string(key));
    }
}

}  // namespace

// Each step finds the control by its Name (Find throws on an unknown name or a control of the
// wrong kind), checks with RequireEnabled that it is enabled and visible, and only then acts;
// PressKey, Inspect, Close and ChooseFile name no control and skip both checks.
void Perform(TForm &form, const ModalScript::Action &action)
{
    using Action = ModalScript::Action;
    switch (action.kind) {
    case Action::Tick: {
        auto &control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // A check list ticks the item at `index` to `flag`; a check box takes only `flag`.
        if (auto *list = dynamic_cast<TCheckListBox *>(&control)) {
            Access::TickAsUser(*list, action.index, action.flag);
        } else if (auto *box = dynamic_cast<TCheckBox *>(&control)) {
            box->SetChecked(action.flag);
        } else {
            throw ScriptError(action.control + " cannot be ticked");
        }
        break;
    }
    case Action::Select: {
        auto &control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // `index` picks the list item, combo item or grid row; a radio button ignores it and is
        // checked.
        if (auto *list = dynamic_cast<TListBox *>(&control)) {
            Access::SelectAsUser(*list, action.index);
        } else if (auto *combo = dynamic_cast<TComboBox *>(&control)) {
            Access::SelectAsUser(*combo, action.index);
        } else if (auto *grid = dynamic_cast<TStringGrid *>(&control)) {
            Access::SelectRowAsUser(*grid, action.index);
        } else if (auto *radio = dynamic_cast<TRadioButton *>(&control)) {
            radio->SetChecked(true);
        } else {
            throw ScriptError(action.control + " has nothing to select");
        }
        break;
    }
    case Action::SelectNode: {
        auto &tree = Find<TTreeView>(form, action.control);
        RequireEnabled(tree);
        tree.SetSelected(FindNode(tree, action.path));
        break;
    }
    case Action::Type: {
        auto &control = Find<TWinControl>(form, action.control);
        RequireEnabled(control);
        // Focus comes before the text, as when a user clicks into the field first; read-only is
        // tested only after the focus has moved.
        control.SetFocus();
        if (auto *edit = dynamic_cast<TEdit *>(&control)) {
            if (edit->ReadOnly()) throw ScriptError(action.control + " is read-only");
            edit->SetText(action.text);
        } else if (auto *memo = dynamic_cast<TMemo *>(&control)) {
            if (memo->ReadOnly()) throw ScriptError(action.control + " is read-only");
            memo->SetText(action.text);
        } else {
            throw ScriptError(action.control + " takes no typing");
        }
        break;
    }
    case Action::Click: {
        auto &control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        // A button widget gets QAbstractButton::click, which fires its pressed, released and
        // clicked signals; any other control has its Click called directly.
        if (auto *button = qobject_cast<QAbstractButton *>(Access::Widget(control))) {
            button->click();
        } else {
            control.Click();
        }
        break;
    }
    case Action::DblClick: {
        auto &control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        control.DblClick();
        break;
    }
    case Action::MouseMove: {
        auto &control = Find<TControl>(form, action.control);
        RequireEnabled(control);
        MoveMouse(control, QPoint(action.x, action.y));
        break;
    }
    case Action::MouseMoveToNode: {
        auto &tree = Find<TTreeView>(form, action.control);
        RequireEnabled(tree);
        // FindNode throws when a label is missing, so `node` is never null here.
        const TTreeNode *node = FindNode(tree, action.path);
        const TRect rect = node->DisplayRect();
        // A display rectangle with no height is treated as a node that is not shown, so the
        // pointer is never sent to it.
        if (rect.Height() <= 0) {
            throw ScriptError("the node is not shown");
        }
        // Just inside the label: past the icon when the node has one.
        const int iconWidth =
            node->ImageIndex() >= 0 && tree.Images() != nullptr ? tree.Images()->Width() + 3 : 0;
        // Example: Left 20 with 16-pixel images gives iconWidth 19 and x 45; Top 40 and Bottom 58
        // give y 49.
        MoveMouse(tree, QPoint(rect.Left + iconWidth + 6, (rect.Top + rect.Bottom) / 2));
        break;
    }
    case Action::PressKey: {
        QWidget *window = Access::Widget(form);
        // The key goes to the widget that has focus in the form, or to the form itself when none
        // has; `index` holds the key code. A press and then a release are sent, as from a
        // keyboard.
        QWidget *target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        const Qt::Key key = QtKey(action.index);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        break;
    }
    // Inspect runs the script's own callback on the form; whatever it throws reaches the caller as
    // a failed step.
    case Action::Inspect: action.step(form); break;
    case Action::Close: Access::Widget(form)->close(); break;
    // Only RunFileDialogHook performs ChooseFile; on a form it is a failed step.
    case Action::ChooseFile: throw ScriptError("ChooseFile is for the open-file dialog");
    }
}

}  // namespace vcl::detail
