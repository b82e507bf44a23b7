#include "modal_hook_screenshot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "modal_hook_queue.h"

namespace vcl::detail {

QPixmap WindowPicture(QWidget &window)
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") || !window.isVisible()) {
        return window.grab();
    }
    // A window manager frames a new window a moment after it shows, and both then paint; a
    // picture is worth that short wait, which ends at once where the frame is already there.
    QDeadlineTimer deadline(3000);
    const auto framed = [&] {
        return window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
               window.frameGeometry() != window.geometry();
    };
    while (!framed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QDeadlineTimer settle(300);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const QRect frame = window.frameGeometry();
    QScreen *screen = window.screen();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

void WriteScreenshot(QWidget &window, const std::string &name)
{
    const char *folder = std::getenv("OUTFITTER_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    // Numbered in the order the dialogs opened, over the whole run.
    static int written = 0;
    QString file = QString::fromStdString(name);
    for (QChar &c : file) {
        if (!c.isLetterOrNumber()) {
            c = QLatin1Char('_');
        }
    }
    const QString path =
        QDir(QString::fromLocal8Bit(folder))
            .filePath(
                QStringLiteral("%1-%2.png").arg(++written, 3, 10, QLatin1Char('0')).arg(file));
    QDir().mkpath(QString::fromLocal8Bit(folder));
    if (!WindowPicture(window).save(path, "PNG")) {
        ReportModalError("could not write the screenshot " + path.toStdString());
    }
}

}  // namespace vcl::detail
