// Items between DXL (<item name='...'> with one value element) and the Notes store.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <optional>
#include <string>
#include <string_view>

namespace dxl::detail {

// The item an <item> element describes, or nothing when the store has no model for its value
// (rawitemdata, objects, date-only times, several value elements ...): such an item is kept
// only in the element's own text.
std::optional<notes::admin::Item> ReadItem(const XmlNode &item);

// <item name='...' [flags]> with the value of item.
XmlNode WriteItem(const notes::admin::Item &item);
// Sets an existing <item> element to the item's value and flags, keeping its other
// attributes (sign, seal ...).
void RewriteItem(XmlNode &element, const notes::admin::Item &item);

// A <text> element's content: <break/> is a line break.
std::string TextWithBreaks(const XmlNode &text);
XmlNode TextElement(std::string_view text);

// Item names are compared as Notes compares them: ignoring case.
bool SameItemName(std::string_view first, std::string_view second);

}  // namespace dxl::detail
