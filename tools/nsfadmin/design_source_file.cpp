#include "design_source_file.h"

#include "design_source_reader.h"

#include <QDir>
#include <QFile>

#include "notes/confined_file.h"

#include <cstring>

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

}  // namespace

std::optional<QByteArray> readDesignSourceFile(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    if (path.startsWith(QLatin1Char(':'))) {
        // A source built into the program: no links, devices or other writers to fear.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) return std::nullopt;
        // The size is checked before readAll, so an oversize resource throws instead of being
        // loaded whole.
        if (resource.size() > kMaxDesignSourceBytes) failTooLarge(path);
        return resource.readAll();
    }

    const notes::ConfinedRead read =
        notes::ReadConfinedFile(QFile::encodeName(folder).toStdString(),
                                QFile::encodeName(path).toStdString(), kMaxDesignSourceBytes);
    using Outcome = notes::ConfinedRead::Outcome;
    switch (read.outcome) {
    case Outcome::Read: return QByteArray::fromStdString(read.bytes);
    case Outcome::Missing:  // a dangling link
    case Outcome::NotRegularFile: return std::nullopt;
    case Outcome::LeavesFolder:
        // fail and failTooLarge never return, so no case here falls into the next one.
        fail(path, "is a link that leaves the source folder (to " + read.leadsTo.string() + ")");
    case Outcome::TooLarge: failTooLarge(path);
    case Outcome::Unreadable: break;
    }
    // Only the Unreadable outcome gets here; read.error is turned into text with std::strerror.
    fail(path, std::string("cannot be read: ") + std::strerror(read.error));
}

}  // namespace nsfadmin
