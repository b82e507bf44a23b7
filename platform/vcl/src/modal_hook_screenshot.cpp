#include "modal_hook_screenshot.h"

#include <QDir>
#include <QWidget>
#include <cstdlib>

#include "modal_hook_queue.h"

namespace vcl::detail {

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
    if (!window.grab().save(path, "PNG")) {
        ReportModalError("could not write the screenshot " + path.toStdString());
    }
}

}  // namespace vcl::detail
