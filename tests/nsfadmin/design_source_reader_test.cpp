#include "design_source_file.h"
#include "design_source_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "test_support/files.h"
#include "test_support/temp_folder.h"

using namespace nsfadmin;
using ::testing::HasSubstr;

namespace {

// Every parsed source is named test.xml, so errors read "test.xml:LINE: cause".
DesignElement parse(const char *xml) { return readDesignSource(QByteArray(xml), "test.xml"); }

// readDesignFolder takes a QString, so the path goes through its native string.
QString qtPath(const std::filesystem::path &path) { return QString::fromStdString(path.string()); }

TEST(DesignSourceReader, ReadsFormWithAliasesItemsAndBody)
{
    // The name's outer blanks are trimmed, and the alias list is split at '|' with each piece
    // trimmed, while the text value keeps its blanks.
    const DesignElement form = parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<form name=" Tavo Admin " alias="TavoAdmin | TA">
  <item name="$Info" summary="true"><text>  kept as written  </text></item>
  <item name="Sizes"><numberlist><number>1</number><number>-2.5</number></numberlist></item>
  <item name="Seen"><datetime>2026-12-16T08:30:00Z</datetime></item>
  <body><richtext>
    <par>Server:
        <field name="TavoServer" type="names"/></par>
    <par/>
    <subformref name="Tavo Client"/>
  </richtext></body>
</form>)");
    EXPECT_EQ(form.kind, DesignKind::Form);
    EXPECT_EQ(form.name, "Tavo Admin");
    EXPECT_THAT(form.aliases, ::testing::ElementsAre("TavoAdmin", "TA"));
    ASSERT_EQ(form.items.size(), 3u);
    EXPECT_EQ(form.items[0].texts, std::vector<std::string>{"  kept as written  "});
    EXPECT_TRUE(form.items[0].flags.summary);
    EXPECT_EQ(form.items[1].kind, ItemValueKind::Number);
    EXPECT_EQ(form.items[1].numbers, (std::vector<double>{1, -2.5}));
    EXPECT_EQ(form.items[2].times, std::vector<std::string>{"2026-12-16T08:30:00Z"});
    EXPECT_EQ(form.items[2].line, 5);

    // A <par> holding text and a field gives two body elements: the paragraph, with its text
    // trimmed to "Server:", and then the field. The empty <par/> still gives a paragraph, with
    // empty text.
    ASSERT_EQ(form.body.size(), 4u);
    EXPECT_EQ(form.body[0].kind, RichTextElement::Kind::Paragraph);
    EXPECT_EQ(form.body[0].text, "Server:");
    EXPECT_EQ(form.body[1].kind, RichTextElement::Kind::Field);
    EXPECT_EQ(form.body[1].text, "TavoServer");
    EXPECT_EQ(form.body[1].fieldType, FieldType::Names);
    EXPECT_EQ(form.body[2].kind, RichTextElement::Kind::Paragraph);
    EXPECT_EQ(form.body[2].text, "");
    EXPECT_EQ(form.body[3].kind, RichTextElement::Kind::SubformRef);
    EXPECT_EQ(form.body[3].text, "Tavo Client");
    // A form carries no LotusScript, so the optional stays empty.
    EXPECT_FALSE(form.lotusScript);
}

TEST(DesignSourceReader, KeepsLotusScriptExactlyExceptTheFirstLineFeed)
{
    // The line feed right after <lotusscript> is dropped; every later character, blank and empty
    // line is kept.
    const DesignElement library =
        parse("<scriptlibrary name=\"TavoGlobSprem\"><code><lotusscript>\n"
              "'++LotusScript Development Environment:2:5:(Options):0:74\n"
              "Option Public\n\n\tx = \"a&amp;b\"\r\nEnd Sub\n\n"
              "</lotusscript></code></scriptlibrary>");
    EXPECT_EQ(library.kind, DesignKind::ScriptLibrary);
    // XML turns CR LF into LF; entities are decoded; trailing empty lines stay.
    EXPECT_EQ(*library.lotusScript, "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                                    "Option Public\n\n\tx = \"a&b\"\nEnd Sub\n\n");

    // CDATA lets '<' stand unescaped. A database script has no name attribute, so its name is
    // empty.
    const DesignElement script =
        parse("<databasescript><code><lotusscript><![CDATA[Sub Initialize\n\tA < B\nEnd Sub]]>"
              "</lotusscript></code></databasescript>");
    EXPECT_EQ(script.kind, DesignKind::DatabaseScript);
    EXPECT_EQ(script.name, "");
    // No line feed is added at the end.
    EXPECT_EQ(*script.lotusScript, "Sub Initialize\n\tA < B\nEnd Sub");
}

TEST(DesignSourceReader, MapsEveryFieldTypeToItsCode)
{
    // Pairs each field-type word with the numeric code it must map to.
    const std::pair<const char *, int> table[] = {
        {"text", 44},    {"datetime", 45}, {"number", 46}, {"keyword", 47}, {"richtext", 48},
        {"formula", 49}, {"password", 50}, {"names", 51},  {"authors", 52}, {"readers", 53},
    };
    for (const auto &[word, code] : table) {
        const std::string xml =
            std::string("<subform name=\"S\"><body><richtext><par><field name=\"F\" type=\"") +
            word + "\"/></par></richtext></body></subform>";
        const DesignElement subform = readDesignSource(QByteArray::fromStdString(xml), "t.xml");
        // The <par> gives an empty paragraph first and then the field, so the field is body[1].
        ASSERT_EQ(subform.body.size(), 2u) << word;
        EXPECT_EQ(static_cast<int>(subform.body[1].fieldType), code) << word;
        // fieldTypeName maps the code back to the same word.
        EXPECT_STREQ(fieldTypeName(subform.body[1].fieldType), word);
    }
}

// A rejected source: label names the test, xml is parsed as test.xml, and line and message are
// what the error must report.
struct BadSource {
    const char *label;
    const char *xml;
    int line;
    const char *message;
};

void PrintTo(const BadSource &bad, std::ostream *out) { *out << bad.label; }

class DesignSourceReaderErrors : public ::testing::TestWithParam<BadSource> {};

// Only DesignSourceError is caught. Any other exception escapes and fails the case, and a source
// that is accepted fails through FAIL.
TEST_P(DesignSourceReaderErrors, ReportFileLineAndCause)
{
    const BadSource &bad = GetParam();
    try {
        parse(bad.xml);
        FAIL() << "accepted: " << bad.xml;
    } catch (const DesignSourceError &error) {
        // The line is checked both through line() and through the "test.xml:LINE: " prefix of
        // what().
        EXPECT_EQ(error.line(), bad.line) << error.what();
        EXPECT_THAT(error.what(), HasSubstr("test.xml:" + std::to_string(bad.line) + ": "));
        EXPECT_THAT(error.what(), HasSubstr(bad.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesignSourceReaderErrors,
    ::testing::Values(
        BadSource{"unclosed", "<form name=\"F\">\n<body>\n<richtext>\n</body>\n</form>", 4,
                  "malformed XML"},
        BadSource{"truncated", "<form name=\"F\">\n<item name=\"A\">\n<text>x</text>", 3,
                  "malformed XML"},
        BadSource{"trailing", "<form name=\"F\"><body><richtext/></body></form>\n<form/>", 2,
                  "malformed XML"},
        BadSource{"empty", "", 1, "malformed XML"},
        BadSource{"doctype", "<!DOCTYPE form [<!ENTITY x \"y\">]>\n<form name=\"F\"/>", 1,
                  "document type"},
        BadSource{"unknown root", "\n<view name=\"V\"/>", 2, "unknown design element <view>"},
        BadSource{"unknown child", "<form name=\"F\">\n\n<action/></form>", 3,
                  "unknown element <action> in <form>"},
        BadSource{"unknown in par",
                  "<form name=\"F\"><body><richtext>\n<par><table/></par></richtext></body></form>",
                  2, "unknown element <table> in <par>"},
        BadSource{"unknown attribute",
                  "<form name=\"F\">\n<item name=\"A\" sumary=\"true\"><text/></item></form>", 2,
                  "unknown attribute sumary on <item>"},
        BadSource{"bad field type",
                  "<form name=\"F\"><body><richtext><par>\n<field name=\"X\" "
                  "type=\"date\"/></par></richtext></body></form>",
                  2, "field X has the unknown type \"date\""},
        BadSource{"field without type",
                  "<form name=\"F\"><body><richtext><par><field "
                  "name=\"X\"/></par></richtext></body></form>",
                  1, "unknown type \"\""},
        BadSource{"missing name", "<agent>\n<code><lotusscript/></code></agent>", 1,
                  "<agent> needs a non-empty name"},
        BadSource{"empty alias", "<form name=\"F\" alias=\"a||b\"/>", 1, "empty alias"},
        BadSource{"agent without code", "<agent name=\"A\">\n</agent>", 2, "needs a <code>"},
        BadSource{"code in a form", "<form name=\"F\"><code/></form>", 1,
                  "unknown element <code> in <form>"},
        BadSource{"two bodies",
                  "<form name=\"F\"><body><richtext/></body>\n<body><richtext/></body></form>", 2,
                  "more than one <body>"},
        BadSource{"bad number",
                  "<form name=\"F\"><item name=\"N\">\n<number>1,5</number></item></form>", 2,
                  "\"1,5\" is not a number"},
        BadSource{"bad time",
                  "<form name=\"F\"><item name=\"T\"><datetime>16.12.2026</datetime></item></form>",
                  1, "not an ISO 8601"},
        BadSource{"no value", "<form name=\"F\">\n<item name=\"A\"></item></form>", 2,
                  "item A has no value"},
        BadSource{"two values", "<form name=\"F\"><item name=\"A\"><text/>\n<text/></item></form>",
                  2, "more than one value"},
        BadSource{"duplicate item",
                  "<form name=\"F\"><item name=\"A\"><text/></item>\n<item "
                  "name=\"a\"><text/></item></form>",
                  2, "item a appears twice (first on line 1)"},
        BadSource{"reserved item", "<form name=\"F\">\n<item name=\"$TITLE\"><text/></item></form>",
                  2, "cannot be set directly"},
        BadSource{"stray text", "<form name=\"F\">\nhello<body/></form>", 2,
                  "unexpected text in <form>"},
        BadSource{"bad flag",
                  "<form name=\"F\"><item name=\"A\" summary=\"yes\"><text/></item></form>", 1,
                  "must be true or false"}),
    [](const ::testing::TestParamInfo<BadSource> &info) {
        // Labels hold blanks, which gtest names may not contain, so each character that is not a
        // letter or a digit becomes '_'.
        std::string name = info.param.label;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// b.xml is written before a.xml yet read second, so the order follows file names. notes.txt is
// skipped, and sourceFile holds the full path.
TEST(DesignSourceFolder, ReadsXmlFilesInNameOrderAndIgnoresOthers)
{
    const test_support::TempFolder dir("design-sources");
    test_support::WriteFile(dir.Path() / "b.xml", "<form name=\"B\"/>");
    test_support::WriteFile(dir.Path() / "a.xml", "<subform name=\"A\"/>");
    test_support::WriteFile(dir.Path() / "notes.txt", "not a source");
    const std::vector<DesignElement> elements = readDesignFolder(qtPath(dir.Path()));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].name, "A");
    EXPECT_EQ(elements[1].name, "B");
    EXPECT_EQ(elements[1].sourceFile, (dir.Path() / "b.xml").string());
}

TEST(DesignSourceFolder, RejectsDuplicatesEmptyAndMissingFolders)
{
    const test_support::TempFolder dir("design-sources");
    // A missing folder and a folder with no sources both throw.
    EXPECT_THROW(readDesignFolder(qtPath(dir.Path() / "missing")), DesignSourceError);
    EXPECT_THROW(readDesignFolder(qtPath(dir.Path())), DesignSourceError);

    test_support::WriteFile(dir.Path() / "1.xml", "<form name=\"Main\"/>");
    test_support::WriteFile(dir.Path() / "2.xml", "<form name=\"MAIN\"/>");
    try {
        readDesignFolder(qtPath(dir.Path()));
        FAIL() << "duplicate accepted";
    } catch (const DesignSourceError &error) {
        EXPECT_THAT(error.what(), HasSubstr("2.xml:1: the form is already defined in"));
    }

    // A form and a subform may share a name: they are different kinds of element.
    test_support::WriteFile(dir.Path() / "2.xml", "<subform name=\"Main\"/>");
    EXPECT_EQ(readDesignFolder(qtPath(dir.Path())).size(), 2u);

    // One bad file fails the whole folder read, and the error names that file and its line.
    test_support::WriteFile(dir.Path() / "3.xml", "<form name=\"X\">\n<oops/></form>");
    try {
        readDesignFolder(qtPath(dir.Path()));
        FAIL() << "bad file accepted";
    } catch (const DesignSourceError &error) {
        EXPECT_THAT(error.what(), HasSubstr("3.xml:2: unknown element <oops>"));
    }
}

// A folder holds the source a.xml and one more entry b.xml of some kind; what the reader
// makes of b.xml: another element, nothing (skipped) or an error naming it.
struct FolderEntry {
    const char *label;
    std::function<void(const std::filesystem::path &)> makeB;  // given the folder above src
    std::size_t elements;                                      // read when no error is expected
    const char *error;  // expected in the error text; nullptr for none
};

void PrintTo(const FolderEntry &entry, std::ostream *out) { *out << entry.label; }

class DesignSourceFolderEntries : public ::testing::TestWithParam<FolderEntry> {};

TEST_P(DesignSourceFolderEntries, ReadOnlyRegularFilesInsideTheFolderUpToTheLimit)
{
    const test_support::TempFolder folder("design-sources");
    const std::filesystem::path &dir = folder.Path();
    std::filesystem::create_directory(dir / "src");
    test_support::WriteFile(dir / "src/a.xml", "<form name=\"A\"/>");
    GetParam().makeB(dir);
    if (!GetParam().error) {
        const std::vector<DesignElement> elements = readDesignFolder(qtPath(dir / "src"));
        ASSERT_EQ(elements.size(), GetParam().elements);
        EXPECT_EQ(elements[0].name, "A");
        return;
    }
    try {
        readDesignFolder(qtPath(dir / "src"));
        FAIL() << "accepted";
    } catch (const DesignSourceError &error) {
        EXPECT_THAT(error.what(), HasSubstr((dir / "src/b.xml").string() + ":0: "));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().error));
    }
}

// A source of exactly `size` bytes: a subform padded with blanks.
std::string SourceOfSize(std::size_t size)
{
    // size must be at least the 19 characters of this source; a smaller size would wrap the
    // unsigned subtraction.
    const std::string source = "<subform name=\"B\"/>";
    return source + std::string(size - source.size(), ' ');
}

void LinkB(const std::filesystem::path &dir, const std::filesystem::path &target)
{
    // The target is stored as given, so a relative target resolves from src: "shared/b.txt"
    // reaches src/shared/b.txt, and "../b.xml" reaches the folder above src.
    std::filesystem::create_symlink(target, dir / "src/b.xml");
}

// A file of exactly kMaxDesignSourceBytes is read, and one byte more is refused. A folder, a pipe
// and a dangling link are skipped without error. A link is followed when it resolves inside src,
// and refused when it leaves src, even if its target is a valid source.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignSourceFolderEntries,
    ::testing::Values(
        FolderEntry{"source_at_the_limit",
                    [](const std::filesystem::path &dir) {
                        test_support::WriteFile(dir / "src/b.xml",
                                                SourceOfSize(kMaxDesignSourceBytes));
                    },
                    2, nullptr},
        FolderEntry{"source_above_the_limit",
                    [](const std::filesystem::path &dir) {
                        test_support::WriteFile(dir / "src/b.xml",
                                                SourceOfSize(kMaxDesignSourceBytes + 1));
                    },
                    0, "is larger than 1048576 bytes, the limit for a design source"},
        FolderEntry{"folder_named_xml",
                    [](const std::filesystem::path &dir) {
                        // A folder whose name looks like a source is skipped.
                        std::filesystem::create_directories(dir / "src/b.xml");
                    },
                    1, nullptr},
        FolderEntry{"pipe",
                    [](const std::filesystem::path &dir) {
                        // A named pipe in place of b.xml; the expected count of 1 shows that it is
                        // skipped.
                        ASSERT_EQ(::mkfifo((dir / "src/b.xml").c_str(), 0600), 0);
                    },
                    1, nullptr},
        FolderEntry{"dangling_link",
                    [](const std::filesystem::path &dir) { LinkB(dir, dir / "src/none.xml"); }, 1,
                    nullptr},
        FolderEntry{"link_to_a_source_inside",
                    [](const std::filesystem::path &dir) {
                        std::filesystem::create_directory(dir / "src/shared");
                        test_support::WriteFile(dir / "src/shared/b.txt", "<subform name=\"B\"/>");
                        // The link's target has a .txt name, yet it is read, because the entry in
                        // src is named b.xml.
                        LinkB(dir, "shared/b.txt");
                    },
                    2, nullptr},
        FolderEntry{"link_to_a_source_outside",
                    [](const std::filesystem::path &dir) {
                        test_support::WriteFile(dir / "b.xml", "<subform name=\"B\"/>");
                        LinkB(dir, "../b.xml");
                    },
                    0, "is a link that leaves the source folder"},
        FolderEntry{"link_to_a_device",
                    [](const std::filesystem::path &dir) { LinkB(dir, "/dev/zero"); }, 0,
                    "is a link that leaves the source folder (to /dev/zero)"}),
    [](const ::testing::TestParamInfo<FolderEntry> &info) {
        return std::string(info.param.label);
    });

TEST(DesignSourceFolder, RefusesAnEmptyFolderName)
{
    // QDir reads "" as the current folder; the sources there are not what was asked for.
    const test_support::TempFolder dir("design-sources");
    test_support::WriteFile(dir.Path() / "a.xml", "<form name=\"A\"/>");
    const std::filesystem::path current = std::filesystem::current_path();
    // Makes the current folder one that holds a valid source, so reading "" as the current folder
    // would succeed and be caught.
    std::filesystem::current_path(dir.Path());
    try {
        readDesignFolder(QString());
        ADD_FAILURE() << "the current folder was read";
    } catch (const DesignSourceError &error) {
        // The whole message is pinned: an empty folder name leaves nothing before ":0:".
        EXPECT_STREQ(error.what(), ":0: no such folder");
    }
    // Restores the current folder for the tests that follow.
    std::filesystem::current_path(current);
}

}  // namespace
