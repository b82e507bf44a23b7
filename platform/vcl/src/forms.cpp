/*
 * Implements top-level forms on a QWidget whose close, key and paint events are forwarded to the
 * TForm attached to it. ShowModal runs a nested QEventLoop recorded in loop_, and SetModalResult
 * quits it; the outer loop then consults CloseQuery before hiding the form. Close routes a modal
 * form to mrCancel; otherwise it asks CloseQuery, hides the form, and ends the application for the
 * main form. Buttons register as default or cancel through SetDefaultButton and SetCancelButton,
 * and Return and Escape click them. FormDeleter raises OnDestroy before it deletes a form.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "internal.h"
#include "modal_hook_screenshot.h"

namespace vcl {

namespace {

// The virtual-key code of a Qt key, or 0 for a key forms do not report.
int VirtualKey(int qtKey)
{
    // Return and Enter both map to VK_RETURN. Only these three special keys, letters and digits
    // are reported, so OnKeyDown is not called for arrows or function keys.
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    default: break;
    }
    // Qt gives letters and digits their capital ASCII codes, as Windows does.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers)
{
    // Meta and keypad modifiers are not mapped.
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

class FormWidget : public QWidget {
public:
    FormWidget() = default;
    void Attach(TForm *form) { form_ = form; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The form decides: modal forms get mrCancel, OnCloseQuery may refuse.
        event->ignore();
        // Ignoring the event keeps the window open; Close hides the form itself when that is
        // allowed.
        if (form_ != nullptr) {
            form_->Close();
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (form_ == nullptr) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Runs only when the key is reported and OnKeyDown is set. key is captured by reference,
        // so a handler that sets it to 0 ends handling here, before Return or Escape can click a
        // button.
        if (int key = VirtualKey(event->key()); key != 0 && form_->OnKeyDown) {
            detail::Dispatch(form_,
                             [&] { form_->OnKeyDown(form_, key, ShiftState(event->modifiers())); });
            if (key == 0) return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // A focused button takes Return before the default button does; if the chosen button
            // is not enabled and visible, the key goes on to QWidget.
            auto *focused = dynamic_cast<TButton *>(detail::ControlOf(QApplication::focusWidget()));
            TButton *target = focused != nullptr ? focused : form_->DefaultButton();
            if (target != nullptr && target->Enabled() && target->Visible()) {
                target->Click();
                return;
            }
            break;
        }
        case Qt::Key_Escape:
            // Escape clicks the registered cancel button only when it is enabled and visible.
            if (TButton *cancel = form_->CancelButton();
                cancel != nullptr && cancel->Enabled() && cancel->Visible()) {
                cancel->Click();
                return;
            }
            break;
        default: break;
        }
        QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (form_ != nullptr && form_->OnPaint) {
            // kPaintingProperty is true only while OnPaint runs, which happens after the normal
            // background has been drawn.
            setProperty(detail::kPaintingProperty, true);
            detail::Dispatch(form_, [this] { form_->OnPaint(form_); });
            setProperty(detail::kPaintingProperty, false);
        }
    }

private:
    TForm *form_ = nullptr;
};

// Brings a window to the front; the offscreen platform has no front and says so on stderr.
void RaiseWindow(QWidget &window)
{
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        window.raise();
    }
    // Activation is still requested on every platform.
    window.activateWindow();
}

QWidget *NewFormWidget()
{
    Application->Initialize();
    return new FormWidget();
}

}  // namespace

// Lives on ShowModal's stack; loop_ points at it only while ShowModal runs.
struct TForm::ModalLoop {
    QEventLoop loop;
};

TForm::TForm(TForm *ownerWindow)
    : TWinControl(nullptr, NewFormWidget(), false), ownerWindow_(ownerWindow)
{
    static_cast<FormWidget *>(Widget())->Attach(this);
    // Closing a form does not quit Qt by itself; Close calls Terminate when the main form closes.
    Widget()->setAttribute(Qt::WA_QuitOnClose, false);
    SetDefaultColor(clBtnFace);
    ApplyColor();
    SetFont(TFont("MS Sans Serif", 8));
    ApplyWindowFlags();
}

TForm::~TForm()
{
    // A form destroyed during ShowModal quits its loop first.
    if (loop_ != nullptr) {
        loop_->loop.quit();
    }
    // Controls go while the form is still whole: buttons unregister as default or cancel.
    DestroyComponents();
    // After this, the widget's close, key and paint handlers see no form and either fall back to
    // QWidget or do nothing.
    static_cast<FormWidget *>(Widget())->Attach(nullptr);
}

std::string TForm::Caption() const { return detail::FromQt(Widget()->windowTitle()); }

void TForm::SetCaption(const std::string &caption)
{
    Widget()->setWindowTitle(detail::ToQt(caption));
}

void TForm::SetClientWidth(int width) { SetClientSize(width, Height()); }
void TForm::SetClientHeight(int height) { SetClientSize(Width(), height); }

// Client size here is the widget size itself; Left and Top are kept.
void TForm::SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    QWidget *widget = Widget();
    widget->move(left, top);
    // Sizeable styles lift any earlier fixed-size lock before resizing. Every other style pins the
    // size with setFixedSize, with negative values clamped to 0.
    if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget->resize(width, height);
    } else {
        widget->setFixedSize(std::max(0, width), std::max(0, height));
    }
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyWindowFlags();
    // Re-applying the bounds switches the size lock on or off to match the new style.
    SetBounds(Left(), Top(), Width(), Height());
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags flags;
    const bool systemMenu = (borderIcons_ & biSystemMenu) != 0;
    // CustomizeWindowHint limits the frame to the hints named. Every title-bar button needs
    // biSystemMenu; with it, dialogs may add help, single and sizeable windows may add minimize
    // and maximize, and tool windows get only close. bsNone is frameless.
    switch (borderStyle_) {
    case bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderIcons_ & biHelp) flags |= Qt::WindowContextHelpButtonHint;
        }
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu) flags |= Qt::WindowCloseButtonHint;
        break;
    case bsSingle:
    case bsSizeable:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_ & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
        }
        break;
    }
    const bool wasVisible = Widget()->isVisible();
    // Qt hides a visible widget when its flags change, so the form is shown again.
    Widget()->setWindowFlags(flags);
    if (wasVisible) {
        Widget()->show();
    }
}

void TForm::SetIcon(const std::string &artName)
{
    Widget()->setWindowIcon(QIcon(detail::LoadArt(artName)));
}

void TForm::PlaceOnScreen()
{
    const QWidget *around = nullptr;
    // Owner and main-form centring fall back to the primary screen's available area when that form
    // is missing or hidden, or, for the main form, when it is this form. Positions not listed
    // leave the form where it is.
    switch (position_) {
    case poOwnerFormCenter:
        if (ownerWindow_ != nullptr && ownerWindow_->Visible()) {
            around = detail::Access::Widget(*ownerWindow_);
        }
        break;
    case poMainFormCenter:
        if (Application->MainForm() != nullptr && Application->MainForm() != this &&
            Application->MainForm()->Visible()) {
            around = detail::Access::Widget(*Application->MainForm());
        }
        break;
    case poScreenCenter:
    case poDesktopCenter: break;
    default: return;
    }
    QRect area;
    if (around != nullptr) {
        area = around->geometry();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // Centres the form on area: a 270-wide form on a 1920-wide area starting at 0 gets x = 825.
    Widget()->move(area.x() + (area.width() - Width()) / 2,
                   area.y() + (area.height() - Height()) / 2);
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    // mrNone never ends the loop, and outside ShowModal the value is only stored.
    if (loop_ != nullptr && result != mrNone) {
        loop_->loop.quit();
    }
}

TModalResult TForm::ShowModal()
{
    // Making an already visible or already modal form modal throws std::logic_error before any
    // state changes.
    if (Visible() || modal_) {
        throw std::logic_error("Cannot make a visible window modal");
    }
    Application->CancelHint();
    // Reset so a result left over from an earlier run doesn't end this one at once.
    modalResult_ = mrNone;
    modal_ = true;
    QWidget *widget = Widget();
    widget->setWindowModality(Qt::ApplicationModal);
    PlaceOnScreen();
    widget->show();
    RaiseWindow(*widget);
    ModalLoop loop;
    loop_ = &loop;
    if (OnShow) {
        detail::Dispatch(this, [this] { OnShow(this); });
    }
    detail::ModalHookRun hook(*this);
    for (;;) {
        // Enters the loop only while no result is set, so a result set during OnShow skips
        // straight to CloseQuery. Each pass queues hook.Continue to run once the loop is running.
        if (modalResult_ == mrNone && !Application->Terminated()) {
            QTimer::singleShot(0, &loop.loop, [&hook] { hook.Continue(); });
            loop.loop.exec();
        }
        // Termination ends the form with mrCancel, unless a result was already set, without asking
        // CloseQuery.
        if (Application->Terminated()) {
            if (modalResult_ == mrNone) {
                modalResult_ = mrCancel;
            }
            break;
        }
        // A quit with no result set simply waits again.
        if (modalResult_ == mrNone) {
            continue;
        }
        // An Abandoned hook closes the form without asking. A refused CloseQuery clears the
        // result, and the form stays up for another pass.
        if (hook.Abandoned() || CloseQuery()) {
            break;
        }
        modalResult_ = mrNone;
    }
    // Restores the non-modal state so the form can be shown modally again.
    loop_ = nullptr;
    modal_ = false;
    widget->hide();
    widget->setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::Show()
{
    QWidget *widget = Widget();
    // Placement happens only while the form is hidden, so repeated Show calls keep a moved window
    // where it is; OnShow still fires on every call.
    if (!widget->isVisible()) {
        PlaceOnScreen();
    }
    widget->show();
    RaiseWindow(*widget);
    if (OnShow) {
        detail::Dispatch(this, [this] { OnShow(this); });
    }
}

bool TForm::CloseQuery()
{
    // Closing is allowed unless OnCloseQuery sets canClose to false.
    bool canClose = true;
    if (OnCloseQuery) {
        detail::Dispatch(this, [&] { OnCloseQuery(this, canClose); });
    }
    return canClose;
}

void TForm::Close()
{
    // A modal form only sets mrCancel; ShowModal's loop then asks CloseQuery and hides the form.
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) {
        return;
    }
    Hide();
    // Hiding the main form ends the application.
    if (Application->MainForm() == this) {
        Application->Terminate();
    }
}

void TForm::SetDefaultButton(TButton *button, bool on)
{
    if (on) {
        // A form has one default button, so the previous one is told to drop the role.
        // Unregistering clears the slot only if button is the current default, so an older button
        // can't clear a newer one.
        if (defaultButton_ != nullptr && defaultButton_ != button) {
            defaultButton_->SetDefault(false);
        }
        defaultButton_ = button;
    } else if (defaultButton_ == button) {
        defaultButton_ = nullptr;
    }
}

void TForm::SetCancelButton(TButton *button, bool on)
{
    if (on) {
        // Same rules as for the default button: a new cancel button displaces the old one, and
        // only the current one can unregister.
        if (cancelButton_ != nullptr && cancelButton_ != button) {
            cancelButton_->SetCancel(false);
        }
        cancelButton_ = button;
    } else if (cancelButton_ == button) {
        cancelButton_ = nullptr;
    }
}

TWinControl *TForm::ActiveControl() const
{
    QWidget *focused = Widget()->focusWidget();
    TControl *control = detail::ControlOf(focused);
    // Focus on the form itself, or on a control that is not a TWinControl, gives nullptr.
    return control != this ? dynamic_cast<TWinControl *>(control) : nullptr;
}

void TForm::SetActiveControl(TWinControl *control)
{
    if (control != nullptr) {
        control->SetFocus();
    }
}

bool TForm::SaveScreenshot(const std::string &path) const
{
    // The path is read in the local 8-bit encoding and the picture is always saved as PNG; the
    // return value says whether saving succeeded.
    return detail::WindowPicture(*Widget()).save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

void FormDeleter::operator()(TForm *form) const
{
    // A null form is ignored. OnDestroy runs while the form is still whole, before delete.
    if (form == nullptr) {
        return;
    }
    if (form->OnDestroy) {
        detail::Dispatch(form, [form] { form->OnDestroy(form); });
    }
    delete form;
}

}  // namespace vcl
