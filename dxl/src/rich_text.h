// Rich text between DXL (<richtext> of <par>, <field>, <subformref> ...) and the store's
// model: an ordered list of paragraphs, fields and subform references.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <optional>
#include <vector>

namespace dxl::detail {

// Each <par> gives a paragraph of its text (blanks collapsed), followed by the fields and
// subform references inside it; a <subformref> directly inside <richtext> is one of its own.
// Other elements (tables, pictures, sections ...) have no model and are skipped: they live on
// in the element's kept text, as are fields of a type the store has no code for.
std::vector<notes::admin::RichTextElement> ReadRichText(const XmlNode &richText);

// The DXL for elements: a paragraph with the fields that follow it, a subform reference.
std::vector<XmlNode> WriteRichText(const std::vector<notes::admin::RichTextElement> &elements);

}  // namespace dxl::detail
