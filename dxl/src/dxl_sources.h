// Reading DXL sources: one file, or a folder of per-element files, into the elements to
// store, each with its own text as read.
#pragma once

#include "note_content.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dxl::detail {

struct SourceElement {
    std::string file;
    std::size_t line = 0;
    std::string name;  // the element's tag
    std::string text;  // the element exactly as read (a database's start tag alone)
    std::optional<NoteContent> content;  // nothing: kept verbatim only
    std::string keptLabel;               // kept elements: "view All Orders" (KeptNoteLabel)
    std::string unid;                    // documents: NoteinfoUnid, if they carry one
    bool databaseHeader = false;
};

// Throws Error naming the file and line of the first fault; reads nothing past the size
// limit of a document.
std::vector<SourceElement> ReadSources(const std::filesystem::path &source);

// Whether a folder's file is a DXL source, by the extensions on-disk projects use.
bool IsDxlSourceName(const std::filesystem::path &file);

}  // namespace dxl::detail
