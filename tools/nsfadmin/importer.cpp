/*
 * Stores parsed design elements as design notes of a database inside one transaction. Each named
 * element gets a note found by kind and name, or a new one; its earlier items are cleared, then
 * $TITLE, its source items, and either its $Body or its script item are written. The database
 * script goes through the database's own script setter and then gets its source items. The
 * returned list follows the input order and says whether each note was replaced.
 */
#include "importer.h"

#include "note_labels.h"
#include "tool_errors.h"

#include <QDateTime>
#include <QString>

#include <algorithm>

namespace nsfadmin {

namespace admin = notes::admin;

namespace {

std::string titleOf(const DesignElement &element)
{
    return admin::EncodeTitle({element.name, element.aliases});
}

// Only reached for agents and script libraries: forms and subforms write $Body, and the database
// script is handled separately.
const char *scriptItemName(DesignKind kind)
{
    return kind == DesignKind::Agent ? "$LotusScript" : "$ScriptLib";
}

uint16_t itemFlags(const ItemFlags &flags)
{
    uint16_t result = 0;
    if (flags.summary) result |= admin::ItemFlagSummary;
    if (flags.names) result |= admin::ItemFlagNames;
    if (flags.readers) result |= admin::ItemFlagReaders;
    if (flags.authors) result |= admin::ItemFlagAuthors;
    if (flags.protectedItem) result |= admin::ItemFlagProtected;
    return result;
}

admin::Item toItem(const DesignItem &source)
{
    admin::Item item;
    item.name = source.name;
    item.flags = itemFlags(source.flags);
    switch (source.kind) {
    case ItemValueKind::Text:
        // The count picks the type. One entry, from <text> or a one-entry <textlist>, is stored as
        // Text, and an empty list is stored as TextList.
        item.type = source.texts.size() == 1 ? admin::ItemType::Text : admin::ItemType::TextList;
        item.texts = source.texts;
        break;
    case ItemValueKind::Number:
        item.type =
            source.numbers.size() == 1 ? admin::ItemType::Number : admin::ItemType::NumberList;
        item.numbers = source.numbers;
        break;
    case ItemValueKind::Time:
        item.type = admin::ItemType::Time;
        for (const std::string &time : source.times)
            item.times.push_back(QDateTime::fromString(QString::fromStdString(time), Qt::ISODate)
                                     .toMSecsSinceEpoch());
        break;
    }
    return item;
}

admin::RichTextElement toRichText(const RichTextElement &element)
{
    switch (element.kind) {
    case RichTextElement::Kind::Field:
        // The field type is passed as its stored code, for example FieldType::Number as 46.
        return admin::RichTextElement::Field(element.text, static_cast<int>(element.fieldType));
    case RichTextElement::Kind::SubformRef: return admin::RichTextElement::Subform(element.text);
    case RichTextElement::Kind::Paragraph: break;
    }
    return admin::RichTextElement::Paragraph(element.text);
}

// Everything but the items that make the note what it is, so a replaced element keeps no
// stale item of its earlier version. Which items those are, the note's own name rule says.
void removeItemsExcept(admin::Note &note, std::initializer_list<const char *> kept)
{
    // Kept items are matched by address, not by name; a kept name that is absent gives a null
    // pointer that matches nothing. Names are collected first so that nothing is removed while
    // Items() is being walked.
    std::vector<const admin::Item *> keep;
    for (const char *name : kept)
        keep.push_back(note.FindItem(name));
    std::vector<std::string> names;
    for (const admin::Item &item : note.Items()) {
        if (std::find(keep.begin(), keep.end(), &item) == keep.end()) names.push_back(item.name);
    }
    for (const std::string &name : names)
        note.RemoveItem(name);
}

void writeSourceItems(admin::Note &note, const DesignElement &element)
{
    for (const DesignItem &item : element.items)
        note.SetItem(toItem(item));
}

ImportedElement importDatabaseScript(admin::Database &database, const DesignElement &element)
{
    // Taken before SetDatabaseScript, so it reports whether a script existed beforehand.
    const bool replaced = database.DatabaseScript().has_value();
    database.SetDatabaseScript(*element.lotusScript);
    const std::optional<admin::NoteSummary> stored = database.DatabaseScriptNote();
    if (!stored) throw ToolError(element.sourceFile + ": the database script was not stored");
    admin::Note note = database.OpenNote(stored->id);
    // The note is reopened to drop items left from an earlier import, keeping its flags, title and
    // script before the source items are written again.
    removeItemsExcept(note, {"$Flags", "$TITLE", "$DbScript"});
    writeSourceItems(note, element);
    note.Save();
    return {element.kind, note.Id(), note.Summary().title, replaced};
}

ImportedElement importNamedElement(admin::Database &database, const DesignElement &element)
{
    const admin::NoteKind kind = noteKindOf(element.kind);
    const std::optional<admin::NoteSummary> existing = database.FindDesignNote(kind, element.name);
    admin::Note note = existing ? database.OpenNote(existing->id) : database.NewDesignNote(kind);
    // A new note has nothing to clear. An existing one keeps only $Flags, and $TITLE is rewritten
    // on the next line.
    if (existing) removeItemsExcept(note, {"$Flags"});
    note.SetItem(admin::Item::Text("$TITLE", titleOf(element), admin::ItemFlagSummary));
    writeSourceItems(note, element);
    if (element.kind == DesignKind::Form || element.kind == DesignKind::Subform) {
        std::vector<admin::RichTextElement> body;
        for (const RichTextElement &part : element.body)
            body.push_back(toRichText(part));
        note.SetItem(admin::Item::RichText("$Body", std::move(body)));
    } else {
        // lotusScript is set for every non-form kind because the reader refuses such an element
        // without <code>.
        note.SetItem(admin::Item::Text(scriptItemName(element.kind), *element.lotusScript));
    }
    note.Save();
    return {element.kind, note.Id(), titleOf(element), existing.has_value()};
}

}  // namespace

std::vector<ImportedElement> importDesign(admin::Database &database,
                                          const std::vector<DesignElement> &elements)
{
    admin::Database::Transaction unitOfWork(database);
    std::vector<ImportedElement> imported;
    for (const DesignElement &element : elements) {
        imported.push_back(element.kind == DesignKind::DatabaseScript
                               ? importDatabaseScript(database, element)
                               : importNamedElement(database, element));
    }
    // Commit is reached only when every element was stored; an exception from any element leaves
    // the transaction uncommitted.
    unitOfWork.Commit();
    return imported;
}

}  // namespace nsfadmin
