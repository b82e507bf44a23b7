// Reading one file of a folder whose contents are not trusted (a design-source or DXL project
// folder): the file is opened once, and what is checked and read is what that descriptor
// holds, so a link swapped in between a check and the read cannot lead anywhere else. The
// same check as a server's database files get (what the kernel opened must lie inside).
#ifndef OUTFITTER_NOTES_CONFINED_FILE_H
#define OUTFITTER_NOTES_CONFINED_FILE_H

#include <cstddef>
#include <filesystem>
#include <string>

#include "notesapi/export.h"

namespace notes {

struct ConfinedRead {
    enum class Outcome {
        Read,
        Missing,         // no such file, or a dangling link
        NotRegularFile,  // a folder, a device, a pipe ... once links are resolved
        LeavesFolder,    // a link that leads out of the folder
        TooLarge,        // more than the limit
        Unreadable,      // error holds the errno
    };
    Outcome outcome = Outcome::Read;
    std::string bytes;              // Read: the whole file
    std::filesystem::path leadsTo;  // LeavesFolder: where the link leads
    int error = 0;                  // Unreadable
};

// A folder whose files are read confined to it (an empty folder: files as named, wherever they
// lie). The folder is resolved once, so reading a whole project costs one resolution, and each
// file is then checked by what its descriptor holds.
class NOTES_EXPORT ConfinedFolder {
public:
    explicit ConfinedFolder(const std::filesystem::path &folder);

    // The content of `file`, which must lie inside the folder once links are resolved. Links
    // inside the folder are followed. At most limit + 1 bytes are read, whatever size the file
    // claims or takes on while it is read, so a file that grows or a device that never ends
    // costs no more than the largest file allowed.
    ConfinedRead Read(const std::filesystem::path &file, std::size_t limit) const;

private:
    std::string realFolder_;  // the folder with its links resolved; empty: not confined
    int folderError_ = 0;     // why the folder could not be resolved
};

// One file of `folder`, read as ConfinedFolder(folder).Read(file, limit).
NOTES_EXPORT ConfinedRead ReadConfinedFile(const std::filesystem::path &folder,
                                           const std::filesystem::path &file, std::size_t limit);

}  // namespace notes

#endif
