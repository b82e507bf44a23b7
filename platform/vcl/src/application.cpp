/*
 * Holds the process-wide TApplication and TScreen objects and brings up Qt when first needed.
 * TryInitialize either reuses an existing widgets application or, when a display is reachable,
 * creates one with the classic palette and font, then registers the message-box presenter. Run
 * shows the main form and runs a local event loop that Terminate quits through the shared runLoop
 * pointer. Hints track one control at a time: a generation counter, bumped by CancelHint, makes
 * any timer callback from an earlier hint do nothing.
 */
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "internal.h"
#include "vcl/dialogs.h"
#include "win/winapi.h"

namespace vcl {

namespace {

// Static objects behind the exported Application and Screen pointers; they live for the whole
// process.
TApplication theApplication;
TScreen theScreen;
// Set only while Run's loop is executing, so Terminate can quit it; null otherwise.
QEventLoop *runLoop = nullptr;

// True only when the variable exists and is non-empty, so an empty DISPLAY counts as unset.
bool EnvSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Why no window can be shown in this process, or empty when one can. Qt itself would abort
// the whole process when it cannot reach a display; asking first lets the caller go on.
std::string MissingDisplay()
{
    const char *requested = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = requested != nullptr ? requested : "";
    // Only the part before ':' names the platform, so a value such as "vnc:size=800x600" is
    // checked as "vnc".
    const std::string_view name = platform.substr(0, platform.find(':'));
    // With no platform requested Qt picks one itself, so either an X11 or a Wayland display is
    // enough.
    if (name.empty()) {
        if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) {
            return {};
        }
        return "no display (DISPLAY is not set)";
    }
    if (name.starts_with("xcb") && !EnvSet("DISPLAY")) {
        return "QT_QPA_PLATFORM is xcb but DISPLAY is not set";
    }
    if (name.starts_with("wayland") && !EnvSet("WAYLAND_DISPLAY")) {
        return "QT_QPA_PLATFORM is wayland but WAYLAND_DISPLAY is not set";
    }
    // Other platforms, such as offscreen, need no display variable.
    return {};
}

// Sets the Fusion style and maps the VCL system colours onto Qt's palette roles, so standard
// widgets draw in those colours; disabled text in every text role uses clGrayText.
void UseClassicLook(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, detail::ToQColor(clBtnFace));
    palette.setColor(QPalette::Button, detail::ToQColor(clBtnFace));
    palette.setColor(QPalette::WindowText, detail::ToQColor(clWindowText));
    palette.setColor(QPalette::ButtonText, detail::ToQColor(clBtnText));
    palette.setColor(QPalette::Base, detail::ToQColor(clWindow));
    palette.setColor(QPalette::Text, detail::ToQColor(clWindowText));
    palette.setColor(QPalette::Highlight, detail::ToQColor(clHighlight));
    palette.setColor(QPalette::HighlightedText, detail::ToQColor(clHighlightText));
    palette.setColor(QPalette::Dark, detail::ToQColor(clBtnShadow));
    palette.setColor(QPalette::Light, detail::ToQColor(clBtnHighlight));
    palette.setColor(QPalette::ToolTipBase, detail::ToQColor(clInfoBk));
    palette.setColor(QPalette::ToolTipText, detail::ToQColor(clBlack));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, detail::ToQColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, detail::ToQColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::Text, detail::ToQColor(clGrayText));
    app.setPalette(palette);
    // A default-constructed TFont becomes the application-wide font.
    app.setFont(detail::ToQFont(TFont()));
}

}  // namespace

TApplication *const Application = &theApplication;
TScreen *const Screen = &theScreen;

TApplication::TApplication() : TComponent(nullptr) {}

bool TApplication::TryInitialize()
{
    // Guards against registering the presenter again on later calls.
    static bool presenterInstalled = false;
    // An application created elsewhere is reused as is; if it was created without widget support,
    // no window can be shown.
    if (auto *existing = QCoreApplication::instance()) {
        if (qobject_cast<QApplication *>(existing) == nullptr) {
            std::fprintf(stderr, "window framework: the process runs a Qt application "
                                 "without widgets; windows cannot be shown\n");
            return false;
        }
    } else {
        const std::string missing = MissingDisplay();
        if (!missing.empty()) {
            // The message is printed once per process, however often initialization is retried.
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr,
                             "window framework: cannot show windows: %s. Set DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen or vnc.\n",
                             missing.c_str());
            }
            return false;
        }
        // Designed at 96 dpi: nothing is scaled.
        if (!EnvSet("QT_ENABLE_HIGHDPI_SCALING")) {
            // Scaling is switched off only when the user has not chosen a setting.
            setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
        }
        // argc and argv are static because QApplication keeps referring to them for its whole
        // lifetime.
        static int argc = 1;
        // The program's own name makes the window class, which a desktop entry's
        // StartupWMClass matches.
        static char *argv[] = {program_invocation_short_name, nullptr};
        // Lives as long as the process: modules may show windows until the very end.
        auto *app = new QApplication(argc, argv);
        // Closing the last window must not end the process; only Run and Terminate control the
        // loop.
        app->setQuitOnLastWindowClosed(false);
        UseClassicLook(*app);
    }
    if (!presenterInstalled) {
        presenterInstalled = true;
        // Registered once, and only after a widgets application is known to exist.
        SetMessageBoxPresenter(&PresentMessageBox, nullptr);
    }
    return true;
}

// Like TryInitialize, but throws ENoDisplay instead of returning false.
void TApplication::Initialize()
{
    if (!TryInitialize()) {
        throw ENoDisplay("no display available to show windows");
    }
}

// Blocks until Terminate is called, then hides the main form. If Terminate came before Run,
// nothing is shown; if it came during Show, the loop is never entered.
void TApplication::Run(TForm &mainForm)
{
    Initialize();
    mainForm_ = &mainForm;
    if (terminated_) {
        return;
    }
    mainForm.Show();
    QEventLoop loop;
    // The loop lives on this stack frame, so runLoop is reset as soon as exec returns.
    runLoop = &loop;
    if (!terminated_) {
        loop.exec();
    }
    runLoop = nullptr;
    mainForm.Hide();
}

// Sets the flag that Run checks before showing the form and before entering the loop; quitting the
// loop has effect only while Run is inside it.
void TApplication::Terminate()
{
    terminated_ = true;
    if (runLoop != nullptr) {
        runLoop->quit();
    }
}

// Delivers posted events and handles pending ones without waiting, so long work can keep windows
// responsive. It does nothing before Qt is initialized.
void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// An empty caption falls back to the application's title.
int TApplication::MessageBox(const std::string &text, const std::string &caption, unsigned flags)
{
    return MessageBoxA(nullptr, text.c_str(), caption.empty() ? title_.c_str() : caption.c_str(),
                       flags);
}

// Must be called while an exception is being handled: the bare throw rethrows it so the catch
// clauses can sort it. A std::exception goes to OnException if one is set, otherwise its what()
// text is shown; any other exception shows a generic message.
void TApplication::HandleException(TObject *sender)
{
    try {
        try {
            throw;
        } catch (const std::exception &e) {
            if (OnException) {
                OnException(sender, e);
            } else {
                ShowException(e.what());
            }
        } catch (...) {
            ShowException("Unknown exception");
        }
    } catch (...) {
        // The error box itself failed; there is nobody left to tell.
        std::fprintf(stderr, "window framework: an error could not be shown\n");
    }
}

// Example: "File not found" becomes "File not found.", while "Done!" is kept as it is.
void TApplication::ShowException(const std::string &message)
{
    std::string text = message;
    // The standard error box ends the text with a full stop unless it already ends a sentence.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') {
        text += '.';
    }
    MessageBox(text, title_, MB_OK | MB_ICONERROR);
}

// Called on every mouse move over a control. Moving to another control cancels the old hint. While
// a hint is pending, showing or done for the current control, only the position is updated, so a
// hint appears at most once per visit until CancelHint runs.
void TApplication::HintMouseMessage(TControl *control, int x, int y)
{
    if (control == nullptr) {
        return;
    }
    if (control != hintControl_) {
        CancelHint();
        hintControl_ = control;
    }
    hintPos_ = TPoint{x, y};
    if (hintShowing_ || hintDone_ || hintPending_) {
        return;
    }
    if (!control->ShowHint() || control->Hint().empty()) {
        return;
    }
    hintPending_ = true;
    // A pause of zero or less shows the hint at once.
    if (hintPause_ <= 0) {
        StartHint();
        return;
    }
    // The timer captures the current generation; if CancelHint runs before the timer fires, the
    // callback does nothing.
    const int generation = hintGeneration_;
    QTimer::singleShot(hintPause_, QCoreApplication::instance(), [this, generation] {
        if (generation == hintGeneration_) {
            StartHint();
        }
    });
}

// Checks the control again, because its hint text or ShowHint may have changed during the pause.
void TApplication::StartHint()
{
    hintPending_ = false;
    if (hintControl_ == nullptr || !hintControl_->ShowHint() || hintControl_->Hint().empty()) {
        return;
    }
    currentHint_ = hintControl_->Hint();
    hintShowing_ = true;
    QWidget *target = detail::Access::MouseTarget(*hintControl_);
    // Below the pointer, where the cursor does not cover the text.
    const QPoint at = target->mapToGlobal(QPoint(hintPos_.X, hintPos_.Y + 20));
    QToolTip::showText(at, detail::ToQt(currentHint_), target, QRect(), hintHidePause_);
    const int generation = hintGeneration_;
    // After hintHidePause_ milliseconds, unless cancelled, the hint is hidden and marked done, so
    // it does not come back while the pointer stays on this control.
    QTimer::singleShot(std::max(0, hintHidePause_), QCoreApplication::instance(),
                       [this, generation] {
                           if (generation == hintGeneration_ && hintShowing_) {
                               QToolTip::hideText();
                               hintShowing_ = false;
                               hintDone_ = true;
                               currentHint_.clear();
                           }
                       });
}

// Bumps the generation so every pending show or hide timer is ignored, and resets the state so the
// next mouse move can start a fresh hint. hideText is called only when a Qt application exists.
void TApplication::CancelHint()
{
    ++hintGeneration_;
    hintPending_ = false;
    hintDone_ = false;
    hintControl_ = nullptr;
    if (hintShowing_) {
        hintShowing_ = false;
        currentHint_.clear();
        if (QCoreApplication::instance() != nullptr) {
            QToolTip::hideText();
        }
    }
}

// Called when the pointer leaves a control; after that, returning to the control can show its hint
// again.
void TApplication::ControlLeft(TControl *control)
{
    if (control == hintControl_) {
        CancelHint();
    }
}

// Called from a control's destructor, so that neither hintControl_ nor mainForm_ keeps pointing at
// it.
void TApplication::ControlGone(TControl *control)
{
    if (control == hintControl_ || control == mainForm_) {
        if (control == hintControl_) {
            CancelHint();
        }
        if (control == mainForm_) {
            mainForm_ = nullptr;
        }
    }
}

// Sets a screen-wide cursor through Qt's override-cursor stack. The first non-default cursor
// pushes an override, later ones change it in place, and crDefault pops every override. Before Qt
// exists, only the value is stored. crHourGlass shows a wait cursor; any other non-default value
// shows an arrow.
void TScreen::SetCursor(TCursor cursor)
{
    if (QGuiApplication::instance() == nullptr) {
        cursor_ = cursor;
        return;
    }
    if (cursor == crDefault) {
        // Pops every override, including any pushed by other code, until the normal cursor is
        // back.
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    } else {
        const QCursor shape(cursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor);
        if (cursor_ == crDefault) {
            QGuiApplication::setOverrideCursor(shape);
        } else {
            QGuiApplication::changeOverrideCursor(shape);
        }
    }
    cursor_ = cursor;
}

// Returns 0 when no primary screen is available.
int TScreen::Width() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

}  // namespace vcl
