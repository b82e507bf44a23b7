// Stores design elements read from sources in a database.
#pragma once

#include "design_source.h"

#include "notes/admin.h"

#include <string>
#include <vector>

namespace nsfadmin {

struct ImportedElement {
    DesignKind kind;
    NOTEID id;
    std::string title;  // "Name|alias|alias"
    bool replaced;
};

// Adds every element, or replaces the element of the same kind and name (ignoring case,
// keeping its note ID). All or nothing: one unit of work for the whole import.
std::vector<ImportedElement> importDesign(notes::admin::Database &database,
                                          const std::vector<DesignElement> &elements);

}  // namespace nsfadmin
