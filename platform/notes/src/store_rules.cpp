// What the store refuses to write, or writes in the place of a note another writer made
// first. Each rule is checked inside the transaction of the store, under the file's write
// lock, so no other writer comes between the check and the write.
#include "query.h"
#include "text.h"

namespace lnimpl {
namespace {

using notes::admin::Item;
using notes::admin::ItemType;
using notes::admin::KindOf;
using notes::admin::NoteKind;
using notes::admin::NoteSummary;

std::string JoinedTexts(const std::vector<Item> &items, const char *name)
{
    std::string joined;
    for (const auto &item : items)
        if (text::EqualsIgnoringCase(item.name, name)) {
            if (item.type == ItemType::Text || item.type == ItemType::TextList)
                for (const auto &t : item.texts)
                    joined += t;
            break;
        }
    return joined;
}

void RequireReadableItems(const std::vector<Item> &items)
{
    for (const auto &item : items) {
        RequireReadableText(item.name);
        for (const auto &t : item.texts)
            RequireReadableText(t);
        for (const auto &e : item.richText)
            RequireReadableText(e.text);
    }
}

}  // namespace

void RequireReadableText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos) Throw(LNERR_TEXT_WITH_NUL);
}

std::optional<NoteSummary> Connection::FindProfile(const std::string &name,
                                                   const std::string &key) const
{
    const std::string foldedName = text::FoldCase(name);
    const std::string foldedKey = text::FoldCase(key);
    for (const NOTEID id : NotesWithItem("$ProfileName")) {
        const auto summary = FindNote(id);
        if (!summary || summary->noteClass != NOTE_CLASS_DOCUMENT) continue;
        const auto items = LoadItems(id);
        if (text::FoldCase(JoinedTexts(items, "$ProfileName")) == foldedName &&
            text::FoldCase(JoinedTexts(items, "$ProfileKey")) == foldedKey)
            return summary;
    }
    return std::nullopt;
}

void Connection::ApplyStoreRules(NoteSummary &next, const std::vector<Item> &items)
{
    RequireReadableItems(items);
    const NoteKind kind = KindOf(next.noteClass, next.flags);
    // The rules of names and of the database script hold from the write that gives a note
    // its name or its kind: a note stored before them is still saved as it is.
    const auto stored = [&] { return next.id == 0 ? std::nullopt : FindNote(next.id); };

    // Design names are one line of text: a tab or a line break could never be typed in a
    // look-up, nor shown in a list of names.
    if (kind != NoteKind::Document && next.title.find_first_of("\t\r\n") != std::string::npos) {
        const auto before = stored();
        if (!before || before->title != next.title) Throw(LNERR_INVALID_DESIGN_NAME);
    }

    if (kind == NoteKind::DatabaseScript) {
        const auto before = stored();
        if (!before || KindOf(before->noteClass, before->flags) != kind)
            for (const auto &other : Notes(NOTE_CLASS_FILTER))
                if (other.id != next.id && KindOf(other.noteClass, other.flags) == kind)
                    Throw(LNERR_DATABASE_SCRIPT_EXISTS);
    }

    // A profile document made while another writer stored the one of that name and key is
    // saved as that one: there is one profile document per name and key.
    if (kind == NoteKind::Document && next.id == 0) {
        const std::string profileName = JoinedTexts(items, "$ProfileName");
        if (profileName.empty()) return;
        if (const auto existing = FindProfile(profileName, JoinedTexts(items, "$ProfileKey"))) {
            next.id = existing->id;
            next.unid = existing->unid;
            next.sequence = existing->sequence;
            next.modified = existing->modified;
        }
    }
}

}  // namespace lnimpl
