// A changed element written against the text it was read from: the line diff against that text
// is exactly the lines the change touches, and the result reads as the changed tree.
#include "line_diff.h"
#include "xml_equality.h"

#include "source_splice.h"

#include "dxl/xml.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dxl_test {
namespace {

using dxl::XmlNode;

// The index-th element child (text skipped).
XmlNode &Nth(XmlNode &parent, std::size_t index)
{
    // Only element children count: index drops on each one, and the comparison sees it before the
    // decrement, so index 0 returns the first element. In kForm, index 4 of the form is <body>, so
    // the comment between the items is not counted.
    for (XmlNode &child : parent.children) {
        if (!child.isText && index-- == 0) return child;
    }
    // A path that does not fit the source ends the case with an exception naming the parent.
    throw std::out_of_range("no such child of <" + parent.name + ">");
}

// The element reached by element indices from the root.
XmlNode &At(XmlNode &root, std::initializer_list<std::size_t> path)
{
    // Each index picks an element child of the node reached so far, and an empty path gives the
    // root; in kForm {4, 0, 1} is body, then richtext, then the par after the pardef.
    XmlNode *node = &root;
    for (const std::size_t index : path)
        node = &Nth(*node, index);
    return *node;
}

// Where a new child goes: before the index-th element child, or at the end.
void InsertBefore(XmlNode &parent, std::size_t index, XmlNode child)
{
    auto at = parent.children.begin();
    // seen counts element children and is compared before it grows, so the loop stops on the
    // index-th one; with fewer element children it reaches the end and the child is appended.
    // Insertion goes right before that element, so any text before it, such as its line break,
    // stays ahead of the new child.
    for (std::size_t seen = 0; at != parent.children.end(); ++at) {
        if (!at->isText && seen++ == index) break;
    }
    parent.children.insert(at, std::move(child));
}

// Erases the element alone: the text around it, such as its line break, stays in the tree, and the
// splice decides what becomes of the line.
void RemoveNth(XmlNode &parent, std::size_t index)
{
    XmlNode &child = Nth(parent, index);
    // Nth returns a reference into the vector, so its offset from data() turns it back into an
    // iterator.
    parent.children.erase(parent.children.begin() + (&child - parent.children.data()));
}

// A text child is added only for non-empty text, so Element("fonttable") has no children and is
// written as an empty element.
XmlNode Element(const std::string &name, std::vector<dxl::XmlAttribute> attributes = {},
                const std::string &text = {})
{
    XmlNode element = XmlNode::Element(name, std::move(attributes));
    if (!text.empty()) element.children.push_back(XmlNode::Text(text));
    return element;
}

// An item's value replaced as the patcher does it: a new value element.
void SetValue(XmlNode &item, const std::string &text)
{
    // Clearing drops every child, whitespace text included, before the single <text> element goes
    // in.
    item.children.clear();
    item.children.push_back(Element("text", {}, text));
}

// A form as Designer writes one: double quotes, attributes on lines of their own, the body's
// end tags on its last line.
const std::string kForm =
    "<form name=\"Order\"\n"
    "      alias=\"ord|o\"\n"
    "      publicaccess=\"false\">\n"
    "<noteinfo noteid=\"10e\" unid=\"4C1B2E3F5A6B7C8D9E0F1A2B3C4D5E6F\"/>\n"
    "<item name=\"$Info\" summary=\"true\"><text>Order &amp; form</text></item>\n"
    "<item name=\"Limits\"><text>1</text></item>\n"
    "<!-- kept for the web -->\n"
    "<item name=\"$Revisions\"><text>old</text></item>\n"
    "<body><richtext>\n"
    "<pardef id=\"1\"/>\n"
    "<par def=\"1\">Customer: <field type=\"text\" name=\"Customer\"/></par>"
    "</richtext></body>\n"
    "</form>";

// Content indented on lines, and text values of both kinds.
const std::string kAgent = "<agent name='Archive'>\n"
                           "  <code event='action'>\n"
                           "    <lotusscript><![CDATA[Sub Initialize\n"
                           "\tPrint \"a < b\"\n"
                           "End Sub]]></lotusscript>\n"
                           "  </code>\n"
                           "  <code event='options'><lotusscript>Option Public\n"
                           "Print \"&lt;x&gt;\"</lotusscript></code>\n"
                           "</agent>";

// Blanks where XML allows them: around '=', before '>' and '/>', inside end tags.
const std::string kOddBlanks = "<note class = 'form' >\n"
                               "\t<item name =\"A\"\t><text>a</text ></item >\n"
                               "\t<item name=\"B\" /><!-- none -->\n"
                               "</note >";

// source refers to one of the strings above, which outlive the table; change edits the copy of the
// parsed tree; expected is the exact line diff from the source to the spliced text.
struct SpliceCase {
    const char *name;
    const std::string &source;
    std::function<void(XmlNode &)> change;
    LineDiff expected;
};

TEST(SourceSpliceTest, OnlyTheLinesAChangeTouchesDifferFromTheSource)
{
    const SpliceCase cases[] = {
        {"the client subform appended at the end of a body",
         kForm,
         [](XmlNode &form) {
             // {4, 0} is the richtext. Because its end tags share the par's line, that line is
             // split, and the new subformref starts a line of its own before them.
             At(form, {4, 0}).children.push_back(Element("subformref", {{"name", "Tavo Client"}}));
         },
         {{"<par def=\"1\">Customer: <field type=\"text\" name=\"Customer\"/></par></richtext>"
           "</body>"},
          {"<par def=\"1\">Customer: <field type=\"text\" name=\"Customer\"/></par>",
           "<subformref name='Tavo Client'/></richtext></body>"}}},
        {"a field appended to a paragraph of text",
         kForm,
         [](XmlNode &form) {
             // {4, 0, 1} is the par; its content stays on one line, so that line is replaced with
             // the field added before </par>.
             At(form, {4, 0, 1}).children.push_back(Element("field", {{"name", "Amount"}}));
         },
         {{"<par def=\"1\">Customer: <field type=\"text\" name=\"Customer\"/></par></richtext>"
           "</body>"},
          {"<par def=\"1\">Customer: <field type=\"text\" name=\"Customer\"/><field "
           "name='Amount'/></par></richtext></body>"}}},
        {"an item's value in the middle",
         kForm,
         [](XmlNode &form) { SetValue(At(form, {2}), "2 & more"); },
         {{"<item name=\"Limits\"><text>1</text></item>"},
          {"<item name=\"Limits\"><text>2 &amp; more</text></item>"}}},
        {"an item removed takes its line along, the comment after it stays",
         kForm,
         [](XmlNode &form) { RemoveNth(form, 2); },
         {{"<item name=\"Limits\"><text>1</text></item>"}, {}}},
        {"an item added after the last item, on a line of its own",
         kForm,
         [](XmlNode &form) {
             XmlNode item = Element("item", {{"name", "Copies"}});
             item.children.push_back(Element("number", {}, "2"));
             // Index 4 is <body>, so the item goes after $Revisions; nothing is removed and one
             // line is added.
             InsertBefore(form, 4, std::move(item));
         },
         {{}, {"<item name='Copies'><number>2</number></item>"}}},
        {"an element added first",
         kForm,
         [](XmlNode &form) { InsertBefore(form, 0, Element("fonttable")); },
         {{}, {"<fonttable/>"}}},
        {"the first element removed",
         kForm,
         [](XmlNode &form) { RemoveNth(form, 0); },
         {{"<noteinfo noteid=\"10e\" unid=\"4C1B2E3F5A6B7C8D9E0F1A2B3C4D5E6F\"/>"}, {}}},
        {"a changed attribute keeps its line and the others theirs",
         kForm,
         [](XmlNode &form) { form.SetAttribute("alias", "ord|o|\"quoted\""); },
         {{"      alias=\"ord|o\""}, {"      alias='ord|o|\"quoted\"'"}}},
        {"a changed attribute keeps its quotes where its value allows",
         kForm,
         [](XmlNode &form) { form.SetAttribute("alias", "ord|o|it's"); },
         {{"      alias=\"ord|o\""}, {"      alias=\"ord|o|it&apos;s\""}}},
        {"a removed attribute goes with its line break",
         kForm,
         [](XmlNode &form) { form.RemoveAttribute("alias"); },
         {{"      alias=\"ord|o\""}, {}}},
        {"a new attribute at the end of the start tag",
         kForm,
         [](XmlNode &form) { form.SetAttribute("hide", "web"); },
         {{"      publicaccess=\"false\">"}, {"      publicaccess=\"false\" hide='web'>"}}},
        {"a noteinfo's UNID",
         kForm,
         [](XmlNode &form) {
             // Only the attribute's value changes; its double quotes and the rest of the line stay
             // as read.
             At(form, {0}).SetAttribute("unid", "00000000000000000000000000000001");
         },
         {{"<noteinfo noteid=\"10e\" unid=\"4C1B2E3F5A6B7C8D9E0F1A2B3C4D5E6F\"/>"},
          {"<noteinfo noteid=\"10e\" unid=\"00000000000000000000000000000001\"/>"}}},
        {"an element appended to indented content takes its indentation",
         kAgent,
         [](XmlNode &agent) {
             // kAgent's children are indented by two spaces, and the new last child gets the same.
             agent.children.push_back(Element("code", {{"event", "terminate"}}));
         },
         {{}, {"  <code event='terminate'/>"}}},
        {"one line of a CDATA script changed",
         kAgent,
         [](XmlNode &agent) {
             // {0, 0} is the action's lotusscript; the new text differs in one character of its
             // middle line, so only that line of the CDATA section changes.
             XmlNode &script = At(agent, {0, 0});
             script.children.clear();
             XmlNode text = XmlNode::Text("Sub Initialize\n\tPrint \"a > b\"\nEnd Sub");
             text.cdata = true;
             script.children.push_back(std::move(text));
         },
         {{"\tPrint \"a < b\""}, {"\tPrint \"a > b\""}}},
        {"an escaped script stays escaped",
         kAgent,
         [](XmlNode &agent) {
             // {1, 0} is the options lotusscript, read as escaped text; although the new node is
             // marked CDATA, the expected diff keeps the second line as read, entities included.
             XmlNode &script = At(agent, {1, 0});
             script.children.clear();
             XmlNode text = XmlNode::Text("Option Declare\nPrint \"<x>\"");
             text.cdata = true;
             script.children.push_back(std::move(text));
         },
         {{"  <code event='options'><lotusscript>Option Public"},
          {"  <code event='options'><lotusscript>Option Declare"}}},
        {"an element without content gains some",
         kForm,
         [](XmlNode &form) {
             // {4, 0, 0} is the self-closing pardef; gaining a child gives it a start tag, the
             // content and an end tag on the same line.
             At(form, {4, 0, 0}).children.push_back(Element("run", {}, "x"));
         },
         {{"<pardef id=\"1\"/>"}, {"<pardef id=\"1\"><run>x</run></pardef>"}}},
        {"a value changed between odd blanks",
         kOddBlanks,
         [](XmlNode &note) { SetValue(At(note, {0}), "b"); },
         {{"\t<item name =\"A\"\t><text>a</text ></item >"},
          {"\t<item name =\"A\"\t><text>b</text ></item >"}}},
        {"an attribute changed between odd blanks",
         kOddBlanks,
         [](XmlNode &note) { note.SetAttribute("class", "subform"); },
         {{"<note class = 'form' >"}, {"<note class = 'subform' >"}}},
        {"an empty element with a blank before its end gains content",
         kOddBlanks,
         [](XmlNode &note) { At(note, {1}).children.push_back(Element("text", {}, "c")); },
         {{"\t<item name=\"B\" /><!-- none -->"},
          {"\t<item name=\"B\" ><text>c</text></item><!-- none -->"}}},
        {"an element appended after a comment, indented as its neighbours",
         kOddBlanks,
         [](XmlNode &note) {
             // The root's last child follows a comment; the new element gets a line of its own
             // with the tab its element siblings have.
             note.children.push_back(Element("item", {{"name", "C"}}));
         },
         {{}, {"\t<item name='C'/>"}}},
        {"unchanged", kForm, [](XmlNode &) {}, {}},
    };
    for (const SpliceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The original tree is parsed from exactly the case's source, and SpliceElement gets both
        // of them along with the changed copy.
        const XmlNode original = dxl::ParseXml(c.source, "source").root;
        XmlNode patched = original;
        c.change(patched);
        // The output is checked twice: its line diff from the source must be exactly the expected
        // one, and SameXml, which ignores blank text, quoting and CDATA versus escaping, must find
        // it the same XML as the patched tree written from scratch.
        const std::string written = dxl::detail::SpliceElement(patched, original, c.source);
        EXPECT_EQ(DiffLines(c.source, written), c.expected) << written;
        EXPECT_TRUE(SameXml(dxl::WriteXml(patched), written));
    }
}

// Text nodes are compared as the reader gives them, so what differs only in its spelling
// (entities, CDATA, a comment) is as read whenever the node is.
TEST(SourceSpliceTest, AnUnchangedPartIsCopiedWithItsOwnSpelling)
{
    const std::string source =
        "<note class=\"form\">\r\n"
        "<item name=\"A\"><text>x &#38; y&apos;s <!-- c -->z</text></item>\r\n"
        "<item name='B'><text><![CDATA[<b>]]></text></item>\r\n"
        "</note>";
    const XmlNode original = dxl::ParseXml(source, "source").root;
    XmlNode patched = original;
    // Item B is element 1. SetValue adds a text node not marked CDATA, yet the expected output
    // keeps the CDATA section of the value it replaces. Item A's entities and comment, and the CR
    // LF line ends, come through unchanged.
    SetValue(At(patched, {1}), "<c>");
    const std::string written = dxl::detail::SpliceElement(patched, original, source);
    EXPECT_EQ(written, "<note class=\"form\">\r\n"
                       "<item name=\"A\"><text>x &#38; y&apos;s <!-- c -->z</text></item>\r\n"
                       "<item name='B'><text><![CDATA[<c>]]></text></item>\r\n"
                       "</note>");
}

// Attributes in another order than read cannot be patched in place: the start tag is written
// anew, the content still as read.
TEST(SourceSpliceTest, AttributesReorderedGetANewStartTagOnly)
{
    const std::string source = "<form name=\"A\"\n  alias=\"a\">\n<item name=\"x\"/>\n</form>";
    const XmlNode original = dxl::ParseXml(source, "source").root;
    XmlNode patched = original;
    std::swap(patched.attributes[0], patched.attributes[1]);
    // The new start tag is written on one line with single quotes, while the content after it
    // keeps its line breaks and double quotes.
    EXPECT_EQ(dxl::detail::SpliceElement(patched, original, source),
              "<form alias='a' name='A'>\n<item name=\"x\"/>\n</form>");
}

}  // namespace
}  // namespace dxl_test
