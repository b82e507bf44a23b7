// Writing notes as DXL: a note read from DXL gives back its kept text, brought in line with
// what changed in the store since; any other note is written from its items.
#include "dxl/dxl.h"

#include "export_layout.h"
#include "item_values.h"
#include "kept_notes.h"
#include "note_content.h"
#include "tavo/note_id.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace dxl {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using detail::ExportedNote;

namespace {

constexpr const char *kDeclaration = "<?xml version='1.0' encoding='utf-8'?>\n";
constexpr const char *kNamespace = "http://www.lotus.com/dxl";

std::string NoteLabel(const admin::Database &database, NOTEID id)
{
    return database.FileName() + " " + tavo::NoteIdText(id);
}

// One read of the whole database: the notes as of one moment, under one lock for all of
// them instead of one per note. Nothing is written, so nothing is ever committed. A file
// this process may not lock for writing (write-protected, or another writer holds it) is
// read note by note instead, as any reader reads it.
class Snapshot {
public:
    explicit Snapshot(const admin::Database &database) : reader_(database)
    {
        try {
            unit_.emplace(reader_);
        } catch (LNSTATUS) {
        }
    }

private:
    admin::Database reader_;
    std::optional<admin::Database::Transaction> unit_;
};

bool Unchanged(const detail::NoteContent &stored, const std::vector<admin::Item> &current)
{
    return stored.items.size() == current.size() &&
           std::all_of(stored.items.begin(), stored.items.end(), [&](const admin::Item &item) {
               return std::any_of(current.begin(), current.end(), [&](const admin::Item &now) {
                   return detail::SameItem(item, now);
               });
           });
}

std::optional<ExportedNote> ExportNote(const admin::Database &database, NOTEID id)
{
    const admin::Note note = database.OpenNote(id);
    ExportedNote exported;
    exported.summary = note.Summary();
    const admin::Item *source = note.FindItem(detail::kSourceItem);
    if (!source || source->texts.empty()) {
        std::optional<XmlNode> element = detail::NewElement(exported.summary, note.Items());
        if (!element) return std::nullopt;
        exported.tag = element->name;
        exported.xml = WriteXml(*element);
        return exported;
    }
    const std::string &text = source->texts.front();
    const std::string label = NoteLabel(database, id);
    XmlNode element = ParseXml(text, label).root;
    exported.tag = element.name;
    exported.databaseHeader =
        exported.summary.noteClass == detail::kKeptNoteClass && element.name == "database";
    const std::optional<detail::NoteContent> stored = detail::ReadContent(element, label);
    if (!stored) {
        exported.xml = text;
        return exported;
    }
    const std::vector<admin::Item> current = detail::ComparableItems(stored->kind, note.Items());
    if (Unchanged(*stored, current)) {
        exported.xml = text;
        return exported;
    }
    detail::PatchElement(element, *stored, current);
    exported.xml = WriteXml(element);
    return exported;
}

std::vector<NOTEID> SelectedNotes(const admin::Database &database,
                                  const std::vector<std::string> &elements)
{
    std::vector<NOTEID> ids;
    if (elements.empty()) {
        for (const admin::NoteSummary &summary : database.Notes())
            ids.push_back(summary.id);
        return ids;
    }
    for (const std::string &name : elements) {
        const std::vector<admin::NoteSummary> named = database.DesignNotesNamed(name);
        if (named.empty())
            throw Error(database.FileName(), 0, "has no design element named \"" + name + "\"");
        for (const admin::NoteSummary &summary : named)
            ids.push_back(summary.id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::optional<ExportedNote> DatabaseHeader(const admin::Database &database)
{
    for (const admin::NoteSummary &summary : database.Notes(detail::kKeptNoteClass)) {
        if (summary.noteClass != detail::kKeptNoteClass) continue;
        const admin::Note note = database.OpenNote(summary.id);
        const admin::Item *source = note.FindItem(detail::kSourceItem);
        if (!source || source->texts.empty() || !source->texts.front().starts_with("<database"))
            continue;
        std::optional<ExportedNote> header = ExportNote(database, summary.id);
        if (header && header->databaseHeader) return header;
    }
    return std::nullopt;
}

struct ExportedNotes {
    std::vector<ExportedNote> elements;  // the notes selected, the database's properties left out
    std::optional<ExportedNote> header;  // the database's properties: its kept <database> tag
};

ExportedNotes ExportNotes(const admin::Database &database, const std::vector<std::string> &elements)
{
    ExportedNotes exported;
    for (const NOTEID id : SelectedNotes(database, elements)) {
        std::optional<ExportedNote> note = ExportNote(database, id);
        if (!note) continue;
        if (!note->databaseHeader)
            exported.elements.push_back(std::move(*note));
        else if (!exported.header)
            exported.header = std::move(note);
    }
    // Elements named alone leave the header out of the pass: it is looked up by itself.
    if (!elements.empty()) exported.header = DatabaseHeader(database);
    return exported;
}

// The <database> start tag: the kept one with the database's present title, else a new one.
XmlNode DatabaseElement(const admin::Database &database, const std::optional<ExportedNote> &header)
{
    XmlNode element = header ? ParseXml(header->xml, NoteLabel(database, header->summary.id)).root
                             : XmlNode::Element("database", {{"xmlns", kNamespace}});
    element.children.clear();
    element.SetAttribute("title", database.Title());
    if (!header) element.SetAttribute("replicaid", database.ReplicaId());
    return element;
}

// A <database> document of the notes given: the start tag, one element a line.
std::string DatabaseDocument(const admin::Database &database,
                             const std::optional<ExportedNote> &header,
                             const std::vector<const ExportedNote *> &notes)
{
    std::string tag = WriteXml(DatabaseElement(database, header));
    tag.erase(tag.size() - 2);  // "/>"
    std::string out = kDeclaration + tag + ">\n";
    for (const ExportedNote *note : notes) {
        out += note->xml;
        out += '\n';
    }
    out += "</database>\n";
    return out;
}

// A file of its own is a document of its own, so it names the DXL namespace.
std::string ElementDocument(const ExportedNote &note)
{
    std::string xml = note.xml;
    const XmlNode root = ParseXml(xml, note.tag).root;
    if (!root.Attribute("xmlns"))
        xml.insert(1 + root.name.size(), std::string(" xmlns='") + kNamespace + "'");
    return kDeclaration + xml + "\n";
}

void WriteTextFile(const fs::path &file, const std::string &text)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw Error(file.string(), 0, "cannot be written");
}

// The files of a folder export and their texts, read from one snapshot and written after it.
std::vector<std::pair<fs::path, std::string>> FolderFiles(const admin::Database &database,
                                                          const std::vector<std::string> &elements)
{
    const Snapshot snapshot(database);
    const ExportedNotes exported = ExportNotes(database, elements);
    std::vector<std::pair<fs::path, std::string>> files;
    std::vector<const ExportedNote *> unfiled;
    detail::FileNames names;
    for (const ExportedNote &note : exported.elements) {
        if (std::optional<fs::path> file = names.FileFor(note))
            files.emplace_back(*file, ElementDocument(note));
        else
            unfiled.push_back(&note);
    }
    // The database's properties come along when the whole database is written.
    if (!unfiled.empty() || (elements.empty() && exported.header))
        files.emplace_back(detail::kDatabasePropertiesFile,
                           DatabaseDocument(database, exported.header, unfiled));
    return files;
}

}  // namespace

std::string ExportDxlDocument(const admin::Database &database,
                              const std::vector<std::string> &elements)
{
    const Snapshot snapshot(database);
    const ExportedNotes exported = ExportNotes(database, elements);
    std::vector<const ExportedNote *> all;
    for (const ExportedNote &note : exported.elements)
        all.push_back(&note);
    return DatabaseDocument(database, exported.header, all);
}

std::vector<fs::path> ExportDxlFolder(const admin::Database &database, const fs::path &folder,
                                      const std::vector<std::string> &elements)
{
    std::vector<fs::path> written;
    for (const auto &[file, text] : FolderFiles(database, elements)) {
        WriteTextFile(folder / file, text);
        written.push_back(file);
    }
    return written;
}

}  // namespace dxl
