#include "kept_notes.h"

#include "note_content.h"

#include <algorithm>
#include <cctype>

namespace dxl::detail {

namespace admin = notes::admin;

std::string KeptNoteLabel(const XmlNode &element)
{
    const std::string *name = element.Attribute("name");
    return name ? element.name + " " + *name : element.name;
}

std::string NoteinfoUnid(const XmlNode &element)
{
    const XmlNode *noteinfo = element.Child("noteinfo");
    const std::string *unid = noteinfo ? noteinfo->Attribute("unid") : nullptr;
    if (!unid) return std::string();
    std::string capitals = *unid;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

NotesByKeptText::NotesByKeptText(const admin::Database &database, uint16_t noteClass,
                                 const Key &key)
{
    for (const admin::NoteSummary &summary : database.Notes(noteClass)) {
        if (summary.noteClass != noteClass) continue;
        const admin::Note note = database.OpenNote(summary.id);
        const admin::Item *source = note.FindItem(kSourceItem);
        if (!source || source->texts.empty()) continue;
        try {
            Add(key(ParseXml(source->texts.front(), database.FileName()).root), summary.id);
        } catch (const Error &) {
            // A kept text that no longer reads names no element a new one could replace.
        }
    }
}

std::optional<NOTEID> NotesByKeptText::Find(const std::string &key) const
{
    const auto found = ids_.find(key);
    if (key.empty() || found == ids_.end()) return std::nullopt;
    return found->second;
}

void NotesByKeptText::Add(const std::string &key, NOTEID id)
{
    if (!key.empty()) ids_[key] = id;
}

}  // namespace dxl::detail
