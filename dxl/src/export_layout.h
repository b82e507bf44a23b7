// Where exported notes go in a folder, laid out as on-disk projects keep design elements: a
// note read from a project goes back to its own file; any other form, subform, agent, script
// library, view, folder, page, frameset, outline or shared field gets a file named as
// Designer names it (characters a file name cannot hold as "_" and two hex digits, "/" as
// "_2f"; a name too long for a file name shortened, the element keeping the whole name).
#pragma once

#include "project_files.h"

#include "notes/admin.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace dxl::detail {

struct ExportedNote {
    notes::admin::NoteSummary summary;
    std::string tag;  // the root element's name
    // A kept element: what it is as Designer files it (a raw <note>'s kind, else its tag).
    std::string designTag;
    std::string xml;   // the element
    std::string name;  // the design element's name (before any alias); empty for a document
    bool databaseHeader = false;
    bool asRead = false;             // xml is the element exactly as it was read
    std::optional<FileRecord> file;  // read from a project: the file it goes back to
    std::string content;             // a paired file's content as it is now
    // A LotusScript library not read from a project: its element without the script, which
    // a folder export writes as a project keeps it, the script (content) beside its metadata.
    std::optional<std::string> libraryMetadata;
};

inline const std::filesystem::path kDatabasePropertiesFile = "AppProperties/database.properties";

// The longest file name (one path component, in bytes) export writes.
inline constexpr std::size_t kMaxFileName = 255;

class FileNames {
public:
    // Takes a path a project's own file holds, so that no other note is given it.
    void Reserve(const std::filesystem::path &file);
    // The note's file, unique within the export; nothing for a note that goes into the
    // database properties.
    std::optional<std::filesystem::path> FileFor(const ExportedNote &note);

private:
    std::set<std::string> used_;  // case-folded: the files may land on a folder that ignores case
};

}  // namespace dxl::detail
