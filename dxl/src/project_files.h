// The files of an on-disk project as Domino Designer keeps them, and how a note remembers the
// file it came from, so that a folder export writes the same file again: the same path, the
// bytes around the element (declaration, DOCTYPE, line ends) and, for a design element kept
// as a file of its own beside its note's metadata (LotusScript and JavaScript libraries,
// images, style sheets, XPages ...), that file's bytes.
#pragma once

#include "notes/admin.h"

#include <optional>
#include <string>
#include <string_view>

namespace dxl::detail {

// The store-owned item that holds a note's FileRecord.
inline constexpr const char *kFileItem = "$DxlFile";

struct FileRecord {
    enum class Shape {
        Element,   // path holds the note's element (Forms/Order.form)
        Paired,    // path holds the content, path + ".metadata" the element
        Verbatim,  // path holds bytes the suite does not read (WebContent, an empty dbscript.lsdb)
        Database,  // path holds the <database> and the elements that have no file of their own
    };
    Shape shape = Shape::Element;
    std::string path;  // relative to the project folder, '/' between folders
    // Element, Paired: the element file's bytes before and after its root element.
    // Database: before holds the whole file as read, after the number of elements it held.
    std::string before;
    std::string after;
    // Paired (other than a LotusScript library, whose text is the note's script) and Verbatim:
    // the file's bytes. Database: the UNIDs (each followed by a blank) of the notes it held
    // that have a file of their own too.
    std::string content;
};

notes::admin::Item FileItem(const FileRecord &record);
// Nothing for a note without the item or with one this version cannot read.
std::optional<FileRecord> ReadFileItem(const notes::admin::Item *item);

// The project's own files, not part of the design: Eclipse's .project, .classpath and
// .settings/, and what source control keeps beside them (.git, .gitignore ...).
bool IsProjectHousekeeping(std::string_view path);

// Design files Designer keeps without a DXL element or metadata of their own: WebContent/,
// Java sources and archives, XPages' .xsp-config files, the XPages design properties.
bool IsVerbatimDesignFile(std::string_view path);

// A file that holds a design element's DXL by its extension (Forms/Order.form,
// Code/Agents/Archive.lsa ...): such an element has no metadata file beside it.
bool IsDxlElementFile(std::string_view path);

// A LotusScript library's text file (Code/ScriptLibraries/X.lss): its text is the note's
// $ScriptLib.
bool IsLotusScriptFile(std::string_view path);

// Code/dbscript.lsdb: the database script's file; an empty one means there is none.
bool IsDatabaseScriptFile(std::string_view path);

}  // namespace dxl::detail
