// The XML tree's helpers and its writer.
#include "dxl/xml.h"

#include <algorithm>
#include <utility>

namespace dxl {

XmlNode XmlNode::Element(std::string name, std::vector<XmlAttribute> attributes)
{
    XmlNode node;
    node.name = std::move(name);
    node.attributes = std::move(attributes);
    return node;
}

XmlNode XmlNode::Text(std::string text)
{
    XmlNode node;
    node.isText = true;
    node.text = std::move(text);
    return node;
}

// Linear search returning the first attribute with exactly that name (case matters), or null. The
// pointer aims into the attributes vector, so a later append or removal may invalidate it.
const std::string *XmlNode::Attribute(std::string_view attributeName) const
{
    for (const XmlAttribute &attribute : attributes) {
        if (attribute.name == attributeName) return &attribute.value;
    }
    return nullptr;
}

// An existing attribute keeps its place in the order and only gets the new value; an unknown name
// is appended at the end.
void XmlNode::SetAttribute(std::string_view attributeName, std::string value)
{
    for (XmlAttribute &attribute : attributes) {
        if (attribute.name == attributeName) {
            attribute.value = std::move(value);
            return;
        }
    }
    attributes.push_back({std::string(attributeName), std::move(value)});
}

// Removes every attribute of that name, not only the first; an absent name changes nothing.
void XmlNode::RemoveAttribute(std::string_view attributeName)
{
    std::erase_if(attributes,
                  [&](const XmlAttribute &attribute) { return attribute.name == attributeName; });
}

// Searches element children one level down only; text nodes are skipped.
const XmlNode *XmlNode::Child(std::string_view elementName) const
{
    for (const XmlNode &child : children) {
        if (!child.isText && child.name == elementName) return &child;
    }
    return nullptr;
}

XmlNode *XmlNode::Child(std::string_view elementName)
{
    return const_cast<XmlNode *>(std::as_const(*this).Child(elementName));
}

// Joins only the direct text children, CDATA sections included: for <a>x<b>y</b>z</a> it gives
// "xz".
std::string XmlNode::OwnText() const
{
    std::string result;
    for (const XmlNode &child : children) {
        if (child.isText) result += child.text;
    }
    return result;
}

namespace {

// Attribute values are written in single quotes, so there the apostrophe is escaped and the double
// quote is not. Line feed and tab are escaped in attributes because the reader turns literal ones
// into spaces there, and a carriage return is always escaped because the reader turns literal ones
// into line feeds.
void AppendEscaped(std::string &out, std::string_view text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        case '\'': out += attribute ? "&apos;" : "'"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c;
        }
    }
}

}  // namespace

void AppendXmlAttribute(std::string &out, const XmlAttribute &attribute)
{
    out += ' ';
    out += attribute.name;
    out += "='";
    AppendEscaped(out, attribute.value, true);
    out += '\'';
}

void AppendXml(std::string &out, const XmlNode &node)
{
    if (node.isText) {
        // A CDATA section cannot hold its own terminator nor a carriage return (XML would
        // read it as a line feed); such a text is written escaped instead.
        if (node.cdata && node.text.find("]]>") == std::string::npos &&
            node.text.find('\r') == std::string::npos) {
            out += "<![CDATA[";
            out += node.text;
            out += "]]>";
        } else {
            AppendEscaped(out, node.text, false);
        }
        return;
    }
    out += '<';
    out += node.name;
    for (const XmlAttribute &attribute : node.attributes)
        AppendXmlAttribute(out, attribute);
    // An element with no child nodes is written as <name .../>; one whose only child is an empty
    // text still gets an open and a close tag.
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const XmlNode &child : node.children)
        AppendXml(out, child);
    out += "</";
    out += node.name;
    out += '>';
}

// Writes the node alone, with no XML declaration before it.
std::string WriteXml(const XmlNode &node)
{
    std::string out;
    AppendXml(out, node);
    return out;
}

}  // namespace dxl
