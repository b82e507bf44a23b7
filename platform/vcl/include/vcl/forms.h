// Forms, the application object and the screen.
#ifndef OUTFITTER_VCL_FORMS_H
#define OUTFITTER_VCL_FORMS_H

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

enum TFormBorderStyle {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

enum TBorderIcon : unsigned {
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
    biMaximize = 1u << 2,
    biHelp = 1u << 3,
};
using TBorderIcons = unsigned;

enum TPosition {
    poDesigned,
    poDefault,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;

// Virtual-key codes; letters and digits are their capital ASCII codes.
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;

// A key pressed in a form, with its virtual-key code; a handler that sets Key to 0 has taken
// it, and the form's default and cancel buttons no longer see it.
using TKeyEvent = std::function<void(TObject *Sender, int &Key, TShiftState Shift)>;

class TButton;

// Raised when a window is needed but the process has no display to show it on.
class VCL_EXPORT ENoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A top-level window. The client area is the form's size; borders come from the window
// system. OnKeyDown sees a key first; then Enter clicks the focused button, else the form's
// Default button, and Escape clicks the form's Cancel button; without such buttons the keys do
// nothing.
class VCL_EXPORT TForm : public TWinControl {
public:
    // ownerWindow: the form this one stays above and is centred on (poOwnerFormCenter).
    // Throws ENoDisplay when no window can be shown in this process.
    explicit TForm(TForm *ownerWindow = nullptr);
    ~TForm() override;

    TForm *OwnerWindow() const { return ownerWindow_; }

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void SetClientSize(int width, int height);
    void SetBounds(int left, int top, int width, int height) override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    // An artwork name from vcl/art.h.
    void SetIcon(const std::string &artName);

    TModalResult ModalResult() const { return modalResult_; }
    // While the form is shown modally a non-zero result ends ShowModal.
    void SetModalResult(TModalResult result);
    // Shows the form, runs the modal loop (and the modal hook's queued actions) and returns
    // the modal result; the form is hidden again afterwards. Throws std::logic_error when
    // the form is already visible.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    // Shows the form without waiting (a splash screen, a main window).
    void Show();
    // As the close box: a modal form gets mrCancel; OnCloseQuery may refuse.
    void Close();

    TButton *DefaultButton() const { return defaultButton_; }
    TButton *CancelButton() const { return cancelButton_; }
    TWinControl *ActiveControl() const;
    void SetActiveControl(TWinControl *control);

    // Writes a picture of the window (PNG) for a person to look at, with the frame a window
    // manager gave it; false on failure.
    bool SaveScreenshot(const std::string &path) const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TNotifyEvent OnShow;
    TCloseQueryEvent OnCloseQuery;
    // Enter, Escape, space, letters and digits; other keys are not reported.
    TKeyEvent OnKeyDown;

protected:
    // A click on the form's own area (not on a control) fires the form's OnClick.
    bool ClicksOnMouseUp() const override { return true; }

private:
    friend class TButton;
    void SetDefaultButton(TButton *button, bool on);
    void SetCancelButton(TButton *button, bool on);
    void ApplyWindowFlags();
    void PlaceOnScreen();
    // Asked by the close box and Close(): true when the form may close.
    bool CloseQuery();

    TForm *ownerWindow_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    TButton *defaultButton_ = nullptr;
    TButton *cancelButton_ = nullptr;
    struct ModalLoop;
    ModalLoop *loop_ = nullptr;
};

// Runs OnDestroy, then deletes the form.
struct VCL_EXPORT FormDeleter {
    void operator()(TForm *form) const;
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// Constructs a form and runs its OnCreate (set by the form's constructor).
template <class T, class... Args>
FormPtr<T> CreateForm(Args &&...args)
{
    FormPtr<T> form(new T(std::forward<Args>(args)...));
    if (form->OnCreate) {
        form->OnCreate(form.get());
    }
    return form;
}

using TExceptionEvent = std::function<void(TObject *Sender, const std::exception &E)>;

class VCL_EXPORT TApplication : public TComponent {
public:
    TApplication();

    // Creates the Qt application object when the process has none. Throws ENoDisplay (after
    // saying why on stderr) when there is no display to show windows on.
    void Initialize();
    // The same without throwing: false when no display is available.
    bool TryInitialize();

    const std::string &Title() const { return title_; }
    void SetTitle(const std::string &title) { title_ = title; }

    // Runs the message loop until the main form closes or Terminate() is called; returns at
    // once when Terminate() came first.
    void Run(TForm &mainForm);
    TForm *MainForm() const { return mainForm_; }
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();

    // MessageBoxA of the platform, with the application title when caption is empty.
    int MessageBox(const std::string &text, const std::string &caption, unsigned flags);
    // The standard error box for an exception that escaped an event handler (or OnException
    // when assigned). Call from inside a catch block.
    void HandleException(TObject *sender);
    void ShowException(const std::string &message);
    TExceptionEvent OnException;

    // Hints. Pauses are milliseconds: HintPause before a hint shows, HintHidePause until it
    // hides again.
    int HintPause() const { return hintPause_; }
    void SetHintPause(int ms) { hintPause_ = ms; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }
    // A mouse message at client position x, y of the control: starts the control's hint after
    // HintPause (at once for 0) when the control shows hints and has one.
    void HintMouseMessage(TControl *control, int x, int y);
    void CancelHint();
    bool HintShowing() const { return hintShowing_; }
    const std::string &CurrentHint() const { return currentHint_; }
    TControl *HintControl() const { return hintControl_; }

private:
    friend class detail::ControlEvents;
    friend class TControl;
    void StartHint();
    void ControlLeft(TControl *control);
    void ControlGone(TControl *control);

    std::string title_;
    TForm *mainForm_ = nullptr;
    bool terminated_ = false;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    TControl *hintControl_ = nullptr;
    TPoint hintPos_;
    bool hintShowing_ = false;
    bool hintDone_ = false;
    bool hintPending_ = false;
    std::string currentHint_;
    int hintGeneration_ = 0;
};

class VCL_EXPORT TScreen : public TObject {
public:
    // crHourGlass (or any cursor) over every window of the application; crDefault restores.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    int Width() const;
    int Height() const;

private:
    TCursor cursor_ = crDefault;
};

VCL_EXPORT extern TApplication *const Application;
VCL_EXPORT extern TScreen *const Screen;

}  // namespace vcl

#endif
