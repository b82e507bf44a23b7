#include "dxl_sources.h"

#include "kept_notes.h"
#include "notes/confined_file.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dxl::detail {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 13> kSourceExtensions = {
    ".dxl",  ".form", ".subform", ".lsa",  ".fa",    ".ja",      ".lss",
    ".lsdb", ".view", ".folder",  ".page", ".field", ".frameset"};

// A file of the folder (none: a file named on its own), read through its descriptor: a link
// that leads out of the folder is refused even when it is swapped in after the listing.
std::string ReadLimited(const fs::path &folder, const fs::path &file, std::size_t limit)
{
    const std::string name = file.string();
    const notes::ConfinedRead read = notes::ReadConfinedFile(folder, file, limit);
    using Outcome = notes::ConfinedRead::Outcome;
    switch (read.outcome) {
    case Outcome::Read: return read.bytes;
    case Outcome::LeavesFolder: throw Error(name, 0, "is a link that leads out of the folder");
    case Outcome::TooLarge:
        throw Error(name, 0,
                    "is larger than " + std::to_string(limit) +
                        " bytes, the limit for a DXL document");
    case Outcome::Missing:
    case Outcome::NotRegularFile:
    case Outcome::Unreadable: break;
    }
    throw Error(name, 0, "cannot be read");
}

SourceElement ElementOf(const XmlNode &element, std::string_view source, const std::string &file)
{
    SourceElement entry;
    entry.file = file;
    entry.line = element.line;
    entry.name = element.name;
    entry.text = std::string(source.substr(element.begin, element.end - element.begin));
    entry.content = ReadContent(element, file);
    if (!entry.content)
        entry.keptLabel = KeptNoteLabel(element);
    else if (entry.content->kind == notes::admin::NoteKind::Document)
        entry.unid = NoteinfoUnid(element);
    return entry;
}

void ReadFile(const fs::path &folder, const fs::path &file, std::vector<SourceElement> &elements)
{
    const XmlLimits limits;
    const std::string source = ReadLimited(folder, file, limits.maxBytes);
    const std::string name = file.string();
    const XmlDocument document = ParseXml(source, name, limits);
    const XmlNode &root = document.root;
    if (root.name != "database") {
        elements.push_back(ElementOf(root, source, name));
        return;
    }
    // The start tag alone: copying the whole tree only to drop its children would cost as
    // much as reading it.
    const XmlNode header = XmlNode::Element(root.name, root.attributes);
    SourceElement entry;
    entry.file = name;
    entry.line = root.line;
    entry.name = root.name;
    entry.text = WriteXml(header);
    entry.databaseHeader = true;
    entry.keptLabel = KeptNoteLabel(header);
    elements.push_back(std::move(entry));
    for (const XmlNode &child : root.children) {
        if (!child.isText) elements.push_back(ElementOf(child, source, name));
    }
}

// A folder's sources in path order. Links are listed as they are; ReadFile refuses those that
// lead out of the folder, so a project cannot make the import read what lies elsewhere.
std::vector<fs::path> FolderSources(const fs::path &folder)
{
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) throw Error(folder.string(), 0, "cannot be read: " + error.message());
    std::vector<fs::path> files;
    fs::recursive_directory_iterator walk(root, error);
    if (error) throw Error(folder.string(), 0, "cannot be read: " + error.message());
    for (const fs::directory_entry &entry : walk) {
        if (!IsDxlSourceName(entry.path()) || !entry.is_regular_file(error)) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool IsDxlSourceName(const fs::path &file)
{
    if (file.filename() == "database.properties") return true;
    const std::string extension = file.extension().string();
    return std::find(kSourceExtensions.begin(), kSourceExtensions.end(), extension) !=
           kSourceExtensions.end();
}

std::vector<SourceElement> ReadSources(const fs::path &source)
{
    std::vector<SourceElement> elements;
    std::error_code error;
    if (fs::is_directory(source, error)) {
        for (const fs::path &file : FolderSources(source))
            ReadFile(source, file, elements);
        if (elements.empty()) throw Error(source.string(), 0, "holds no DXL files");
    } else {
        if (!fs::is_regular_file(source, error))
            throw Error(source.string(), 0, "cannot be read: no such file");
        ReadFile({}, source, elements);
    }
    return elements;
}

}  // namespace dxl::detail
