// A small, safe XML reader and writer for DXL. It reads UTF-8 documents only; a document type
// declaration is accepted but never loaded, and only the five predefined entities and
// character references are expanded, so a document can neither reach out to other files nor
// grow beyond what it holds. Nesting depth and size are bounded.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dxl {

// A refusal of a document or of what it describes: "FILE:LINE:COLUMN: message" where the
// reader found the fault, "FILE:LINE: message" for an element at fault (line 0 when the file
// or folder itself is at fault). Columns count characters from 1.
class Error : public std::runtime_error {
public:
    Error(std::string file, std::size_t line, const std::string &message, std::size_t column = 0);
    const std::string &File() const { return file_; }
    std::size_t Line() const { return line_; }
    std::size_t Column() const { return column_; }

private:
    std::string file_;
    std::size_t line_;
    std::size_t column_;
};

struct XmlAttribute {
    std::string name;
    std::string value;
    bool operator==(const XmlAttribute &) const = default;
};

// An element or a run of text. Text nodes hold their text with references resolved; a text
// read from a CDATA section is written back as one.
struct XmlNode {
    bool isText = false;
    bool cdata = false;
    std::string name;
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNode> children;
    std::string text;
    std::size_t line = 0;
    // The element's bytes in the source it was read from: [begin, end).
    std::size_t begin = 0;
    std::size_t end = 0;

    static XmlNode Element(std::string name, std::vector<XmlAttribute> attributes = {});
    static XmlNode Text(std::string text);

    const std::string *Attribute(std::string_view attributeName) const;
    void SetAttribute(std::string_view attributeName, std::string value);
    void RemoveAttribute(std::string_view attributeName);
    const XmlNode *Child(std::string_view elementName) const;
    XmlNode *Child(std::string_view elementName);
    // The element's own text: its text children joined, elements skipped.
    std::string OwnText() const;
};

struct XmlLimits {
    std::size_t maxBytes = 64u * 1024u * 1024u;
    std::size_t maxDepth = 256;
    // Attributes of one element. DXL elements have a few dozen; the cap keeps the check for a
    // repeated attribute (each against those before it) cheap on any document.
    std::size_t maxAttributes = 1024;
};

struct XmlDocument {
    XmlNode root;
    std::string doctypeName;  // empty without a document type declaration
};

// Reads a whole document; file names the source in errors. Throws Error.
XmlDocument ParseXml(std::string_view source, const std::string &file,
                     const XmlLimits &limits = {});

// The element as XML (attributes in apostrophes, as Domino writes them).
std::string WriteXml(const XmlNode &node);
void AppendXml(std::string &out, const XmlNode &node);
// One attribute as AppendXml writes it in a start tag: " name='value'".
void AppendXmlAttribute(std::string &out, const XmlAttribute &attribute);

}  // namespace dxl
