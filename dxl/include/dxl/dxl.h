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
#include <optional>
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
    // An existing database kept its own properties: the import's <database> was not taken.
    bool databasePropertiesIgnored = false;
    // A project's own files, no part of the design (.project; a folder of them such as
    // .settings/ or .git/ once, with its trailing "/"), left alone.
    std::vector<std::string> notDesign;
};

struct ImportOptions {
    // Into an existing database: take the title and options of the import's <database>
    // (never its replica ID or path). A new database always takes them.
    bool databaseProperties = false;
};

// Creates or updates databaseFile from source: a DXL file, or a folder of per-element DXL
// files as on-disk projects keep them (read in path order). Every source is read and checked
// before the database is touched; storing is one unit of work, and a database file this
// import made is removed again when it fails (never one it did not make).
//
// A note keeps the UNID its source carries. An element replaces the note of its UNID, else
// (design elements) the note of its class and name; a document only the note of its UNID.
// Two elements that name one note are refused. Throws Error for the sources (and for a UNID
// that another kind of note bears), LNSTATUS for the store.
ImportReport ImportDxl(const std::filesystem::path &databaseFile,
                       const std::filesystem::path &source, const std::string &userName,
                       const ImportOptions &options = {});

// One <database> document of the notes named (design elements by name or alias; every note
// when none is named). Throws Error for a name that names nothing.
std::string ExportDxlDocument(const notes::admin::Database &database,
                              const std::vector<std::string> &elements);

// Why an export could not write the note once a reference to the subform named is appended
// to the end of its body, as the engine appends it; nothing when it can. Only a body kept as
// Notes' own records (a raw form) limits what can be written; a note not read from DXL is
// written from its items and takes any body.
std::optional<std::string> WhyExportCannotShowAppendedSubform(const notes::admin::Note &note,
                                                              const std::string &subformName);

// The same as per-element files under folder (created when missing), laid out as on-disk
// projects keep them; the database's properties and the notes without a file of their own go
// into AppProperties/database.properties. Returns the files written, relative to folder.
std::vector<std::filesystem::path> ExportDxlFolder(const notes::admin::Database &database,
                                                   const std::filesystem::path &folder,
                                                   const std::vector<std::string> &elements);

// A note the suite keeps as the DXL it came in (a view, a page, a raw note, a project file
// kept verbatim ...), named as an administrator knows it: kind "view", name "All Orders"
// (a raw note: the kind its class and $Flags make it, and its $TITLE; a verbatim file: kind
// "file" and its path). Nothing for any other note.
struct KeptElement {
    std::string kind;
    std::string name;
};
std::optional<KeptElement> DescribeKeptNote(const notes::admin::Database &database, NOTEID id);

}  // namespace dxl
