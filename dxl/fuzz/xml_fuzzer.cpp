// The XML reader on arbitrary bytes: it either refuses them with an Error or gives a tree
// that the writer turns into XML the reader takes again, to the same tree. Each element is
// then read as a DXL element, which may refuse it with an Error and nothing else.
#include "dxl/xml.h"

#include "note_content.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool SameTree(const dxl::XmlNode &first, const dxl::XmlNode &second)
{
    if (first.isText != second.isText || first.name != second.name || first.text != second.text ||
        first.attributes != second.attributes || first.children.size() != second.children.size())
        return false;
    for (std::size_t i = 0; i < first.children.size(); ++i) {
        if (!SameTree(first.children[i], second.children[i])) return false;
    }
    return true;
}

// Reads the element as DXL, then patches it as if every item it has a model for had gone
// from its note: the result must still be XML the reader takes.
void ReadElement(const dxl::XmlNode &element)
{
    std::optional<dxl::detail::NoteContent> content;
    try {
        content = dxl::detail::ReadContent(element, "fuzz");
    } catch (const dxl::Error &) {
        return;
    }
    if (!content) return;
    dxl::XmlNode patched = element;
    dxl::detail::PatchElement(patched, *content, {});
    dxl::ParseXml(dxl::WriteXml(patched), "patched", {1u << 22, 64});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string source(reinterpret_cast<const char *>(data), size);
    dxl::XmlDocument document;
    try {
        document = dxl::ParseXml(source, "fuzz", {1u << 20, 64});
    } catch (const dxl::Error &) {
        return 0;
    }
    const std::string written = dxl::WriteXml(document.root);
    const dxl::XmlDocument again = dxl::ParseXml(written, "rewritten", {1u << 22, 64});
    if (!SameTree(document.root, again.root)) std::abort();
    ReadElement(document.root);
    for (const dxl::XmlNode &child : document.root.children) {
        if (!child.isText) ReadElement(child);
    }
    return 0;
}
