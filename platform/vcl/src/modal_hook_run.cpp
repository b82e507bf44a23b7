// The modal hook inside a dialog's modal loop: each ShowModal (and the open-file dialog)
// takes the next script from the queue and performs it while the dialog is open.
#include <QFileDialog>

#include "internal.h"
#include "modal_hook_action.h"
#include "modal_hook_actions.h"
#include "modal_hook_queue.h"
#include "modal_hook_screenshot.h"

namespace vcl::detail {

namespace {

// An unnamed form is named by its quoted caption, as "\"Save as\"".
std::string WindowName(const std::string &name, const QString &caption)
{
    return name.empty() ? "\"" + FromQt(caption) + "\"" : name;
}

}  // namespace

ModalHookRun::ModalHookRun(TForm &form)
    : form_(form), window_(WindowName(form.Name(), Access::Widget(form)->windowTitle()))
{
    // The script is taken when the run is made, so dialogs take queued scripts in the order they
    // open, one each, or none when the queue is empty.
    script_ = TakeScript();
}

ModalHookRun::~ModalHookRun()
{
    // `next_` is the first step not performed, so a dialog closed with steps left reports that
    // step.
    if (script_ && next_ < script_->Actions().size()) {
        ReportModalError(window_ + " closed before its step " +
                         script_->Actions()[next_].Describe());
    }
}

void ModalHookRun::Abandon()
{
    // A result other than mrNone also stops the step loop in Continue.
    abandoned_ = true;
    form_.SetModalResult(mrCancel);
}

void ModalHookRun::Continue()
{
    // `running_` stops a call made from ProcessMessages inside the loop from running steps again;
    // once `finished_` is set, every later call does nothing.
    if (running_ || finished_) {
        return;
    }
    running_ = true;
    // The screenshot is taken once, before the first step.
    if (next_ == 0) {
        WriteScreenshot(*Access::Widget(form_),
                        form_.Name().empty() ? form_.Caption() : form_.Name());
    }
    if (!script_) {
        finished_ = true;
        if (ModalHook::Strict()) {
            ReportModalError("unexpected modal dialog " + window_);
            Abandon();
        }
        running_ = false;
        return;
    }
    const auto &actions = script_->Actions();
    // The loop ends as soon as the form has a result, as after an OK click; steps left over are
    // reported by the destructor.
    while (next_ < actions.size() && form_.ModalResult() == mrNone) {
        const auto &action = actions[next_++];
        try {
            Perform(form_, action);
        } catch (const std::exception &e) {
            ReportModalError(window_ + ": " + action.Describe() + ": " + e.what());
            finished_ = true;
            // Moving `next_` to the end keeps the destructor from reporting this script a second
            // time.
            next_ = actions.size();
            Abandon();
            break;
        }
        // Lets the events a step caused be handled before the next step runs.
        Application->ProcessMessages();
    }
    // Reached only when every step ran without error; in strict mode a form still open is an error
    // and is cancelled.
    if (next_ == actions.size() && !finished_) {
        finished_ = true;
        if (ModalHook::Strict() && form_.ModalResult() == mrNone) {
            ReportModalError(window_ + " still open after its script");
            Abandon();
        }
    }
    running_ = false;
}

void RunFileDialogHook(QFileDialog &dialog)
{
    WriteScreenshot(dialog, "OpenDialog");
    std::optional<ModalScript> script = TakeScript();
    if (!script) {
        if (ModalHook::Strict()) {
            ReportModalError("unexpected open-file dialog");
            dialog.reject();
        }
        return;
    }
    // Steps run straight through here; once a Close or a refused file has hidden the dialog, the
    // next step is reported and the rest are dropped.
    for (const auto &action : script->Actions()) {
        if (!dialog.isVisible()) {
            ReportModalError("open-file dialog closed before its step " + action.Describe());
            return;
        }
        if (action.kind == ModalScript::Action::ChooseFile) {
            dialog.selectFile(ToQt(action.text));
            // QFileDialog hides accept(); the dialog's public one is the same slot.
            static_cast<QDialog &>(dialog).accept();
            // A result other than Accepted means the dialog kept itself open for that file, so the
            // failure is reported and the dialog rejected.
            if (dialog.result() != QDialog::Accepted) {
                ReportModalError("the open-file dialog refused " + action.text);
                dialog.reject();
            }
        } else if (action.kind == ModalScript::Action::Close) {
            dialog.reject();
        } else {
            ReportModalError("the open-file dialog cannot do " + action.Describe());
            dialog.reject();
            return;
        }
    }
    if (ModalHook::Strict() && dialog.isVisible()) {
        ReportModalError("open-file dialog still open after its script");
        dialog.reject();
    }
}

}  // namespace vcl::detail
