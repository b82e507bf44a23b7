// Storing DXL elements: the store's own notes and items for what it has a model for, the
// element's text beside them for the rest.
#include "dxl/dxl.h"

#include "dxl_sources.h"
#include "item_values.h"
#include "kept_notes.h"
#include "tavo/note_id.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

namespace dxl {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using detail::NoteContent;
using detail::SourceElement;

namespace {

void RemoveItemsExcept(admin::Note &note, std::initializer_list<const char *> kept)
{
    std::vector<std::string> names;
    for (const admin::Item &item : note.Items()) {
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const char *name) {
            return detail::SameItemName(item.name, name);
        });
        if (!keep) names.push_back(item.name);
    }
    for (const std::string &name : names)
        note.RemoveItem(name);
}

// The element's items (a kept element has none), its text (a verbatim file has none) and the
// project file it came from. A note replaced from a DXL file keeps the file it came from.
void WriteContent(admin::Note &note, const SourceElement &element)
{
    if (element.content) {
        for (const admin::Item &item : element.content->items)
            note.SetItem(item);
    }
    if (!element.text.empty()) note.SetItem(admin::Item::Text(detail::kSourceItem, element.text));
    if (element.projectFile) note.SetItem(detail::FileItem(*element.projectFile));
    note.Save();
}

// The kept notes of the database by class and name, read from their kept text only when the
// import holds a kept element.
class KeptByName {
public:
    explicit KeptByName(const admin::Database &database) : database_(database) {}
    std::optional<NOTEID> Find(const std::string &nameKey)
    {
        if (!notes_) notes_.emplace(database_);
        return notes_->Find(nameKey);
    }

private:
    const admin::Database &database_;
    std::optional<detail::KeptNotesByName> notes_;
};

// The note of the element's UNID must be one the element may replace: of its class and kind.
void RequireReplaceable(const admin::NoteSummary &existing, const SourceElement &element)
{
    const bool sameClass =
        element.content
            ? existing.noteClass == element.content->noteClass &&
                  admin::KindOf(existing.noteClass, existing.flags) == element.content->kind
            : existing.noteClass == detail::kKeptNoteClass;
    if (!sameClass)
        throw Error(element.file, element.line,
                    element.identity.label + ": the UNID is already used by another note of the " +
                        "database (" + tavo::NoteIdText(existing.id) + ")");
}

ImportedNote StoreDatabaseScript(admin::Database &database, const SourceElement &element)
{
    const NoteContent &content = *element.content;
    if (!element.identity.unid.empty()) {
        if (const std::optional<admin::NoteSummary> byUnid =
                database.FindNoteByUnid(element.identity.unid))
            RequireReplaceable(*byUnid, element);
    }
    const auto script =
        std::find_if(content.items.begin(), content.items.end(), [](const admin::Item &item) {
            return detail::SameItemName(item.name, "$DbScript");
        });
    const bool replaced = database.DatabaseScriptNote().has_value();
    database.SetDatabaseScript(script != content.items.end() && !script->texts.empty()
                                   ? script->texts.front()
                                   : std::string(),
                               element.identity.unid);
    admin::Note note = database.OpenNote(database.DatabaseScriptNote()->id);
    RemoveItemsExcept(note, {"$Flags", "$TITLE", "$DbScript", detail::kFileItem});
    WriteContent(note, element);
    return {element.name, note.Id(), note.Summary().title, replaced};
}

// The note the element replaces: the one of its UNID, else (design elements) the one of its
// class and name. Never a note this import made: two notes of one import never replace each
// other, even where one's alias is the other's name.
std::optional<NOTEID> ExistingNote(admin::Database &database, KeptByName &kept,
                                   const std::set<NOTEID> &made, const SourceElement &element)
{
    const detail::NoteIdentity &identity = element.identity;
    if (!identity.unid.empty()) {
        if (const std::optional<admin::NoteSummary> byUnid =
                database.FindNoteByUnid(identity.unid)) {
            RequireReplaceable(*byUnid, element);
            return byUnid->id;
        }
    }
    std::optional<NOTEID> byName;
    if (!element.content) {
        byName = kept.Find(identity.nameKey);
    } else if (element.content->kind != admin::NoteKind::Document) {
        const admin::Item *title = element.content->Find("$TITLE");
        const std::optional<admin::NoteSummary> design = database.FindDesignNote(
            element.content->kind, admin::DecodeTitle(title->texts.front()).name);
        if (design) byName = design->id;
    }
    if (byName && made.contains(*byName)) return std::nullopt;
    return byName;
}

// created: the import made the database, so it holds only the import's own notes, none of
// which another element replaces (names and UNIDs repeated in one import are refused before):
// there is nothing to look up.
ImportedNote StoreNote(admin::Database &database, KeptByName &kept, std::set<NOTEID> &made,
                       const SourceElement &element, bool created)
{
    const std::optional<NOTEID> existing =
        created ? std::nullopt : ExistingNote(database, kept, made, element);
    admin::Note note = existing ? database.OpenNote(*existing)
                       : element.content
                           ? database.NewNote(element.content->noteClass, element.content->flags)
                           : database.NewNote(detail::kKeptNoteClass);
    if (!existing && !element.identity.unid.empty()) note.SetUnid(element.identity.unid);
    if (existing) RemoveItemsExcept(note, {"$Flags", detail::kFileItem});
    WriteContent(note, element);
    if (!existing) made.insert(note.Id());
    const std::string title = element.content ? note.Summary().title : element.keptLabel;
    return {element.name, note.Id(), title, existing.has_value()};
}

bool IsReplicaId(const std::string &text)
{
    return text.size() == 16 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The title and replica ID of the document's <database>, if it has them.
admin::CreateOptions HeaderOptions(const std::vector<SourceElement> &elements)
{
    admin::CreateOptions options;
    for (const SourceElement &element : elements) {
        if (!element.databaseHeader) continue;
        const XmlDocument header = ParseXml(element.text, element.file);
        if (const std::string *title = header.root.Attribute("title")) options.title = *title;
        const std::string *replicaId = header.root.Attribute("replicaid");
        if (replicaId && IsReplicaId(*replicaId)) options.replicaId = *replicaId;
    }
    return options;
}

// The kept <database> start tag of an existing database given the tag an import brings: the
// import's title and options, the database's own identity (replica ID, path).
std::string HeaderKeepingIdentity(const admin::Database &database, const SourceElement &element,
                                  KeptByName &kept)
{
    XmlNode incoming = ParseXml(element.text, element.file).root;
    incoming.SetAttribute("replicaid", database.ReplicaId());
    incoming.RemoveAttribute("path");
    if (const std::optional<NOTEID> current = kept.Find(element.identity.nameKey)) {
        const admin::Item *source = database.OpenNote(*current).FindItem(detail::kSourceItem);
        const XmlNode before = ParseXml(source->texts.front(), database.FileName()).root;
        if (const std::string *path = before.Attribute("path"))
            incoming.SetAttribute("path", *path);
    }
    return WriteXml(incoming);
}

std::vector<ImportedNote> Store(admin::Database &database, std::vector<SourceElement> &elements,
                                const admin::CreateOptions &header, bool created,
                                const ImportOptions &options, ImportReport &report)
{
    // The import is kept whole or not at all, so its notes need no undo points of their own.
    admin::Database::Transaction unitOfWork(database,
                                            admin::Database::Transaction::Undo::WholeUnit);
    KeptByName kept(database);
    std::set<NOTEID> made;
    std::vector<ImportedNote> imported;
    const bool takeHeader = created || options.databaseProperties;
    if (takeHeader && !header.title.empty() && database.Title() != header.title)
        database.SetTitle(header.title);
    for (SourceElement &element : elements) {
        if (element.databaseHeader && !takeHeader) {
            report.databasePropertiesIgnored = true;
            continue;
        }
        if (element.databaseHeader && !created) {
            // The file as read names the other database: it is written anew on export.
            element.text = HeaderKeepingIdentity(database, element, kept);
            element.projectFile.reset();
        }
        imported.push_back(element.content &&
                                   element.content->kind == admin::NoteKind::DatabaseScript
                               ? StoreDatabaseScript(database, element)
                               : StoreNote(database, kept, made, element, created));
    }
    unitOfWork.Commit();
    return imported;
}

void RemoveDatabaseFile(const fs::path &file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(fs::path(file.string() + "-journal"), ignored);
}

}  // namespace

ImportReport ImportDxl(const fs::path &databaseFile, const fs::path &source,
                       const std::string &userName, const ImportOptions &options)
{
    detail::Sources sources = detail::ReadSources(source);
    std::vector<SourceElement> &elements = sources.elements;
    const admin::CreateOptions header = HeaderOptions(elements);
    ImportReport report;
    report.notDesign = std::move(sources.housekeeping);
    std::error_code error;
    // Only a file this import made is removed on failure: another importer may make the same
    // file between the look and the making (Create then refuses it, and it stays).
    std::optional<admin::Database> database;
    if (fs::exists(fs::symlink_status(databaseFile, error))) {
        database.emplace(admin::Database::Open(databaseFile, userName));
    } else {
        admin::CreateOptions created = header;
        if (created.title.empty()) created.title = databaseFile.stem().string();
        database.emplace(admin::Database::Create(databaseFile, created, userName));
        report.created = true;
    }
    try {
        report.notes = Store(*database, elements, header, report.created, options, report);
    } catch (...) {
        if (report.created) {
            database.reset();
            RemoveDatabaseFile(databaseFile);
        }
        throw;
    }
    return report;
}

}  // namespace dxl
