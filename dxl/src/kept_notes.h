// Notes an import finds again by their kept text. Elements the store has no model for (views,
// the ACL, database properties ...) are kept as notes of their own that hold only the
// element's text: such an element is the same one again when its tag and name are. A document
// is the same one again when its <noteinfo> gives the same UNID. Either way a later import
// replaces the note instead of adding a copy.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace dxl::detail {

// The class kept notes are stored with: no kind of the store's own, so no look-up by kind
// ever finds one.
inline constexpr uint16_t kKeptNoteClass = 0x0020;

// "view All Orders": the element's tag and name, as reports show a kept note.
std::string KeptNoteLabel(const XmlNode &element);

// The UNID an element's <noteinfo> gives, in capitals; empty when it gives none.
std::string NoteinfoUnid(const XmlNode &element);

// The notes of one class by a key read from their kept text (KeptNoteLabel, NoteinfoUnid);
// an empty key names no note.
class NotesByKeptText {
public:
    using Key = std::function<std::string(const XmlNode &)>;
    NotesByKeptText(const notes::admin::Database &database, uint16_t noteClass, const Key &key);
    std::optional<NOTEID> Find(const std::string &key) const;
    // A later note of a key replaces the earlier one.
    void Add(const std::string &key, NOTEID id);

private:
    std::map<std::string, NOTEID> ids_;
};

}  // namespace dxl::detail
