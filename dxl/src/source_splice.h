// Writing a changed element against the text it was read from, so that a diff of the export
// shows only what changed: quotes, attribute line breaks, entities, CDATA, comments and the
// layout of everything else stay as read.
#pragma once

#include "dxl/xml.h"

#include <string>
#include <string_view>

namespace dxl::detail {

// The element patched as text. original is the element as ParseXml read it from source (its
// offsets point into source); patched is a changed copy of it, whose nodes taken over from
// original keep their offsets and whose new nodes have none (end 0).
//
// A node equal to its original is copied as its source bytes. An element of the same name keeps
// its tags (an attribute changed, added or removed is rewritten inside the start tag only) and
// is written child by child: children it kept are matched to their originals by their offsets,
// the text between them copied while it is as read. New or changed content is written as
// WriteXml writes it; in content of elements on lines of their own, a new element takes the
// line break and indentation of its neighbours and a removed one takes its own with it.
std::string SpliceElement(const XmlNode &patched, const XmlNode &original, std::string_view source);

}  // namespace dxl::detail
