// Changes made in an element's kept text itself, byte by byte, so that everything around them
// stays as read: quotes, attribute line breaks, blanks.
#pragma once

#include "dxl/xml.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dxl::detail {

struct Edit {
    std::size_t offset;
    std::size_t erased;
    std::string inserted;
};

// The text with the edits applied; edits never overlap, and those at one offset go in the
// order given.
std::string Applied(std::string_view text, std::vector<Edit> edits);

// Where the content of an element holding content starts and ends in the text it was read
// from; nothing for an empty element (<x/>).
std::optional<std::pair<std::size_t, std::size_t>> ContentRange(std::string_view text,
                                                                const XmlNode &node);

}  // namespace dxl::detail
