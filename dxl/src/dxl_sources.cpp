#include "dxl_sources.h"

#include "kept_notes.h"
#include "notes/confined_file.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace dxl::detail {

namespace fs = std::filesystem;

namespace {

// A file of the folder (none: a file named on its own), read through its descriptor: a link
// that leads out of the folder is refused even when it is swapped in after the listing.
std::string ReadLimited(const notes::ConfinedFolder &folder, const std::string &file,
                        std::size_t limit, const std::string &name)
{
    const notes::ConfinedRead read = folder.Read(file, limit);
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
    if (!entry.content) entry.keptLabel = KeptNoteLabel(element);
    entry.identity = IdentityOf(element, entry.content);
    return entry;
}

// A file of one root element, or a <database> of many. relative: the file's path in its
// project (empty for a file named on its own).
void ReadDxl(std::string_view source, const std::string &name, const std::string &relative,
             std::vector<SourceElement> &elements)
{
    const XmlDocument document = ParseXml(source, name);
    const XmlNode &root = document.root;
    if (root.name != "database") {
        SourceElement entry = ElementOf(root, source, name);
        if (!relative.empty())
            entry.projectFile = {FileRecord::Shape::Element,
                                 relative,
                                 std::string(source.substr(0, root.begin)),
                                 std::string(source.substr(root.end)),
                                 {}};
        elements.push_back(std::move(entry));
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
    entry.identity = IdentityOf(header, std::nullopt);
    std::size_t held = 0;
    for (const XmlNode &child : root.children)
        held += child.isText ? 0 : 1;
    if (!relative.empty())
        entry.projectFile = {
            FileRecord::Shape::Database, relative, std::string(source), std::to_string(held), {}};
    elements.push_back(std::move(entry));
    for (const XmlNode &child : root.children) {
        if (!child.isText) elements.push_back(ElementOf(child, source, name));
    }
}

// A design element kept as a file beside its note's metadata: the note is the metadata's
// element; a LotusScript library's text is its script, any other file's bytes are kept.
void ReadPaired(const std::string &metadata, const std::string &metadataName,
                const std::string &content, const std::string &relative,
                std::vector<SourceElement> &elements)
{
    ReadDxl(metadata, metadataName, relative + ".metadata", elements);
    SourceElement &entry = elements.back();
    if (entry.databaseHeader)
        throw Error(metadataName, entry.line, "a <database> where a note's metadata belongs");
    entry.projectFile->shape = FileRecord::Shape::Paired;
    entry.projectFile->path = relative;
    if (IsLotusScriptFile(relative) && entry.content &&
        entry.content->kind == notes::admin::NoteKind::ScriptLibrary) {
        entry.content->items.push_back(notes::admin::Item::Text("$ScriptLib", content));
    } else {
        entry.projectFile->content = content;
    }
}

void AddVerbatim(const std::string &name, const std::string &relative, std::string content,
                 std::vector<SourceElement> &elements)
{
    SourceElement entry;
    entry.file = name;
    entry.name = "file";
    entry.keptLabel = relative;
    entry.identity.nameKey = "file " + relative;
    entry.identity.label = relative;
    entry.projectFile = {FileRecord::Shape::Verbatim, relative, {}, {}, std::move(content)};
    elements.push_back(std::move(entry));
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A file of the project's own is named in the report; one in a folder of its own (.git/,
// .settings/, META-INF/ ...) by that folder, once. Files come in path order, so a folder's
// files follow each other.
void NameHousekeeping(const std::string &relative, std::vector<std::string> &named)
{
    const std::size_t slash = relative.find('/');
    std::string entry = slash == std::string::npos ? relative : relative.substr(0, slash + 1);
    if (named.empty() || named.back() != entry) named.push_back(std::move(entry));
}

// Paths compared as sequences of names, as fs::path orders them: "/" ranks below every
// character a name can hold.
bool InPathOrder(const std::string &left, const std::string &right)
{
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
            const auto rank = [](char c) {
                return c == '/' ? 0 : static_cast<unsigned char>(c) + 1;
            };
            return rank(a) < rank(b);
        });
}

// A folder's files in path order, relative to it. Links are listed as they are; ReadLimited
// refuses those that lead out of the folder, so a project cannot make the import read what
// lies elsewhere.
std::vector<std::string> FolderFiles(const fs::path &folder)
{
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) throw Error(folder.string(), 0, "cannot be read: " + error.message());
    const std::size_t rootLength = root.native().size() + (root.native().ends_with('/') ? 0 : 1);
    std::vector<std::string> files;
    fs::recursive_directory_iterator walk(root, error);
    if (error) throw Error(folder.string(), 0, "cannot be read: " + error.message());
    for (const fs::directory_entry &entry : walk) {
        if (entry.is_directory(error)) continue;
        files.push_back(entry.path().native().substr(rootLength));
    }
    std::sort(files.begin(), files.end(), InPathOrder);
    return files;
}

// An on-disk project: every file is a design element's DXL, a file beside its metadata, a
// design file kept verbatim, or one of the project's own (named in the report); anything else
// is refused where it cannot be read.
void ReadProject(const fs::path &folder, Sources &sources)
{
    const XmlLimits limits;
    const notes::ConfinedFolder confined(folder);
    const std::vector<std::string> files = FolderFiles(folder);
    const std::set<std::string> paths(files.begin(), files.end());
    std::string folderName = folder.string();
    if (!folderName.ends_with('/')) folderName += '/';
    for (const std::string &relative : files) {
        if (IsProjectHousekeeping(relative)) {
            NameHousekeeping(relative, sources.housekeeping);
            continue;
        }
        const std::string described = relative.substr(0, relative.size() - 9);
        if (relative.ends_with(".metadata") && paths.contains(described)) {
            // A design element's file holds its whole note: metadata beside it is none of it.
            if (IsDxlElementFile(described)) sources.housekeeping.push_back(relative);
            continue;  // else read with its file
        }
        const std::string name = folderName + relative;
        const std::string bytes = ReadLimited(confined, name, limits.maxBytes, name);
        if (paths.contains(relative + ".metadata") && !IsDxlElementFile(relative)) {
            const std::string metadataName = name + ".metadata";
            const std::string metadata =
                ReadLimited(confined, metadataName, limits.maxBytes, metadataName);
            ReadPaired(metadata, metadataName, bytes, relative, sources.elements);
        } else if (IsVerbatimDesignFile(relative) ||
                   (IsDatabaseScriptFile(relative) && IsBlank(bytes))) {
            AddVerbatim(name, relative, bytes, sources.elements);
        } else {
            ReadDxl(bytes, name, relative, sources.elements);
        }
    }
}

// Designer writes some notes twice: the icon note inside AppProperties/database.properties
// and again in Resources/IconNote, with one UNID. The note's own file is the one read; the
// <database> remembers the UNIDs (FileRecord::content), so that a folder export writes it as
// read only while those notes are as read too.
void MergeNotesWrittenTwice(std::vector<SourceElement> &elements)
{
    std::set<std::string> filed;
    SourceElement *header = nullptr;
    for (SourceElement &element : elements) {
        if (!element.projectFile) continue;
        if (element.projectFile->shape == FileRecord::Shape::Database)
            header = &element;
        else if (!element.identity.unid.empty())
            filed.insert(element.identity.unid);
    }
    if (!header) return;
    std::set<std::string> twice;
    for (const SourceElement &element : elements) {
        if (!element.projectFile && !element.databaseHeader &&
            filed.contains(element.identity.unid))
            twice.insert(element.identity.unid);
    }
    if (twice.empty()) return;
    FileRecord &record = *header->projectFile;
    record.after = std::to_string(std::stoul(record.after) - twice.size());
    for (const std::string &unid : twice)
        record.content += unid + " ";
    std::erase_if(elements, [&](const SourceElement &element) {
        return !element.projectFile && !element.databaseHeader &&
               twice.contains(element.identity.unid);
    });
}

}  // namespace

Sources ReadSources(const fs::path &source)
{
    Sources sources;
    std::error_code error;
    if (fs::is_directory(source, error)) {
        ReadProject(source, sources);
        MergeNotesWrittenTwice(sources.elements);
        if (sources.elements.empty()) throw Error(source.string(), 0, "holds no DXL files");
    } else {
        if (!fs::is_regular_file(source, error))
            throw Error(source.string(), 0, "cannot be read: no such file");
        const std::string name = source.string();
        ReadDxl(ReadLimited(notes::ConfinedFolder({}), name, XmlLimits().maxBytes, name), name, {},
                sources.elements);
    }
    std::vector<IdentifiedElement> identified;
    identified.reserve(sources.elements.size());
    for (const SourceElement &element : sources.elements)
        identified.push_back({&element.identity, element.file, element.line});
    RefuseRepeatedNotes(identified);
    return sources;
}

}  // namespace dxl::detail
