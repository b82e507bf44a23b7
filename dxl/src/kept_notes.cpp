/*
 * Finds kept notes again and tells what they hold. KeptNotesByName opens each note of class
 * kKeptNoteClass once, at construction, and keys it by KeptNameKey of its parsed source text or,
 * for a project file kept verbatim, by "file PATH"; Find then looks a key up. KeptNoteLabel and
 * NoteinfoUnid read a DXL element, and DescribeKeptNote reports the tag and name a kept note
 * holds.
 */
#include "kept_notes.h"

#include "dxl/dxl.h"

#include "note_content.h"
#include "note_identity.h"
#include "project_files.h"

#include <algorithm>
#include <cctype>

namespace dxl::detail {

namespace admin = notes::admin;

// A raw <note> is labelled through KeptDesignOf. Any other element gives its tag and name
// attribute, or the tag alone when it has no name.
std::string KeptNoteLabel(const XmlNode &element)
{
    if (element.name == "note") {
        const KeptDesign design = KeptDesignOf(element);
        return design.name.empty() ? design.tag : design.tag + " " + design.name;
    }
    const std::string *name = element.Attribute("name");
    return name ? element.name + " " + *name : element.name;
}

std::string NoteinfoUnid(const XmlNode &element)
{
    const XmlNode *noteinfo = element.Child("noteinfo");
    const std::string *unid = noteinfo ? noteinfo->Attribute("unid") : nullptr;
    if (!unid) return std::string();
    // Upper-cases byte by byte, so "ab12" becomes "AB12".
    std::string capitals = *unid;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

KeptNotesByName::KeptNotesByName(const admin::Database &database)
{
    for (const admin::NoteSummary &summary : database.Notes(kKeptNoteClass)) {
        // Only notes whose class is exactly kKeptNoteClass are keyed.
        if (summary.noteClass != kKeptNoteClass) continue;
        const admin::Note note = database.OpenNote(summary.id);
        const admin::Item *source = note.FindItem(kSourceItem);
        std::string key;
        // The source text wins over a file item; a file kept in another shape gets no key.
        if (source && !source->texts.empty()) {
            try {
                key = KeptNameKey(ParseXml(source->texts.front(), database.FileName()).root);
            } catch (const Error &) {
                // A kept text that no longer reads names no element a new one could replace.
            }
        } else if (const std::optional<FileRecord> file = ReadFileItem(note.FindItem(kFileItem));
                   file && file->shape == FileRecord::Shape::Verbatim) {
            key = "file " + file->path;
        }
        // emplace keeps the first note for a key, so a later note with the same key is never
        // found.
        if (!key.empty()) ids_.emplace(key, summary.id);
    }
}

std::optional<NOTEID> KeptNotesByName::Find(const std::string &nameKey) const
{
    const auto found = ids_.find(nameKey);
    // An empty key never matches, even though notes without a key are never stored.
    if (nameKey.empty() || found == ids_.end()) return std::nullopt;
    return found->second;
}

}  // namespace dxl::detail

namespace dxl {

namespace admin = notes::admin;

// Yields nothing for a note of another class or one with neither a source text nor a file item. A
// source text that fails to parse still counts, as a "note" with no name.
std::optional<KeptElement> DescribeKeptNote(const admin::Database &database, NOTEID id)
{
    const admin::Note note = database.OpenNote(id);
    if (note.Summary().noteClass != detail::kKeptNoteClass) return std::nullopt;
    const admin::Item *source = note.FindItem(detail::kSourceItem);
    if (source && !source->texts.empty()) {
        try {
            detail::KeptDesign design =
                detail::KeptDesignOf(ParseXml(source->texts.front(), database.FileName()).root);
            return KeptElement{std::move(design.tag), std::move(design.name)};
        } catch (const Error &) {
            // A kept text that no longer reads is still a kept note; it names nothing.
            return KeptElement{"note", {}};
        }
    }
    if (std::optional<detail::FileRecord> file =
            detail::ReadFileItem(note.FindItem(detail::kFileItem)))
        return KeptElement{"file", std::move(file->path)};
    return std::nullopt;
}

}  // namespace dxl
