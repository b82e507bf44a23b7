// The arrays NotesUtilities builds from the picker library's records and alias texts: shapes,
// bounds, element types, note IDs with the top bit set, fields without a terminator, and the
// splitting of alias texts.
#include <cstddef>
#include <cstring>

#include <gmock/gmock.h>

#include "comlayer_test_support.h"
#include "test_support/ill_formed_texts.h"
#include "variant_arrays.h"

using namespace comlayer_test;
using ::testing::ElementsAre;

namespace {

using Bounds2 = std::vector<std::pair<LONG, LONG>>;

// Writes a text field of a packed record (no terminator is added: records start zero-filled).
template <class Record>
void Put(Record &record, size_t offset, std::u16string_view text)
{
    std::memcpy(reinterpret_cast<unsigned char *>(&record) + offset, text.data(),
                text.size() * sizeof(char16_t));
}

FormRecord Form(std::u16string_view name, std::u16string_view aliases, uint32_t noteId)
{
    FormRecord record{};
    Put(record, offsetof(FormRecord, Name), name);
    Put(record, offsetof(FormRecord, Aliases), aliases);
    record.NoteID = noteId;
    return record;
}

FieldRecord Field(std::u16string_view name, uint8_t type)
{
    FieldRecord record{};
    Put(record, offsetof(FieldRecord, Name), name);
    record.FieldType = type;
    return record;
}

TEST(VariantArraysTest, FormsBecomeRowsOfNameAliasTextAndNoteId)
{
    const std::vector<FormRecord> forms = {Form(u"Memo", u"M|memo2", 0x102),
                                           Form(u"Reply", u"", 0x80000000u),
                                           Form(u"Last", u"L", 0xFFFFFFFEu)};
    Variant grid;
    ASSERT_EQ(comlayer::FormsToVariantArray(forms, grid), S_OK);
    ASSERT_EQ(grid.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(Bounds(grid.parray), (Bounds2{{0, 2}, {0, 2}}));
    EXPECT_THAT(Rows(grid), ElementsAre(ElementsAre("BSTR:Memo", "BSTR:M|memo2", "I4:258"),
                                        ElementsAre("BSTR:Reply", "BSTR:<null>", "I4:-2147483648"),
                                        ElementsAre("BSTR:Last", "BSTR:L", "I4:-2")));
}

TEST(VariantArraysTest, FieldsBecomeRowsOfNameAndWidenedType)
{
    const std::vector<FieldRecord> fields = {Field(u"Subject", TAVO_LNFIELDTYPE_TEXT),
                                             Field(u"Body", TAVO_LNFIELDTYPE_RICH_TEXT),
                                             Field(u"Odd", 0xFF)};
    Variant grid;
    ASSERT_EQ(comlayer::FieldsToVariantArray(fields, grid), S_OK);
    ASSERT_EQ(grid.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(Bounds(grid.parray), (Bounds2{{0, 2}, {0, 1}}));
    EXPECT_THAT(Rows(grid),
                ElementsAre(ElementsAre("BSTR:Subject", "I4:9"), ElementsAre("BSTR:Body", "I4:8"),
                            ElementsAre("BSTR:Odd", "I4:255")));
}

TEST(VariantArraysTest, EmptyListsHaveNoRowsButTheirColumns)
{
    Variant forms, fields;
    ASSERT_EQ(comlayer::FormsToVariantArray({}, forms), S_OK);
    ASSERT_EQ(comlayer::FieldsToVariantArray({}, fields), S_OK);
    ASSERT_EQ(forms.vt, VT_ARRAY | VT_VARIANT);
    ASSERT_EQ(fields.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(Bounds(forms.parray), (Bounds2{{0, -1}, {0, 2}}));
    EXPECT_EQ(Bounds(fields.parray), (Bounds2{{0, -1}, {0, 1}}));
}

TEST(VariantArraysTest, AFieldWithoutTerminatorEndsAtItsLastUnit)
{
    FormRecord form{};
    Put(form, offsetof(FormRecord, Name), std::u16string(TAVO_FORM_NAME_UNITS, u'n'));
    Put(form, offsetof(FormRecord, Aliases), std::u16string(TAVO_FORM_ALIAS_UNITS, u'a'));
    form.NoteID = 0x0061'0061;  // would continue the alias text if it were read on
    Variant grid;
    ASSERT_EQ(comlayer::FormsToVariantArray(std::vector<FormRecord>{form}, grid), S_OK);
    const auto rows = Rows(grid);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "BSTR:" + std::string(TAVO_FORM_NAME_UNITS, 'n'));
    EXPECT_EQ(rows[0][1], "BSTR:" + std::string(TAVO_FORM_ALIAS_UNITS, 'a'));
}

struct SplitCase {
    const char *name;
    std::u16string aliasText;
    std::vector<std::u16string> elements;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class SplitAliasesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAliasesTest, GivesTheTrimmedPartsAndTheirCount)
{
    Variant array;
    const LONG count = comlayer::SplitAliases(GetParam().aliasText, array);
    EXPECT_EQ(Texts(array), GetParam().elements);
    EXPECT_EQ(count, static_cast<LONG>(GetParam().elements.size()));
}

INSTANTIATE_TEST_SUITE_P(
    AliasTexts, SplitAliasesTest,
    ::testing::Values(SplitCase{"One", u"Memo", {u"Memo"}},
                      SplitCase{"ThreeWithBlanks", u"Memo | M|memo2", {u"Memo", u"M", u"memo2"}},
                      SplitCase{"EmptyMiddle", u"A||B", {u"A", u"", u"B"}},
                      SplitCase{"EmptyLast", u"A|", {u"A", u""}}, SplitCase{"Empty", u"", {u""}},
                      SplitCase{"SpacedBar", u"A | B", {u"A", u"B"}},
                      // Without a bar the text is kept as it is, untrimmed.
                      SplitCase{"UntrimmedAlone", u" Memo\t", {u" Memo\t"}},
                      // Control characters count as blanks when trimming.
                      SplitCase{"ControlCharacters", u"\tA\x01|\x1f B \r\n", {u"A", u"B"}},
                      // Aliases outside the ANSI code page come back unchanged.
                      SplitCase{
                          "BeyondAnsi", u"Заявка | 請求|Œuvre", {u"Заявка", u"請求", u"Œuvre"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Aliases and names travel as UTF-16 from the library's blocks to the BSTRs: no text is taken
// through a code page on the way, so ill-formed and edge texts come back as they went in.
TEST(VariantArraysTest, EdgeTextsPassUnchanged)
{
    for (const auto &edge : illformed::kWideTexts) {
        SCOPED_TRACE(edge.name);
        const std::u16string text(illformed::UpToNul(edge.text));
        Variant alone, listed;
        comlayer::SplitAliases(text, alone);
        EXPECT_EQ(Texts(alone), std::vector<std::u16string>{text});
        comlayer::SplitAliases(u"A | " + text, listed);
        EXPECT_EQ(Texts(listed), (std::vector<std::u16string>{u"A", text}));

        Variant grid;
        ASSERT_EQ(comlayer::FormsToVariantArray(std::vector<FormRecord>{Form(text, text, 1)}, grid),
                  S_OK);
        LONG index[2] = {0, 0};
        for (LONG column : {0, 1}) {
            index[1] = column;
            Variant cell;
            ASSERT_EQ(SafeArrayGetElement(grid.parray, index, &cell), S_OK);
            EXPECT_EQ(cell.bstrVal ? std::u16string(cell.bstrVal, SysStringLen(cell.bstrVal))
                                   : std::u16string(),
                      text);
        }
    }
}

}  // namespace
