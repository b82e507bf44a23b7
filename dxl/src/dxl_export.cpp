// Writing notes as DXL: a note read from DXL gives back its kept text, brought in line with
// what changed in the store since; any other note is written from its items.
#include "dxl/dxl.h"

#include "export_layout.h"
#include "item_values.h"
#include "kept_notes.h"
#include "kept_script.h"
#include "note_content.h"
#include "note_identity.h"
#include "project_writer.h"
#include "raw_form_body.h"
#include "source_splice.h"
#include "tavo/note_id.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>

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

// A paired LotusScript library's script goes to its own file, not into its metadata.
std::optional<std::string> TakeScriptFile(const ExportedNote &exported,
                                          std::vector<admin::Item> &current)
{
    if (!exported.file || exported.file->shape != detail::FileRecord::Shape::Paired ||
        !detail::IsLotusScriptFile(exported.file->path))
        return std::nullopt;
    const auto script = std::find_if(current.begin(), current.end(), [](const admin::Item &item) {
        return detail::SameItemName(item.name, "$ScriptLib");
    });
    if (script == current.end()) return std::string();
    std::string text = script->texts.empty() ? std::string() : script->texts.front();
    current.erase(script);
    return text;
}

// forFolder: the note goes to a project folder, where a paired file holds its content.
std::optional<ExportedNote> ExportElement(const admin::Database &database, NOTEID id,
                                          bool forFolder)
{
    const admin::Note note = database.OpenNote(id);
    ExportedNote exported;
    exported.summary = note.Summary();
    exported.file = detail::ReadFileItem(note.FindItem(detail::kFileItem));
    if (exported.file) exported.content = exported.file->content;
    if (exported.file && exported.file->shape == detail::FileRecord::Shape::Verbatim) {
        exported.tag = "file";
        exported.asRead = true;
        return exported;
    }
    const admin::Item *source = note.FindItem(detail::kSourceItem);
    if (!source || source->texts.empty()) {
        std::optional<XmlNode> element = detail::NewElement(exported.summary, note.Items());
        if (!element) return std::nullopt;
        exported.tag = element->name;
        exported.name = admin::DecodeTitle(exported.summary.title).name;
        exported.xml = WriteXml(*element);
        return exported;
    }
    const std::string &text = source->texts.front();
    const std::string label = NoteLabel(database, id);
    XmlNode element = ParseXml(text, label).root;
    exported.tag = element.name;
    exported.databaseHeader =
        exported.summary.noteClass == detail::kKeptNoteClass && element.name == "database";
    if (exported.summary.noteClass != detail::kKeptNoteClass) {
        exported.name = admin::DecodeTitle(exported.summary.title).name;
    } else {
        detail::KeptDesign design = detail::KeptDesignOf(element);
        exported.name = std::move(design.name);
        exported.designTag = std::move(design.tag);
    }
    // A note that replaced another by name kept that note's UNID; its element says so.
    const std::string kept = detail::NoteinfoUnid(element);
    const bool unidChanged = !kept.empty() && kept != exported.summary.unid;
    std::optional<detail::NoteContent> stored = detail::ReadContent(element, label);
    std::vector<admin::Item> current =
        stored ? detail::ComparableItems(stored->kind, note.Items()) : std::vector<admin::Item>();
    if (forFolder) {
        if (std::optional<std::string> script = TakeScriptFile(exported, current))
            exported.content = std::move(*script);
    }
    bool itemsChanged = stored && !Unchanged(*stored, current);
    // A raw form's body that gained subforms is patched in the kept text itself, so every
    // byte but the added ones stays as read; what else changed is patched as in any element.
    std::optional<std::string> appended =
        itemsChanged ? detail::AppendRawSubforms(text, element, *stored, current, label)
                     : std::nullopt;
    // So is a database script, in the shape it came in.
    if (!appended && itemsChanged)
        appended = detail::PatchedScript(text, element, *stored, current, label);
    if (appended) {
        element = ParseXml(*appended, label).root;
        stored = detail::ReadContent(element, label);
        detail::TakeAppendedItems(*stored, current);
        detail::TakePatchedScript(*stored, current);
        itemsChanged = !Unchanged(*stored, current);
    }
    if (!unidChanged && !itemsChanged) {
        exported.xml = appended ? std::move(*appended) : text;
        exported.asRead = !appended;
        return exported;
    }
    // The changed element is written against its kept text, so only the change shows in a diff.
    const XmlNode original = element;
    if (itemsChanged) detail::PatchElement(element, *stored, current);
    if (unidChanged) element.Child("noteinfo")->SetAttribute("unid", exported.summary.unid);
    exported.xml = detail::SpliceElement(element, original, appended ? *appended : text);
    return exported;
}

// In a folder, a LotusScript library not read from a project goes as Designer keeps one: its
// script in a file of its own, its note in the metadata beside it.
void SplitLibraryScript(const admin::Note &note, ExportedNote &exported)
{
    const admin::Item *script = note.FindItem("$ScriptLib");
    exported.content = script && !script->texts.empty() ? script->texts.front() : std::string();
    exported.libraryMetadata =
        WriteXml(detail::WithoutLibraryScript(ParseXml(exported.xml, exported.summary.title).root));
}

std::optional<ExportedNote> ExportNote(const admin::Database &database, NOTEID id, bool forFolder)
{
    std::optional<ExportedNote> exported = ExportElement(database, id, forFolder);
    if (exported && forFolder && !exported->file &&
        admin::KindOf(exported->summary.noteClass, exported->summary.flags) ==
            admin::NoteKind::ScriptLibrary)
        SplitLibraryScript(database.OpenNote(id), *exported);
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
        std::optional<ExportedNote> header = ExportNote(database, summary.id, false);
        if (header && header->databaseHeader) return header;
    }
    return std::nullopt;
}

struct ExportedNotes {
    std::vector<ExportedNote> elements;  // the notes selected, the database's properties left out
    std::optional<ExportedNote> header;  // the database's properties: its kept <database> tag
};

ExportedNotes ExportNotes(const admin::Database &database, const std::vector<std::string> &elements,
                          bool forFolder)
{
    ExportedNotes exported;
    for (const NOTEID id : SelectedNotes(database, elements)) {
        std::optional<ExportedNote> note = ExportNote(database, id, forFolder);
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
    // The database's own replica ID, whatever a tag imported into it said.
    const std::string *replicaId = element.Attribute("replicaid");
    const std::string own = database.ReplicaId();
    const bool sameReplica =
        replicaId && std::equal(replicaId->begin(), replicaId->end(), own.begin(), own.end(),
                                [](char a, char b) {
                                    return std::toupper(static_cast<unsigned char>(a)) ==
                                           std::toupper(static_cast<unsigned char>(b));
                                });
    if (!header || (replicaId && !sameReplica)) element.SetAttribute("replicaid", own);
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

// The kept <database> tag says what the database says now (its title, its replica ID).
bool HeaderAsRead(const admin::Database &database, const ExportedNote &header)
{
    XmlNode kept = ParseXml(header.xml, NoteLabel(database, header.summary.id)).root;
    kept.children.clear();
    return WriteXml(kept) == WriteXml(DatabaseElement(database, header));
}

// AppProperties/database.properties: as read when neither the database's properties nor any
// element it held changed, else written anew.
std::string PropertiesDocument(const admin::Database &database, const ExportedNotes &exported,
                               const std::vector<const ExportedNote *> &unfiled)
{
    const std::optional<ExportedNote> &header = exported.header;
    if (!header || !header->file || header->file->shape != detail::FileRecord::Shape::Database)
        return DatabaseDocument(database, header, unfiled);
    // The notes it held that have a file of their own as well (the icon note).
    std::vector<const ExportedNote *> held = unfiled;
    std::istringstream twice(header->file->content);
    for (std::string unid; twice >> unid;) {
        const auto note = std::find_if(
            exported.elements.begin(), exported.elements.end(),
            [&](const ExportedNote &candidate) { return candidate.summary.unid == unid; });
        if (note == exported.elements.end()) return DatabaseDocument(database, header, unfiled);
        held.push_back(&*note);
    }
    const bool asRead = header->file->after == std::to_string(unfiled.size()) &&
                        std::all_of(held.begin(), held.end(),
                                    [](const ExportedNote *note) { return note->asRead; }) &&
                        HeaderAsRead(database, *header);
    return asRead ? header->file->before : DatabaseDocument(database, header, unfiled);
}

// A note read from a project goes back to the files it came from.
void AddProjectFiles(const ExportedNote &note, detail::ProjectFiles &files)
{
    const detail::FileRecord &file = *note.file;
    using Shape = detail::FileRecord::Shape;
    switch (file.shape) {
    case Shape::Element: files.emplace_back(file.path, file.before + note.xml + file.after); break;
    case Shape::Paired:
        files.emplace_back(file.path + ".metadata", file.before + note.xml + file.after);
        files.emplace_back(file.path, note.content);
        break;
    case Shape::Verbatim: files.emplace_back(file.path, note.content); break;
    case Shape::Database: break;
    }
}

// The files of a folder export and their texts, read from one snapshot and written after it.
detail::ProjectFiles FolderFiles(const admin::Database &database,
                                 const std::vector<std::string> &elements)
{
    const Snapshot snapshot(database);
    const ExportedNotes exported = ExportNotes(database, elements, true);
    detail::ProjectFiles files;
    std::vector<const ExportedNote *> unfiled;
    detail::FileNames names;
    // A project's own files keep their paths; a note without one takes no path of theirs.
    for (const ExportedNote &note : exported.elements) {
        if (!note.file) continue;
        names.Reserve(note.file->path);
        if (note.file->shape == detail::FileRecord::Shape::Paired)
            names.Reserve(note.file->path + ".metadata");
    }
    // An empty Code/dbscript.lsdb says there is no database script: once there is one, its
    // note has the file.
    const bool databaseScript = std::any_of(
        exported.elements.begin(), exported.elements.end(), [](const ExportedNote &note) {
            return admin::KindOf(note.summary.noteClass, note.summary.flags) ==
                   admin::NoteKind::DatabaseScript;
        });
    for (const ExportedNote &note : exported.elements) {
        std::optional<fs::path> file;
        if (databaseScript && note.file && detail::IsDatabaseScriptFile(note.file->path) &&
            note.file->shape == detail::FileRecord::Shape::Verbatim)
            continue;
        if (note.file && note.file->shape != detail::FileRecord::Shape::Database) {
            AddProjectFiles(note, files);
        } else if (!(file = names.FileFor(note))) {
            unfiled.push_back(&note);
        } else if (note.libraryMetadata) {
            const fs::path metadata = file->string() + ".metadata";
            names.Reserve(metadata);
            ExportedNote element = note;
            element.xml = *note.libraryMetadata;
            files.emplace_back(metadata, ElementDocument(element));
            files.emplace_back(*file, note.content);
        } else {
            files.emplace_back(*file, ElementDocument(note));
        }
    }
    // The database's properties come along when the whole database is written.
    if (!unfiled.empty() || (elements.empty() && exported.header)) {
        const fs::path path = exported.header && exported.header->file
                                  ? fs::path(exported.header->file->path)
                                  : detail::kDatabasePropertiesFile;
        files.emplace_back(path, PropertiesDocument(database, exported, unfiled));
    }
    return files;
}

}  // namespace

std::string ExportDxlDocument(const admin::Database &database,
                              const std::vector<std::string> &elements)
{
    const Snapshot snapshot(database);
    const ExportedNotes exported = ExportNotes(database, elements, false);
    // A project's files kept verbatim are no DXL: they go back to folders only.
    std::vector<const ExportedNote *> all;
    for (const ExportedNote &note : exported.elements) {
        if (!note.file || note.file->shape != detail::FileRecord::Shape::Verbatim)
            all.push_back(&note);
    }
    return DatabaseDocument(database, exported.header, all);
}

std::vector<fs::path> ExportDxlFolder(const admin::Database &database, const fs::path &folder,
                                      const std::vector<std::string> &elements)
{
    const detail::ProjectFiles files = FolderFiles(database, elements);
    detail::WriteProject(folder, files);
    std::vector<fs::path> written;
    for (const auto &[file, text] : files)
        written.push_back(file);
    return written;
}

}  // namespace dxl
