/*
 * Splices offset-based edits into a kept text and finds where an element's content lies between
 * its tags, so that only the bytes an edit names change.
 */
#include "kept_text_edits.h"

#include <algorithm>

namespace dxl::detail {

std::string Applied(std::string_view text, std::vector<Edit> edits)
{
    // stable_sort keeps edits that share an offset in the order given, so two inserts at offset 5
    // come out in call order.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.offset < b.offset; });
    std::string result;
    std::size_t copied = 0;
    for (const Edit &edit : edits) {
        result += text.substr(copied, edit.offset - copied);
        result += edit.inserted;
        copied = edit.offset + edit.erased;
    }
    result += text.substr(copied);
    return result;
}

std::optional<std::pair<std::size_t, std::size_t>> ContentRange(std::string_view text,
                                                                const XmlNode &node)
{
    if (node.end < 2 || text.substr(node.end - 2, 2) == "/>") return std::nullopt;
    const std::size_t begin = text.find('>', node.begin);
    // The content ends where the last "</" before the node's end begins, which is the start of the
    // closing tag.
    const std::size_t end = text.rfind("</", node.end - 1);
    if (begin == std::string_view::npos || end == std::string_view::npos || end <= begin)
        return std::nullopt;
    return std::make_pair(begin + 1, end);
}

}  // namespace dxl::detail
