// Storing DXL elements: the store's own notes and items for what it has a model for, the
// element's text beside them for the rest.
#include "dxl/dxl.h"

#include "dxl_sources.h"
#include "item_values.h"
#include "kept_notes.h"

#include <algorithm>
#include <cctype>
#include <optional>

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

void WriteContent(admin::Note &note, const SourceElement &element)
{
    for (const admin::Item &item : element.content->items)
        note.SetItem(item);
    note.SetItem(admin::Item::Text(detail::kSourceItem, element.text));
    note.Save();
}

ImportedNote StoreDatabaseScript(admin::Database &database, const SourceElement &element)
{
    const NoteContent &content = *element.content;
    const auto script =
        std::find_if(content.items.begin(), content.items.end(), [](const admin::Item &item) {
            return detail::SameItemName(item.name, "$DbScript");
        });
    const bool replaced = database.DatabaseScriptNote().has_value();
    database.SetDatabaseScript(script != content.items.end() && !script->texts.empty()
                                   ? script->texts.front()
                                   : std::string());
    admin::Note note = database.OpenNote(database.DatabaseScriptNote()->id);
    RemoveItemsExcept(note, {"$Flags", "$TITLE", "$DbScript"});
    WriteContent(note, element);
    return {element.name, note.Id(), note.Summary().title, replaced};
}

// The notes an import replaces rather than adds: kept elements by tag and name, documents by
// UNID. Each is read from the database only when the import holds such an element.
class Replaced {
public:
    explicit Replaced(const admin::Database &database) : database_(database) {}
    detail::NotesByKeptText &Kept()
    {
        if (!kept_) kept_.emplace(database_, detail::kKeptNoteClass, detail::KeptNoteLabel);
        return *kept_;
    }
    detail::NotesByKeptText &Documents()
    {
        if (!documents_) documents_.emplace(database_, NOTE_CLASS_DOCUMENT, detail::NoteinfoUnid);
        return *documents_;
    }

private:
    const admin::Database &database_;
    std::optional<detail::NotesByKeptText> kept_;
    std::optional<detail::NotesByKeptText> documents_;
};

// The note an element stands for, if the database holds it: a design note by kind and name,
// a document by UNID.
std::optional<NOTEID> ExistingNote(admin::Database &database, Replaced &replaced,
                                   const SourceElement &element)
{
    const NoteContent &content = *element.content;
    if (content.kind == admin::NoteKind::Document)
        return element.unid.empty() ? std::nullopt : replaced.Documents().Find(element.unid);
    const admin::Item *title = content.Find("$TITLE");
    const std::optional<admin::NoteSummary> design =
        database.FindDesignNote(content.kind, admin::DecodeTitle(title->texts.front()).name);
    return design ? std::optional<NOTEID>(design->id) : std::nullopt;
}

ImportedNote StoreModelled(admin::Database &database, Replaced &replaced,
                           const SourceElement &element)
{
    const NoteContent &content = *element.content;
    if (content.kind == admin::NoteKind::DatabaseScript)
        return StoreDatabaseScript(database, element);
    const std::optional<NOTEID> existing = ExistingNote(database, replaced, element);
    admin::Note note = existing ? database.OpenNote(*existing)
                                : database.NewNote(content.noteClass, content.flags);
    if (existing) RemoveItemsExcept(note, {"$Flags"});
    WriteContent(note, element);
    // A second document of the same UNID in one import replaces the first.
    if (!existing && !element.unid.empty()) replaced.Documents().Add(element.unid, note.Id());
    return {element.name, note.Id(), note.Summary().title, existing.has_value()};
}

ImportedNote StoreKept(admin::Database &database, Replaced &replaced, const SourceElement &element)
{
    detail::NotesByKeptText &kept = replaced.Kept();
    const std::optional<NOTEID> existing = kept.Find(element.keptLabel);
    admin::Note note =
        existing ? database.OpenNote(*existing) : database.NewNote(detail::kKeptNoteClass);
    note.SetItem(admin::Item::Text(detail::kSourceItem, element.text));
    note.Save();
    if (!existing) kept.Add(element.keptLabel, note.Id());
    return {element.name, note.Id(), element.keptLabel, existing.has_value()};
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

std::vector<ImportedNote> Store(admin::Database &database,
                                const std::vector<SourceElement> &elements,
                                const admin::CreateOptions &header)
{
    // The import is kept whole or not at all, so its notes need no undo points of their own.
    admin::Database::Transaction unitOfWork(database,
                                            admin::Database::Transaction::Undo::WholeUnit);
    Replaced replaced(database);
    std::vector<ImportedNote> imported;
    if (!header.title.empty() && database.Title() != header.title) database.SetTitle(header.title);
    for (const SourceElement &element : elements) {
        imported.push_back(element.content ? StoreModelled(database, replaced, element)
                                           : StoreKept(database, replaced, element));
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
                       const std::string &userName)
{
    const std::vector<SourceElement> elements = detail::ReadSources(source);
    const admin::CreateOptions header = HeaderOptions(elements);
    std::error_code error;
    ImportReport report;
    report.created = !fs::exists(databaseFile, error);
    try {
        admin::CreateOptions options = header;
        if (options.title.empty()) options.title = databaseFile.stem().string();
        admin::Database database = report.created
                                       ? admin::Database::Create(databaseFile, options, userName)
                                       : admin::Database::Open(databaseFile, userName);
        report.notes = Store(database, elements, header);
    } catch (...) {
        if (report.created) RemoveDatabaseFile(databaseFile);
        throw;
    }
    return report;
}

}  // namespace dxl
