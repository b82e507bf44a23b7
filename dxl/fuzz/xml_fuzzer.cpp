// The XML reader on arbitrary bytes: it either refuses them with an Error or gives a tree
// that the writer turns into XML the reader takes again, to the same tree.
#include "dxl/xml.h"

#include <cstdint>
#include <cstdlib>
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
    return 0;
}
