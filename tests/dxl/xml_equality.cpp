/*
 * Brings a text to one canonical form by parsing it, dropping text made only of blanks, merging
 * neighbouring text and clearing every CDATA mark, then writing the tree again. SameXml
 * canonicalizes both texts and, on a mismatch, prints both forms.
 */
#include "xml_equality.h"

#include "dxl/xml.h"

namespace dxl_test {

namespace {

void Normalize(dxl::XmlNode &node)
{
    std::vector<dxl::XmlNode> children;
    for (dxl::XmlNode &child : node.children) {
        if (child.isText) {
            // Text of only spaces, tabs and newlines is dropped before merging, so text split by a
            // CDATA section, as "a" then CDATA "b", becomes "ab".
            if (child.text.find_first_not_of(" \t\n") == std::string::npos) continue;
            child.cdata = false;
            if (!children.empty() && children.back().isText) {
                children.back().text += child.text;
                continue;
            }
        } else {
            Normalize(child);
        }
        children.push_back(std::move(child));
    }
    node.children = std::move(children);
}

}  // namespace

std::string CanonicalXml(const std::string &text)
{
    dxl::XmlNode root = dxl::ParseXml(text, "compared").root;
    Normalize(root);
    return dxl::WriteXml(root);
}

::testing::AssertionResult SameXml(const std::string &expected, const std::string &actual)
{
    const std::string first = CanonicalXml(expected);
    const std::string second = CanonicalXml(actual);
    if (first == second) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected XML\n" << first << "\nbut got\n" << second;
}

}  // namespace dxl_test
