/*
 * Converts between DXL rich text and the store's flat list of elements. Reading walks each <par>,
 * gathering its text from nested runs and breaks into one collapsed paragraph, then adds the
 * fields and subform references found inside it, in document order. A subformref directly under
 * <richtext> becomes an element of its own. Writing reverses this: a paragraph opens a <par>, the
 * fields after it go into that <par>, and a subform reference ends it, so a later field starts a
 * fresh one.
 */
#include "rich_text.h"

#include <algorithm>
#include <string_view>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Fields of a type the store has no name for are written as text fields.
std::string_view FieldTypeName(int code)
{
    const char *name = admin::FieldTypeName(code);
    return name ? name : "text";
}

// Each run of spaces, tabs and newlines becomes one space, and leading and trailing blanks are
// dropped, so "  a \n b  " gives "a b"; carriage returns stay as ordinary characters.
std::string Collapsed(std::string_view text)
{
    std::string result;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            blank = !result.empty();
            continue;
        }
        if (blank) result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

struct ParagraphParts {
    std::string text;
    std::vector<admin::RichTextElement> inline_;
};

// Text of the paragraph and of its runs; fields and subform references in document order.
void CollectParagraph(const XmlNode &node, ParagraphParts &parts)
{
    for (const XmlNode &child : node.children) {
        if (child.isText) {
            parts.text += child.text;
        } else if (child.name == "run") {
            CollectParagraph(child, parts);
        } else if (child.name == "break") {
            // A break counts as a blank, so Collapsed merges it with any spaces around it into a
            // single space.
            parts.text += ' ';
        } else if (child.name == "field") {
            const std::string *name = child.Attribute("name");
            const std::string *type = child.Attribute("type");
            const std::optional<int> code = type ? admin::FieldTypeNamed(*type) : std::nullopt;
            // A field is left out when its name is missing or empty, or when it has no type
            // attribute.
            if (name && !name->empty() && code)
                parts.inline_.push_back(admin::RichTextElement::Field(*name, *code));
        } else if (child.name == "subformref") {
            if (const std::string *name = child.Attribute("name"))
                parts.inline_.push_back(admin::RichTextElement::Subform(*name));
        }
    }
}

}  // namespace

std::vector<admin::RichTextElement> ReadRichText(const XmlNode &richText)
{
    std::vector<admin::RichTextElement> elements;
    for (const XmlNode &child : richText.children) {
        if (child.isText) continue;
        if (child.name == "par") {
            ParagraphParts parts;
            CollectParagraph(child, parts);
            // Every <par> gives a paragraph, even one with empty text, so the fields read from it
            // always follow a paragraph element.
            elements.push_back(admin::RichTextElement::Paragraph(Collapsed(parts.text)));
            elements.insert(elements.end(), parts.inline_.begin(), parts.inline_.end());
        } else if (child.name == "subformref") {
            if (const std::string *name = child.Attribute("name"))
                elements.push_back(admin::RichTextElement::Subform(*name));
        }
    }
    return elements;
}

std::vector<XmlNode> WriteRichText(const std::vector<admin::RichTextElement> &elements)
{
    std::vector<XmlNode> nodes;
    // Index of the paragraph that takes the next field: nodes may move as they grow.
    std::optional<std::size_t> paragraph;
    for (const admin::RichTextElement &element : elements) {
        switch (element.kind) {
        case admin::RichTextElement::Kind::Paragraph: {
            XmlNode par = XmlNode::Element("par");
            if (!element.text.empty()) par.children.push_back(XmlNode::Text(element.text));
            paragraph = nodes.size();
            nodes.push_back(std::move(par));
            break;
        }
        case admin::RichTextElement::Kind::Field: {
            // A field before any paragraph, or right after a subform reference, gets an empty
            // <par> of its own to hold it.
            if (!paragraph) {
                paragraph = nodes.size();
                nodes.push_back(XmlNode::Element("par"));
            }
            nodes[*paragraph].children.push_back(
                XmlNode::Element("field", {{"type", std::string(FieldTypeName(element.fieldType))},
                                           {"kind", "editable"},
                                           {"name", element.text}}));
            break;
        }
        case admin::RichTextElement::Kind::Subform:
            nodes.push_back(XmlNode::Element("subformref", {{"name", element.text}}));
            // The reset keeps a field that follows a subform reference from landing in the
            // paragraph written before that reference.
            paragraph.reset();
            break;
        }
    }
    return nodes;
}

}  // namespace dxl::detail
