// Where exported notes go in a folder, laid out as on-disk projects keep design elements:
// one file per form, subform, agent and script library, the database script in its own.
#pragma once

#include "notes/admin.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace dxl::detail {

struct ExportedNote {
    notes::admin::NoteSummary summary;
    std::string tag;  // the root element's name
    std::string xml;  // the element
    bool databaseHeader = false;
};

inline const std::filesystem::path kDatabasePropertiesFile = "AppProperties/database.properties";

class FileNames {
public:
    // The note's file, unique within the export; nothing for a note that goes into the
    // database properties.
    std::optional<std::filesystem::path> FileFor(const ExportedNote &note);

private:
    std::set<std::string> used_;  // case-folded: the files may land on a folder that ignores case
};

}  // namespace dxl::detail
