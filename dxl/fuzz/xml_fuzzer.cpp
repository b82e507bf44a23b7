// The XML reader on arbitrary bytes: it either refuses them with an Error or gives a tree
// that the writer turns into XML the reader takes again, to the same tree. Each element is
// then read as a DXL element, which may refuse it with an Error and nothing else. Written
// against its source, an element comes out as its source bytes when unchanged, and as XML the
// reader takes, to the patched tree, when patched.
#include "dxl/xml.h"

#include "note_content.h"
#include "source_splice.h"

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

// The tree as XML compares it: adjacent texts joined, CDATA or not alike, and line-breaking
// blanks between elements (the layout a spliced element takes from its source) left out.
bool IsLayout(const dxl::XmlNode &node)
{
    return node.isText && node.text.find('\n') != std::string::npos &&
           node.text.find_first_not_of(" \t\n") == std::string::npos;
}

dxl::XmlNode Canonical(const dxl::XmlNode &node)
{
    dxl::XmlNode canonical = node;
    canonical.children.clear();
    canonical.cdata = false;
    for (const dxl::XmlNode &child : node.children) {
        if (child.isText && !canonical.children.empty() && canonical.children.back().isText)
            canonical.children.back().text += child.text;
        else
            canonical.children.push_back(Canonical(child));
    }
    std::erase_if(canonical.children, IsLayout);
    return canonical;
}

// Reads the element as DXL, then patches it as if every item it has a model for had gone
// from its note: the result must still be XML the reader takes, written anew or against the
// source, and the same XML either way.
void ReadElement(const dxl::XmlNode &element, std::string_view source)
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
    const dxl::XmlDocument spliced = dxl::ParseXml(
        dxl::detail::SpliceElement(patched, element, source), "spliced", {1u << 22, 64});
    if (!SameTree(Canonical(spliced.root), Canonical(patched))) std::abort();
}

// Elements added as the patcher adds them (at the end, before the first element, inside a
// child) and an attribute changed: written against the source, the same XML as the tree.
void AddElements(const dxl::XmlNode &root, std::string_view source)
{
    dxl::XmlNode patched = root;
    patched.children.push_back(dxl::XmlNode::Element("added"));
    for (dxl::XmlNode &child : patched.children) {
        if (child.isText) continue;
        child.children.insert(child.children.begin(), dxl::XmlNode::Element("first"));
        child.SetAttribute("changed", "a'\"<b>");
        break;
    }
    const dxl::XmlDocument spliced =
        dxl::ParseXml(dxl::detail::SpliceElement(patched, root, source), "spliced", {1u << 22, 64});
    if (!SameTree(Canonical(spliced.root), Canonical(patched))) std::abort();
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
    const dxl::XmlNode &root = document.root;
    if (dxl::detail::SpliceElement(root, root, source) !=
        source.substr(root.begin, root.end - root.begin))
        std::abort();
    AddElements(root, source);
    ReadElement(root, source);
    for (const dxl::XmlNode &child : root.children) {
        if (!child.isText) ReadElement(child, source);
    }
    return 0;
}
