// TavoGetFormFields: the records byte by byte, the type mapping, look-up by alias and the
// failures, through the export.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "notes/fault_injection.h"
#include "pickers_fixture.h"
#include "win/text_codecs.h"

namespace pickers_test {
namespace {

using Element = admin::RichTextElement;

// Drives TavoGetFormFields through its export with terminateSession 0, against databases built for
// each test. ExpectFields first checks the count. It then compares each returned FieldRecord byte
// for byte with a zero-filled record that holds the expected name and type code. The records
// arrive in a Block that frees them with GlobalFree, and count_ starts at 77 so that a count the
// export never wrote can be seen. The cases cover the type codes in form order, look-up by title
// or alias, a long name, a form without fields, and failures that must leave a null block and a
// count of -1.
struct ExpectedField {
    std::u16string name;
    uint8_t type;
};

void ExpectFields(const FieldRecord *records, int32_t count,
                  const std::vector<ExpectedField> &expected)
{
    ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FieldRecord want{};
        // copy writes at most TAVO_FIELD_NAME_UNITS - 1 units and adds no terminator, so the last
        // unit and every unused one stay zero from want{}, and the export's record must hold zeros
        // there too.
        expected[i].name.copy(want.Name, TAVO_FIELD_NAME_UNITS - 1);
        want.FieldType = expected[i].type;
        EXPECT_EQ(std::memcmp(&records[i], &want, sizeof(FieldRecord)), 0)
            << "record " << i << " should be " << win::text::Utf16ToUtf8(expected[i].name).value()
            << " of type " << int{expected[i].type};
    }
}

class FieldQueryTest : public PickerTest {
protected:
    int32_t GetFields(const char16_t *server, const char16_t *path, const char16_t *form)
    {
        return TavoGetFormFields(server, path, form, fields_.Out(), &count_, 0);
    }

    Block<FieldRecord> fields_;
    // Preset to 77, a value no test here expects, so a test can tell whether the export wrote the
    // count.
    int32_t count_ = 77;
};

TEST_F(FieldQueryTest, EveryApiTypeMapsOntoTheSuitesEnumerationInTheFormsOrder)
{
    // Codes 44..53 in the API's order, then codes outside the run, which stay listed as
    // unknown; a repeated name stays a second record.
    auto db = CreateDatabase("types.nsf", "Types");
    // The paragraph between the fields adds no record.
    AddForm(
        db, "Typed|typed alias",
        {Element::Field("Subject", 44), Element::Paragraph("between the fields"),
         Element::Field("Due", 45), Element::Field("Amount", 46), Element::Field("Choice", 47),
         Element::Field("Body", 48), Element::Field("Computed", 49), Element::Field("Secret", 50),
         Element::Field("People", 51), Element::Field("Editors", 52), Element::Field("Readers", 53),
         Element::Field("Below", 43), Element::Field("Above", 54), Element::Field("Subject", 44)});
    const std::vector<ExpectedField> expected = {
        {u"Subject", TAVO_LNFIELDTYPE_TEXT},    {u"Due", TAVO_LNFIELDTYPE_TIME},
        {u"Amount", TAVO_LNFIELDTYPE_NUMBER},   {u"Choice", TAVO_LNFIELDTYPE_KEYWORDS},
        {u"Body", TAVO_LNFIELDTYPE_RICH_TEXT},  {u"Computed", TAVO_LNFIELDTYPE_FORMULA},
        {u"Secret", TAVO_LNFIELDTYPE_PASSWORD}, {u"People", TAVO_LNFIELDTYPE_NAMES},
        {u"Editors", TAVO_LNFIELDTYPE_AUTHORS}, {u"Readers", TAVO_LNFIELDTYPE_READERS},
        {u"Below", TAVO_LNFIELDTYPE_UNKNOWN},   {u"Above", TAVO_LNFIELDTYPE_UNKNOWN},
        {u"Subject", TAVO_LNFIELDTYPE_TEXT},
    };

    // The same records come back under the title, the alias and the alias in upper case. Freeing
    // first lets each pass start from a null block.
    for (const char16_t *name : {u"Typed", u"typed alias", u"TYPED ALIAS"}) {
        SCOPED_TRACE(win::text::Utf16ToUtf8(name).value());
        fields_.Free();
        ASSERT_EQ(GetFields(u"LOCAL", u"types.nsf", name), TAVO_PICKER_CHOSEN);
        ExpectFields(fields_.Get(), count_, expected);
        // The block is exactly as large as the records: 13 records take 13 times
        // sizeof(FieldRecord).
        EXPECT_EQ(GlobalSize(fields_.Get()), expected.size() * sizeof(FieldRecord));
    }
}

TEST_F(FieldQueryTest, AFieldNameLongerThanItsFieldIsCutAtACharacterBoundary)
{
    // 510 ASCII units, then a character that needs a surrogate pair that does not fit, so the name
    // stops after the 510 'f's and "tail" is dropped as well.
    const std::string name = std::string(510, 'f') + "\xF0\x9F\x98\x80" + "tail";
    auto db = CreateDatabase("long.nsf", "Long");
    AddForm(db, "Long", {Element::Field(name, 44)});

    ASSERT_EQ(GetFields(u"", u"long.nsf", u"Long"), TAVO_PICKER_CHOSEN);
    ExpectFields(fields_.Get(), count_, {{std::u16string(510, u'f'), TAVO_LNFIELDTYPE_TEXT}});
}

TEST_F(FieldQueryTest, AFormWithoutFieldsIsAnEmptyList)
{
    auto db = CreateDatabase("bare.nsf", "Bare");
    AddForm(db, "Bare", {Element::Paragraph("only text")});
    ASSERT_EQ(GetFields(u"", u"bare.nsf", u"Bare"), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(count_, 0);
    // A form without fields counts as success but hands out no block at all.
    EXPECT_EQ(fields_.Get(), nullptr);
}

TEST_F(FieldQueryTest, FailuresAfterTheSessionStartLeaveNoRecordsAndACountOfMinusOne)
{
    auto db = CreateDatabase("forms.nsf", "Forms");
    AddForm(db, "Present", {Element::Field("Subject", 44)});
    const NOTEID broken = AddForm(db, "Broken", {Element::Field("Subject", 44)});
    // $Body becomes bytes that are not rich text, so the form is found by name but its note cannot
    // be read.
    notes::testing::SetItemBytes(db.File(), broken, "$Body", "not rich text");

    const struct {
        const char *what;
        const char16_t *server;
        const char16_t *path;
        const char16_t *form;
    } cases[] = {
        {"unknown form", u"", u"forms.nsf", u"Absent"},
        {"form whose note cannot be opened", u"", u"forms.nsf", u"Broken"},
        {"missing database", u"", u"missing.nsf", u"Present"},
        {"unreachable server", u"Archive/Acme", u"forms.nsf", u"Present"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Reset on each pass so that the -1 below must have been written by this call.
        count_ = 77;
        EXPECT_EQ(GetFields(c.server, c.path, c.form), TAVO_PICKER_FAILED);
        EXPECT_EQ(fields_.Get(), nullptr);
        EXPECT_EQ(count_, -1);
    }
}

}  // namespace
}  // namespace pickers_test
