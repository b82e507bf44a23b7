// Elements the store has no model for (views, the ACL, database properties ...) are kept as
// notes of their own that hold only the element's text. Such an element is the same one
// again when its tag and name are: a later import replaces it.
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

// "view All Orders": the element's tag and name, as reports show a kept note.
std::string KeptNoteLabel(const XmlNode &element);

class KeptNotes {
public:
    explicit KeptNotes(const notes::admin::Database &database);
    // label: KeptNoteLabel of the element.
    std::optional<NOTEID> Find(const std::string &label) const;
    void Add(const std::string &label, NOTEID id);

private:
    std::map<std::string, NOTEID> ids_;
};

}  // namespace dxl::detail
