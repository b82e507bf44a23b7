/*
 * Finds the document a DXL import should replace, by the UNID its kept text names. The constructor
 * reads each document's kept text and maps the UNID, in capitals, to its note ID. Add and Find
 * keep empty UNIDs out of the map.
 */
#include "document_ids.h"

#include "note_content.h"

#include <algorithm>
#include <cctype>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

std::string Capitals(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::string NoteinfoUnid(const XmlNode &element)
{
    const XmlNode *noteinfo = element.Child("noteinfo");
    const std::string *unid = noteinfo ? noteinfo->Attribute("unid") : nullptr;
    // Capitals make two spellings of one UNID give one key.
    return unid ? Capitals(*unid) : std::string();
}

DocumentIds::DocumentIds(const admin::Database &database)
{
    for (const admin::NoteSummary &summary : database.Notes(NOTE_CLASS_DOCUMENT)) {
        const admin::Note note = database.OpenNote(summary.id);
        const admin::Item *source = note.FindItem(kSourceItem);
        if (!source || source->texts.empty()) continue;
        try {
            // Add drops an empty UNID, so documents whose text names none are not listed.
            Add(NoteinfoUnid(ParseXml(source->texts.front(), database.FileName()).root),
                summary.id);
        } catch (const Error &) {
            // A kept text that no longer reads names no document a new one could replace.
        }
    }
}

std::optional<NOTEID> DocumentIds::Find(const std::string &unid) const
{
    const auto found = ids_.find(unid);
    // An empty UNID never matches, even if a caller passes one.
    if (unid.empty() || found == ids_.end()) return std::nullopt;
    return found->second;
}

void DocumentIds::Add(const std::string &unid, NOTEID id)
{
    // A later Add for the same UNID replaces the earlier note ID.
    if (!unid.empty()) ids_[unid] = id;
}

}  // namespace dxl::detail
