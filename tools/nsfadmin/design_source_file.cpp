#include "design_source_file.h"

#include "design_source_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nsfadmin {

namespace {

[[noreturn]] void fail(const QString &path, const std::string &message)
{
    throw DesignSourceError(path.toStdString(), 0, message);
}

[[noreturn]] void failTooLarge(const QString &path)
{
    fail(path, "is larger than " + std::to_string(kMaxDesignSourceBytes) +
                   " bytes, the limit for a design source");
}

// At most one byte more than the limit is read, so a file that grows while it is read, or a
// device that never ends, costs no more memory than the largest source allowed.
QByteArray readBounded(QFile &file, const QString &path)
{
    QByteArray content;
    while (content.size() <= kMaxDesignSourceBytes) {
        const QByteArray chunk = file.read(kMaxDesignSourceBytes + 1 - content.size());
        if (file.error() != QFileDevice::NoError)
            fail(path, "cannot be read: " + file.errorString().toStdString());
        if (chunk.isEmpty()) break;
        content += chunk;
    }
    if (content.size() > kMaxDesignSourceBytes) failTooLarge(path);
    return content;
}

bool isInside(const QString &resolvedFile, const QString &resolvedFolder)
{
    const QString relative = QDir(resolvedFolder).relativeFilePath(resolvedFile);
    return relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../"));
}

}  // namespace

std::optional<QByteArray> readDesignSourceFile(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    if (path.startsWith(QLatin1Char(':'))) {
        // A source built into the program: no links, devices or other writers to fear.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) return std::nullopt;
        return readBounded(resource, path);
    }

    const QFileInfo entry(path);
    const QString resolved = entry.canonicalFilePath();
    if (resolved.isEmpty()) return std::nullopt;  // a dangling link
    if (entry.isSymLink() && !isInside(resolved, QDir(folder).canonicalPath()))
        fail(path, "is a link that leaves the source folder (to " + resolved.toStdString() + ")");

    // What is opened is what was resolved; O_NOFOLLOW refuses a link swapped in since, and
    // O_NONBLOCK keeps a pipe swapped in from blocking the open. fstat then tells what it is.
    const int descriptor = ::open(QFile::encodeName(resolved).constData(),
                                  O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) fail(path, std::string("cannot be read: ") + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        fail(path, std::string("cannot be read: ") + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        fail(path, "cannot be read: " + file.errorString().toStdString());
    }
    if (status.st_size > kMaxDesignSourceBytes) failTooLarge(path);
    return readBounded(file, path);
}

}  // namespace nsfadmin
