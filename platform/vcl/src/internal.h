// What the framework's own source files share and dialog code never sees.
#ifndef OUTFITTER_VCL_INTERNAL_H
#define OUTFITTER_VCL_INTERNAL_H

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <functional>
#include <optional>

class QFileDialog;

#include "ansi_text.h"
#include "vcl/comctrls.h"
#include "vcl/export.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/modal_hook.h"
#include "vcl/stdctrls.h"
#include "win/message_box.h"
#include "win/winapi.h"

namespace vcl::detail {

struct Access {
    static QWidget *Widget(const TControl &control) { return control.Widget(); }
    static QWidget *MouseTarget(const TControl &control) { return control.MouseTarget(); }
    static const QPixmap *Image(const TImageList &list, int index) { return list.Image(index); }
    static void SelectAsUser(TListBox &list, int index) { list.SelectAsUser(index); }
    static void SelectAsUser(TComboBox &combo, int index) { combo.SelectAsUser(index); }
    static void TickAsUser(TCheckListBox &list, int index, bool on) { list.TickAsUser(index, on); }
    static void SelectRowAsUser(TStringGrid &grid, int row) { grid.SelectRowAsUser(row); }
};

// Every control's widget carries its control; a form's widget says while it paints itself.
inline constexpr const char *kControlProperty = "vcl_control";
inline constexpr const char *kPaintingProperty = "vcl_painting";
// The control of a widget or of the nearest ancestor that has one; null for none.
TControl *ControlOf(const QWidget *widget);

// Gives accessibility tools a control's caption as its name, without the accelerator marks
// ("&Open" is "Open", "&&" one "&").
void ExposeCaption(QWidget &widget, const std::string &caption);

QColor ToQColor(TColor color);
// The background of an input control (edit, memo, list).
void SetBaseColor(QWidget &widget, TColor color);
// Faces that are not installed fall back to the nearest installed sans-serif face.
QFont ToQFont(const TFont &font);

// Runs an event handler; an exception it throws goes to Application->HandleException.
void Dispatch(TObject *sender, const std::function<void()> &handler);

// An artwork picture drawn at the given size (its natural size for an empty size).
// Throws std::invalid_argument for an unknown name.
QPixmap LoadArt(const std::string &name, QSize size = {});

// The modal hook's part in one ShowModal: takes the next queued script when the form opens
// and performs it from inside the modal loop. A step that sets the modal result hands control
// back to the loop (OnCloseQuery may keep the form open, and the script then goes on).
class ModalHookRun {
public:
    explicit ModalHookRun(TForm &form);
    // Reports the steps that were never reached because the form closed first.
    ~ModalHookRun();
    ModalHookRun(const ModalHookRun &) = delete;
    ModalHookRun &operator=(const ModalHookRun &) = delete;

    // Runs the next steps; called by the loop each time it (re)starts waiting.
    void Continue();
    // True once the hook gave up on the dialog after reporting an error: the modal loop then
    // ends without asking OnCloseQuery, which may refuse (a Yes/No box) while nobody is left
    // to answer.
    bool Abandoned() const { return abandoned_; }

private:
    void Abandon();

    TForm &form_;
    std::string window_;
    std::optional<ModalScript> script_;
    size_t next_ = 0;
    bool running_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
};
// The same for the open-file dialog, which only takes ChooseFile and Close.
void RunFileDialogHook(QFileDialog &dialog);

// The Name of a message box's button, for scripts to click: "OkBtn", "TryAgainBtn", ...
std::string MessageBoxButtonName(const win::message_box::Button &button);

}  // namespace vcl::detail

#endif
