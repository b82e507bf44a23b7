#include "export_layout.h"

#include "win/case_folding.h"

#include <string_view>

namespace dxl::detail {

namespace admin = notes::admin;
namespace fs = std::filesystem;

namespace {

struct KindFolder {
    admin::NoteKind kind;
    std::string_view folder;
    std::string_view extension;
};

constexpr KindFolder kKindFolders[] = {
    {admin::NoteKind::Form, "Forms", ".form"},
    {admin::NoteKind::Subform, "SharedElements/Subforms", ".subform"},
    {admin::NoteKind::Agent, "Code/Agents", ".lsa"},
    {admin::NoteKind::ScriptLibrary, "Code/ScriptLibraries", ".lss"},
};

// A name as a file name: characters no file system takes become '_', and a name of dots
// alone cannot climb out of its folder.
std::string FileStem(const std::string &name)
{
    std::string stem;
    for (const char c : name) {
        const bool refused = static_cast<unsigned char>(c) < 0x20 ||
                             std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        stem += refused ? '_' : c;
    }
    if (stem.empty() || stem.find_first_not_of('.') == std::string::npos) stem = "_" + stem;
    return stem;
}

}  // namespace

std::optional<fs::path> FileNames::FileFor(const ExportedNote &note)
{
    const admin::NoteKind kind = admin::KindOf(note.summary.noteClass, note.summary.flags);
    if (kind == admin::NoteKind::DatabaseScript) return fs::path("Code/dbscript.lsdb");
    for (const KindFolder &entry : kKindFolders) {
        if (entry.kind != kind) continue;
        const std::string stem = FileStem(admin::DecodeTitle(note.summary.title).name);
        for (int copy = 1;; ++copy) {
            const std::string suffix = copy == 1 ? "" : " (" + std::to_string(copy) + ")";
            const fs::path file =
                fs::path(entry.folder) / (stem + suffix + std::string(entry.extension));
            if (used_.insert(win::text::FoldCase(file.generic_string())).second) return file;
        }
    }
    return std::nullopt;
}

}  // namespace dxl::detail
