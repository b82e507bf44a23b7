// The modal hook: a test queues what a user would do in the next modal dialog, and the
// dialog's own ShowModal loop performs it. Message boxes, the input box and the open-file
// dialog are modal dialogs too and are answered the same way. Production code runs the same
// loop; with nothing queued the hook stays out of the way.
//
// Every ShowModal (and TOpenDialog::Execute) takes the first queued script. Actions name
// controls by their Name (searched through the whole form). An action that cannot be done
// (no such control, wrong kind, index out of range) is recorded in Errors() and the dialog
// is closed with mrCancel. When the hook is strict (the default on the offscreen and minimal
// platforms, where nobody could click), a modal dialog without a script, or still open after
// its script ended, is recorded in Errors() and closed with mrCancel instead of waiting.
//
// With the environment variable OUTFITTER_SCREENSHOT_DIR set, every modal dialog writes a
// PNG of itself into that folder when it opens (for a person to look at).
#ifndef OUTFITTER_VCL_MODAL_HOOK_H
#define OUTFITTER_VCL_MODAL_HOOK_H

#include <functional>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/forms.h"

namespace vcl {

class VCL_EXPORT ModalScript {
public:
    // Ticks (or unticks) line `line` of a check-list box, or a check box (line ignored).
    ModalScript &Tick(const std::string &control, int line = 0, bool checked = true);
    // Selects line / item / data row `index` of a list box, check-list box, combo box or
    // string grid, as a user click does (with its events); checks a radio button (index
    // ignored).
    ModalScript &Select(const std::string &control, int index = 0);
    // Selects a tree-view node by its labels from the top level down.
    ModalScript &SelectNode(const std::string &control, const std::vector<std::string> &path);
    // Replaces the text of an edit or memo, as typing does.
    ModalScript &Type(const std::string &control, const std::string &text);
    // Clicks a button, check box, radio button, label, image or panel.
    ModalScript &Click(const std::string &control);
    // Double-clicks a control (on its current selection).
    ModalScript &DblClick(const std::string &control);
    // Moves the mouse to client position x, y of a control.
    ModalScript &MouseMove(const std::string &control, int x, int y);
    // Moves the mouse onto the label of a tree-view node (path as for SelectNode).
    ModalScript &MouseMoveToNode(const std::string &control, const std::vector<std::string> &path);
    // Presses a key (VK_RETURN, VK_ESCAPE, VK_SPACE) on the focused control.
    ModalScript &PressKey(int key);
    // Runs a check or an arbitrary step with the dialog open.
    ModalScript &Inspect(std::function<void(TForm &)> step);
    // The close box.
    ModalScript &Close();
    // Open-file dialog only: chooses this file (full path).
    ModalScript &ChooseFile(const std::string &path);

    struct Action;
    const std::vector<Action> &Actions() const { return actions_; }

    ModalScript();
    ~ModalScript();
    ModalScript(ModalScript &&) noexcept;
    ModalScript &operator=(ModalScript &&) noexcept;

private:
    std::vector<Action> actions_;
};

class VCL_EXPORT ModalHook {
public:
    // Appends an empty script for a later modal dialog and returns it for filling in.
    static ModalScript &Next();
    // Shortcuts for the standard dialogs.
    // Clicks the message-box button that answers id (IDOK, IDCANCEL, IDYES, IDTRYAGAIN, ...);
    // throws std::invalid_argument for an id no message box answers.
    static void AnswerMessageBox(int id);
    static void AnswerInputBox(const std::string &text);
    static void CancelInputBox();
    static void ChooseFile(const std::string &path);
    static void CancelFileDialog();

    static int Pending();
    static std::vector<std::string> TakeErrors();
    // Empties the queue, the errors and the platform's record of message boxes
    // (win/message_box_recorder.h, which lists every box shown, also those a person answered).
    static void Reset();
    static bool Strict();
    static void SetStrict(bool strict);
};

}  // namespace vcl

#endif
