// The XML reader: what it reads, where it says a fault is, and the hostile documents it
// refuses without reaching out to any file or growing past its input.
#include "dxl/xml.h"

#include "test_support/files.h"
#include "test_support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(XmlReaderTest, ReadsElementsAttributesTextAndReferences)
{
    const std::string source = "<?xml version='1.0' encoding='UTF-8'?>\n"
                               "<!-- a comment -->\n"
                               "<a x='1' y=\"&lt;&#65;&#x42;&apos;\">t&amp;u<![CDATA[<raw & "
                               "data>]]><b\n z='2'/>\r\nend</a>";
    const dxl::XmlNode root = dxl::ParseXml(source, "f.xml").root;
    EXPECT_EQ(root.name, "a");
    EXPECT_EQ(root.line, 3u);
    ASSERT_NE(root.Attribute("y"), nullptr);
    EXPECT_EQ(*root.Attribute("y"), "<AB'");
    // The comment before the root is not among its children; the four are the text, the CDATA
    // section, <b> and the text after it.
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_EQ(root.children[0].text, "t&u");
    EXPECT_TRUE(root.children[1].cdata);
    EXPECT_EQ(root.children[1].text, "<raw & data>");
    EXPECT_EQ(root.children[2].name, "b");
    EXPECT_EQ(*root.children[2].Attribute("z"), "2");
    EXPECT_EQ(root.children[3].text, "\nend");  // CR LF reads as LF
    // begin and end are offsets into the source that span the element's whole markup, here a
    // self-closing tag broken over two lines.
    EXPECT_EQ(source.substr(root.children[2].begin, root.children[2].end - root.children[2].begin),
              "<b\n z='2'/>");
}

TEST(XmlReaderTest, ADocumentTypeDeclarationIsNamedButItsFileNeverRead)
{
    test_support::TempFolder folder;
    const std::filesystem::path dtd = folder.Path() / "evil.dtd";
    // The file declares an entity, so expanding a reference to it would put that entity's text
    // into the tree.
    test_support::WriteFile(dtd, "<!ENTITY secret 'leaked'>");
    const std::string declaration = "<!DOCTYPE database SYSTEM '" + dtd.string() + "'>\n";

    const dxl::XmlDocument plain = dxl::ParseXml(declaration + "<database/>", "plain.dxl");
    EXPECT_EQ(plain.doctypeName, "database");
    EXPECT_EQ(plain.root.name, "database");

    try {
        dxl::ParseXml(declaration + "<database>\n&secret;</database>", "uses.dxl");
        FAIL() << "an entity of the external file was expanded";
    } catch (const dxl::Error &error) {
        EXPECT_STREQ(error.what(), "uses.dxl:3:1: the entity \"secret\" is not one of the five "
                                   "predefined ones; entities are not expanded");
    }
}

// source is owned because some cases build it; line is where the fault is reported and message is
// a part of the error text.
struct HostileCase {
    const char *name;
    std::string source;
    std::size_t line;
    const char *message;
};

// Nested(2) gives "<n><n></n></n>"; the deep case puts 100000 levels on one line, far past the 256
// levels the message names.
std::string Nested(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<n>";
    for (std::size_t i = 0; i < depth; ++i)
        text += "</n>";
    return text;
}

// One element of that many attributes: the check for a repeated one is bounded by the cap.
std::string ManyAttributes(std::size_t count)
{
    // ManyAttributes(2) gives "<d a0='' a1=''/>"; every name is distinct, so only the count can be
    // at fault.
    std::string text = "<d";
    for (std::size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=''";
    return text + "/>";
}

TEST(XmlReaderTest, HostileAndBrokenDocumentsAreRefusedWithFileAndLine)
{
    const HostileCase cases[] = {
        {"entity expansion",
         "<?xml version='1.0'?>\n<!DOCTYPE d [\n<!ENTITY a 'aaaaaaaaaa'>\n"
         "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>\n<d>&b;</d>",
         2, "internal subset"},
        {"undeclared entity", "<d>\n&nbsp;</d>", 2, "entities are not expanded"},
        {"deep nesting", Nested(100000), 1, "nest deeper than 256 levels"},
        {"invalid UTF-8", "<d>\nok\nbad \xC3\x28 byte</d>", 3, "not valid UTF-8"},
        {"overlong UTF-8", "<d>\xC0\xAF</d>", 1, "not valid UTF-8"},
        {"other encoding", "<?xml version='1.0' encoding='ISO-8859-1'?><d/>", 1, "only UTF-8"},
        {"NUL reference", "<d>&#0;</d>", 1, "is no XML character"},
        {"surrogate reference", "<d a='&#xD800;'/>", 1, "is no XML character"},
        {"control character", "<d>\x01</d>", 1, "control character"},
        {"unclosed element", "<d>\n<e>", 2, "<e> is not closed"},
        {"mismatched end", "<d>\n</e>", 2, "closed by another name"},
        {"twice the attribute", "<d a='1' a='2'/>", 1, "given twice"},
        {"content after the root", "<d/>\n<e/>", 2, "content after the root"},
        {"no root", "<!-- nothing -->", 1, "no root element"},
        {"unterminated CDATA", "<d><![CDATA[x</d>", 1, "unterminated CDATA"},
        {"'<' in an attribute", "<d a='<'/>", 1, "'<' inside an attribute value"},
        {"more attributes than one element may have", ManyAttributes(1025), 1,
         "<d> has more than 1024 attributes"},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            dxl::ParseXml(c.source, "in.dxl");
            ADD_FAILURE() << "accepted";
        } catch (const dxl::Error &error) {
            // Every refusal carries the file name given to ParseXml and the line of the fault.
            EXPECT_EQ(error.File(), "in.dxl");
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

struct ColumnCase {
    const char *source;
    std::size_t line;
    std::size_t column;  // in characters, from 1
    const char *message;
};

// A fault is named by line and column, with what was found where something else was expected.
TEST(XmlReaderTest, FaultsNameTheColumnAndWhatWasFound)
{
    // Columns count characters, not bytes: in the last case each é is two bytes but one column, so
    // the end of input after "a" at column 6 is reported at column 7.
    const ColumnCase cases[] = {
        {"Option Public\n", 1, 1, "not an XML document: found 'O' where '<' was expected"},
        {"\n\n  {\"json\": 1}", 3, 3, "not an XML document: found '{' where '<' was expected"},
        {"<d>\n  <e x=1/></d>", 2, 8, "expected a quoted attribute value, found '1'"},
        {"<d>\n\xC3\xA9<e></d>", 2, 8, "the element <e> is closed by another name"},
        {"<d>\n<e a='1'\n b='2'=/>", 3, 7, "expected an attribute, '>' or '/>' in <e>, found '='"},
        {"<d>\n<\xC3\xA9t\xC3\xA9 a", 2, 7, "expected '=' after an attribute name, found the end"},
    };
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.source);
        try {
            dxl::ParseXml(c.source, "in.dxl");
            ADD_FAILURE() << "accepted";
        } catch (const dxl::Error &error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Column(), c.column);
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_THAT(error.what(), HasSubstr("in.dxl:" + std::to_string(c.line) + ":" +
                                                std::to_string(c.column) + ": "));
        }
    }
    // Exactly 1024 attributes are accepted, so 1025 is the first count refused.
    EXPECT_NO_THROW(dxl::ParseXml(ManyAttributes(1024), "in.dxl"));
}

TEST(XmlReaderTest, ADocumentAboveTheSizeLimitIsRefusedUnread)
{
    dxl::XmlLimits limits;
    // "<d>012345678</d>" is 3 + 9 + 4 = 16 bytes and fits the limit; one more digit makes 17.
    limits.maxBytes = 16;
    EXPECT_NO_THROW(dxl::ParseXml("<d>012345678</d>", "small.dxl", limits));
    try {
        dxl::ParseXml("<d>0123456789</d>", "large.dxl", limits);
        FAIL() << "accepted";
    } catch (const dxl::Error &error) {
        // The line is 0 because the document is refused before any of it is read.
        EXPECT_STREQ(error.what(), "large.dxl:0: is larger than 16 bytes, the limit for a DXL "
                                   "document");
    }
}

TEST(XmlReaderTest, WrittenXmlReadsBackToTheSameTree)
{
    // The attribute value holds both quote kinds, '<', '&', a newline and a tab, all of which must
    // read back unchanged.
    dxl::XmlNode root = dxl::XmlNode::Element("r", {{"a", "it's <1> & \"2\"\n\tx"}});
    // The reader turns a raw CR LF into LF, so the trailing CR comes back only if it is written in
    // another form.
    root.children.push_back(dxl::XmlNode::Text("a < b & c > d\r\n"));
    // "]]>" ends a CDATA section, so this text cannot be written as one section as it stands,
    // which is why it is read back through OwnText rather than as one child.
    dxl::XmlNode cdata = dxl::XmlNode::Text("if a < b then ]]> end");
    cdata.cdata = true;
    root.children.push_back(dxl::XmlNode::Element("c"));
    root.children.back().children.push_back(cdata);

    const dxl::XmlNode again = dxl::ParseXml(dxl::WriteXml(root), "again").root;
    EXPECT_EQ(again.attributes, root.attributes);
    // Two children, the text and <c>; the attributes must match in order and value.
    ASSERT_EQ(again.children.size(), 2u);
    EXPECT_EQ(again.children[0].text, root.children[0].text);
    EXPECT_EQ(again.children[1].OwnText(), "if a < b then ]]> end");
}

}  // namespace
