#include "dxl_sources.h"

#include "kept_notes.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace dxl::detail {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 13> kSourceExtensions = {
    ".dxl",  ".form", ".subform", ".lsa",  ".fa",    ".ja",      ".lss",
    ".lsdb", ".view", ".folder",  ".page", ".field", ".frameset"};

// Read in pieces, never further than one byte past the limit, whatever size the file claims
// or takes on while it is read.
std::string ReadLimited(const fs::path &file, std::size_t limit)
{
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(name, 0, "cannot be read");
    std::string text;
    std::vector<char> piece(1u << 16);
    while (text.size() <= limit && in) {
        const std::size_t wanted = std::min(piece.size(), limit + 1 - text.size());
        in.read(piece.data(), static_cast<std::streamsize>(wanted));
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw Error(name, 0, "cannot be read");
    if (text.size() > limit)
        throw Error(name, 0,
                    "is larger than " + std::to_string(limit) +
                        " bytes, the limit for a DXL document");
    return text;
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

void ReadFile(const fs::path &file, std::vector<SourceElement> &elements)
{
    const XmlLimits limits;
    const std::string source = ReadLimited(file, limits.maxBytes);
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

// A folder's sources in path order. Links are followed only to files inside the folder, so a
// project cannot make the import read what lies elsewhere.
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
        if (entry.is_symlink(error)) {
            const fs::path target = fs::canonical(entry.path(), error);
            const auto [outside, ignored] =
                std::mismatch(root.begin(), root.end(), target.begin(), target.end());
            if (error || outside != root.end())
                throw Error(entry.path().string(), 0, "is a link that leads out of the folder");
        }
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
            ReadFile(file, elements);
        if (elements.empty()) throw Error(source.string(), 0, "holds no DXL files");
    } else {
        if (!fs::is_regular_file(source, error))
            throw Error(source.string(), 0, "cannot be read: no such file");
        ReadFile(source, elements);
    }
    return elements;
}

}  // namespace dxl::detail
