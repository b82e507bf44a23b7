// DXL, the Domino XML format, in and out of the suite's Notes databases, over the Notes
// administration API. What the store has a model for (design elements' names and aliases,
// items of text, numbers and times, form bodies of paragraphs, fields and subform references,
// LotusScript) is stored as the store's own notes and items; everything else an element
// holds is kept verbatim beside it and written back unchanged, so that import then export
// gives the same XML apart from whitespace.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dxl {

struct ImportedNote {
    std::string element;  // the DXL element it came from: "form", "note", "view" ...
    NOTEID id = 0;
    std::string title;  // "Name|alias" for design elements
    bool replaced = false;
};

struct ImportReport {
    bool created = false;  // the database file was made by this import
    std::vector<ImportedNote> notes;
};

// Creates or updates databaseFile from source: a DXL file, or a folder of per-element DXL
// files as on-disk projects keep them (read in path order). Every source is read and checked
// before the database is touched; storing is one unit of work, and a database this import
// created is removed again when it fails. Throws Error for the sources, LNSTATUS for the store.
ImportReport ImportDxl(const std::filesystem::path &databaseFile,
                       const std::filesystem::path &source, const std::string &userName);

// One <database> document of the notes named (design elements by name or alias; every note
// when none is named). Throws Error for a name that names nothing.
std::string ExportDxlDocument(const notes::admin::Database &database,
                              const std::vector<std::string> &elements);

// The same as per-element files under folder (created when missing), laid out as on-disk
// projects keep them; the database's properties and the notes without a file of their own go
// into AppProperties/database.properties. Returns the files written, relative to folder.
std::vector<std::filesystem::path> ExportDxlFolder(const notes::admin::Database &database,
                                                   const std::filesystem::path &folder,
                                                   const std::vector<std::string> &elements);

}  // namespace dxl
