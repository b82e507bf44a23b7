// Reading DXL sources: one file, or an on-disk project folder, into the elements to store,
// each with its own text as read and, from a project, the file it came from.
#pragma once

#include "note_content.h"
#include "note_identity.h"
#include "project_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dxl::detail {

struct SourceElement {
    std::string file;
    std::size_t line = 0;
    std::string name;  // the element's tag; "file" for a file kept verbatim
    std::string text;  // the element exactly as read (a database's start tag alone)
    std::optional<NoteContent> content;  // nothing: kept verbatim only
    std::string keptLabel;               // kept elements: "view All Orders" (KeptNoteLabel)
    NoteIdentity identity;               // the note it stands for
    bool databaseHeader = false;
    std::optional<FileRecord> projectFile;  // read from a project folder: where it goes back
};

struct Sources {
    std::vector<SourceElement> elements;
    // A project's files that are no part of the design (IsProjectHousekeeping), relative.
    std::vector<std::string> housekeeping;
};

// Throws Error naming the file, line and column of the first fault, and for two elements that
// name one note (RefuseRepeatedNotes); reads nothing past the size limit of a document.
Sources ReadSources(const std::filesystem::path &source);

}  // namespace dxl::detail
