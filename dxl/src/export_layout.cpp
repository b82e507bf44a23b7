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

// Kept design elements by their DXL tag.
struct TagFolder {
    std::string_view tag;
    std::string_view folder;
    std::string_view extension;
};

constexpr TagFolder kTagFolders[] = {
    {"view", "Views", ".view"},
    {"folder", "Folders", ".folder"},
    {"page", "Pages", ".page"},
    {"frameset", "Framesets", ".frameset"},
    {"outline", "SharedElements/Outlines", ".outline"},
    {"sharedfield", "SharedElements/Fields", ".field"},
    {"sharedcolumn", "SharedElements/Columns", ".column"},
    {"navigator", "SharedElements/Navigators", ".navigator"},
};

// A name as a file name, as Designer writes it: a character no file system takes becomes
// "_" and its two hex digits ("/" is "_2f"), and a name of dots alone cannot climb out of its
// folder. At most `limit` bytes, cut where a character (and an escape) ends.
std::string FileStem(const std::string &name, std::size_t limit)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string stem;
    std::size_t characterStart = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) characterStart = stem.size();
        const bool refused =
            byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        const std::string piece =
            refused ? std::string{'_', kDigits[byte >> 4], kDigits[byte & 0xF]} : std::string(1, c);
        if (stem.size() + piece.size() > limit) {
            stem.resize(characterStart);
            break;
        }
        stem += piece;
    }
    if (stem.empty() || stem.find_first_not_of('.') == std::string::npos) stem = "_" + stem;
    return stem;
}

std::optional<std::pair<std::string_view, std::string_view>> FolderOf(const ExportedNote &note)
{
    const admin::NoteKind kind = admin::KindOf(note.summary.noteClass, note.summary.flags);
    for (const KindFolder &entry : kKindFolders) {
        if (entry.kind == kind) return std::pair(entry.folder, entry.extension);
    }
    const std::string &tag = note.designTag.empty() ? note.tag : note.designTag;
    for (const TagFolder &entry : kTagFolders) {
        if (entry.tag == tag) return std::pair(entry.folder, entry.extension);
    }
    return std::nullopt;
}

}  // namespace

void FileNames::Reserve(const fs::path &file)
{
    used_.insert(win::text::FoldCase(file.generic_string()));
}

std::optional<fs::path> FileNames::FileFor(const ExportedNote &note)
{
    const admin::NoteKind kind = admin::KindOf(note.summary.noteClass, note.summary.flags);
    if (kind == admin::NoteKind::DatabaseScript) return fs::path("Code/dbscript.lsdb");
    const auto folder = FolderOf(note);
    const std::string &name = note.name;
    if (!folder || name.empty()) return std::nullopt;
    const std::string extension(folder->second);
    // A second note of one name gets its UNID after the name, as Designer gives it.
    const std::string unid = "(" + note.summary.unid + ")";
    for (const std::string &suffix : {std::string(), unid}) {
        const std::string stem = FileStem(name, kMaxFileName - extension.size() - suffix.size());
        const fs::path file = fs::path(folder->first) / (stem + suffix + extension);
        if (used_.insert(win::text::FoldCase(file.generic_string())).second) return file;
    }
    return std::nullopt;
}

}  // namespace dxl::detail
