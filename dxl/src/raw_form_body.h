// The body of a raw form (<note class='form'>): rich text kept as Notes' own records in one or
// more <item name='$BODY'><rawitemdata type='1'> items, whose data concatenated is the body.
// The store holds the model read from the records; the records themselves stay in the kept
// text, and a body that grew by subform references is written back by adding records to them.
#pragma once

#include "note_content.h"

#include "dxl/xml.h"

#include "notes/admin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxl::detail {

// The $Body the element's raw body items give, or nothing when it has none. Throws Error
// naming the item at fault and the offset of the bad record in its data.
std::optional<notes::admin::Item> ReadRawBody(const XmlNode &element, const std::string &file);

// The kept text (element read from it) with the one change a raw form takes: subform references
// appended to its body. The last body item's data gains their records (only its last Base64
// lines are written anew, in the width of the others), $SubForms and $SubForm_RepIDs gain the
// names; every other byte stays as read. Nothing when the element has no raw body or the note
// changed in another way.
std::optional<std::string> AppendRawSubforms(std::string_view text, const XmlNode &element,
                                             const NoteContent &stored,
                                             const std::vector<notes::admin::Item> &current);

}  // namespace dxl::detail
