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
            Add(KeptNoteLabel(ParseXml(source->texts.front(), database.FileName()).root),
                summary.id);
        } catch (const Error &) {
            // A kept text that no longer reads names no element a new one could replace.
        }
    }
}

std::optional<NOTEID> KeptNotes::Find(const std::string &label) const
{
    const auto found = ids_.find(label);
    if (found == ids_.end()) return std::nullopt;
    return found->second;
}

void KeptNotes::Add(const std::string &label, NOTEID id) { ids_.emplace(label, id); }

}  // namespace dxl::detail
