#include "kept_notes.h"

#include "note_content.h"

namespace dxl::detail {

namespace admin = notes::admin;

std::string KeptNoteLabel(const XmlNode &element)
{
    const std::string *name = element.Attribute("name");
    return name ? element.name + " " + *name : element.name;
}

KeptNotes::KeptNotes(const admin::Database &database)
{
    for (const admin::NoteSummary &summary : database.Notes(kKeptNoteClass)) {
        if (summary.noteClass != kKeptNoteClass) continue;
        const admin::Note note = database.OpenNote(summary.id);
        const admin::Item *source = note.FindItem(kSourceItem);
        if (!source || source->texts.empty()) continue;
        try {
            Add(ParseXml(source->texts.front(), database.FileName()).root, summary.id);
        } catch (const Error &) {
            // A kept text that no longer reads names no element a new one could replace.
        }
    }
}

std::optional<NOTEID> KeptNotes::Find(const XmlNode &element) const
{
    const auto found = ids_.find(KeptNoteLabel(element));
    if (found == ids_.end()) return std::nullopt;
    return found->second;
}

void KeptNotes::Add(const XmlNode &element, NOTEID id) { ids_.emplace(KeptNoteLabel(element), id); }

}  // namespace dxl::detail
