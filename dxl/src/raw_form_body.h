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

// The kept text (element read from it) with its raw body brought in line with the note's: the
// one change a body kept as records takes is subform references appended. The last body item's
// data gains their records (only its last Base64 lines are written anew, in the width of the
// others), $SubForms and $SubForm_RepIDs gain the names; every other byte stays as read.
// Nothing when the element has no raw body or the body did not change; throws Error (file and
// the element's line) for a body changed in another way, which its records cannot show.
std::optional<std::string> AppendRawSubforms(std::string_view text, const XmlNode &element,
                                             const NoteContent &stored,
                                             const std::vector<notes::admin::Item> &current,
                                             const std::string &file);

// The body and subform lists of a form patched by AppendRawSubforms (its text read again) taken
// into the note's items: the records read back hold the subform in a paragraph of its own, and
// the lists follow the body, so the patched text is what the note now says of them.
void TakeAppendedItems(const NoteContent &patched, std::vector<notes::admin::Item> &current);

}  // namespace dxl::detail
