// What one DXL element says about one note, in the store's terms, and the way back: a kept
// element brought in line with its note, or a new element for a note that has none.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <optional>
#include <string>
#include <vector>

namespace dxl::detail {

// The text item that keeps an element exactly as it was read, for what the store has no
// model for (other rich text, unknown attributes, noteinfo, raw item data ...).
inline constexpr const char *kSourceItem = "$DxlSource";

// How the element is written: a design element (<form name='...'>), a note as items
// (<note class='form'>) or a document (<document form='...'>).
enum class Shape {
    DesignElement,
    Note,
    Document
};

struct NoteContent {
    notes::admin::NoteKind kind = notes::admin::NoteKind::Other;
    Shape shape = Shape::DesignElement;
    uint16_t noteClass = 0;
    std::string flags;                      // $Flags a new note is made with
    std::vector<notes::admin::Item> items;  // in the element's order, store-owned ones left out
    const notes::admin::Item *Find(const std::string &name) const;
};

// The content of an element the store has a model for; nothing for one it has not (views,
// the ACL, database properties ...), which is kept as it is. Throws Error (file and the
// element's line) for an element of a modelled kind that breaks its rules.
std::optional<NoteContent> ReadContent(const XmlNode &element, const std::string &file);

// The items of a stored note that its content is compared with: those the store owns
// ($Flags, the kept source, the database script's title) left out.
std::vector<notes::admin::Item> ComparableItems(notes::admin::NoteKind kind,
                                                const std::vector<notes::admin::Item> &items);

// Same name (ignoring case), type, flags and value.
bool SameItem(const notes::admin::Item &first, const notes::admin::Item &second);

// Brings a kept element in line with the note's current items, touching only what changed:
// an item rewritten, added or dropped; rich text that only grew at its end gets the new
// elements appended, so what the store has no model for stays.
void PatchElement(XmlNode &element, const NoteContent &stored,
                  const std::vector<notes::admin::Item> &current);

// A LotusScript library's element without its script (the <code> holding its <lotusscript>,
// or a raw note's $ScriptLib item), as a project keeps it in the metadata beside the script.
XmlNode WithoutLibraryScript(XmlNode element);

// An element for a note that was never read from DXL; nothing for a note of a class DXL
// export has no name for.
std::optional<XmlNode> NewElement(const notes::admin::NoteSummary &summary,
                                  const std::vector<notes::admin::Item> &items);

}  // namespace dxl::detail
