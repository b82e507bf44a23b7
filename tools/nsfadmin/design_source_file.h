// Reads one file of a design source folder without trusting what the folder holds: only
// regular files, only inside the folder, and never more than a design source may hold.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nsfadmin {

// The largest design source, in bytes (docs/design-sources.md). The biggest template source
// is a few kilobytes; the limit only keeps a stray large file or device from being read whole.
inline constexpr qint64 kMaxDesignSourceBytes = 1024 * 1024;

// The content of the file `fileName` of `folder` (a file-system folder or a Qt resource
// folder). Returns nullopt for what is not a regular file once links are resolved (a folder,
// a device, a pipe, a dangling link): the folder reader skips those. A link to a regular file
// is followed when the file lies inside the folder. Throws DesignSourceError for a link that
// leaves the folder, a file above kMaxDesignSourceBytes, or a file that cannot be read.
std::optional<QByteArray> readDesignSourceFile(const QString &folder, const QString &fileName);

}  // namespace nsfadmin
