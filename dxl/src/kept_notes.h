// Notes that keep what the store has no model for. Elements the store has no model for
// (views, the ACL, database properties ...) are kept as notes of their own that hold only the
// element's text (and, from a project, its file): a later import finds such a note again by
// its UNID, else by the element's class and name, and replaces it instead of adding a copy.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <map>
#include <optional>
#include <string>

namespace dxl::detail {

// The class kept notes are stored with: no kind of the store's own, so no look-up by kind
// ever finds one.
inline constexpr uint16_t kKeptNoteClass = 0x0020;

// "view All Orders": the element's tag and name, as reports show a kept note (a raw note:
// the kind its class and $Flags make it, and its $TITLE).
std::string KeptNoteLabel(const XmlNode &element);

// The UNID an element's <noteinfo> gives, in capitals; empty when it gives none.
std::string NoteinfoUnid(const XmlNode &element);

// The kept notes of a database by the name key of their kept text (KeptNameKey), or for a
// project's file kept verbatim by "file PATH" (as ReadSources names it).
class KeptNotesByName {
public:
    explicit KeptNotesByName(const notes::admin::Database &database);
    std::optional<NOTEID> Find(const std::string &nameKey) const;

private:
    std::map<std::string, NOTEID> ids_;
};

}  // namespace dxl::detail
