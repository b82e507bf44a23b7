// TavoGetForms: the records byte by byte, the forms that cannot be read, the "Local" rule and
// the failures, through the export.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "notes/fault_injection.h"
#include "pickers_fixture.h"
#include "win/text_codecs.h"

namespace pickers_test {
namespace {

// Calls TavoGetForms through its export with terminateSession 0 and checks the FormRecord array it
// hands out. RecordOf builds each expected record in a zero-filled FormRecord. ExpectRecords
// checks the count and then compares every record byte for byte, so unused text units must be zero
// as well. count_ starts at 77 so that the failure test can show the count untouched. The cases
// cover splitting a title into name and aliases, high note IDs, unreadable forms, truncation at a
// character boundary, the spellings of the local server, an empty database and rejected arguments.
struct ExpectedForm {
    std::u16string name;
    std::u16string aliases;
    NOTEID noteId;
};

FormRecord RecordOf(const ExpectedForm &form)
{
    FormRecord record{};
    // Each text is copied up to one unit short of its array, so the array's last unit stays the
    // zero from record{}.
    form.name.copy(record.Name, TAVO_FORM_NAME_UNITS - 1);
    form.aliases.copy(record.Aliases, TAVO_FORM_ALIAS_UNITS - 1);
    record.NoteID = form.noteId;
    return record;
}

// The records as raw bytes, padding included, against what each one should hold.
void ExpectRecords(const FormRecord *records, int32_t count,
                   const std::vector<ExpectedForm> &expected)
{
    ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FormRecord want = RecordOf(expected[i]);
        EXPECT_EQ(std::memcmp(&records[i], &want, sizeof(FormRecord)), 0)
            << "record " << i << " should be " << win::text::Utf16ToUtf8(expected[i].name).value()
            << " / " << win::text::Utf16ToUtf8(expected[i].aliases).value() << " / "
            << expected[i].noteId;
    }
}

class FormQueryTest : public PickerTest {
protected:
    int32_t GetForms(const char16_t *server, const char16_t *path)
    {
        return TavoGetForms(server, path, forms_.Out(), &count_, 0);
    }

    Block<FormRecord> forms_;
    int32_t count_ = 77;
};

TEST_F(FormQueryTest, RecordsHoldNameAliasTextAndNoteIdInTheApiOrder)
{
    auto db = CreateDatabase("apps/forms.nsf", "Forms");
    const NOTEID main = AddForm(db, "Main Form|main|mf|Haupt");
    const NOTEID plain = AddForm(db, "Plain");
    // A character outside the ANSI code page comes back untouched: no dialog is involved.
    const NOTEID omega = AddForm(db, "\xCE\xA9mega|\xCF\x89");

    // A backslash path with the "Local" spelling reaches apps/forms.nsf. Each title splits at its
    // first | into name and alias text, so Plain has empty aliases.
    ASSERT_EQ(GetForms(u"Local", u"apps\\forms.nsf"), TAVO_PICKER_CHOSEN);
    ExpectRecords(forms_.Get(), count_,
                  {{u"Main Form", u"main|mf|Haupt", main},
                   {u"Plain", u"", plain},
                   {u"\u03A9mega", u"\u03C9", omega}});
    EXPECT_EQ(GlobalSize(forms_.Get()), 3 * sizeof(FormRecord));
}

TEST_F(FormQueryTest, NoteIdsWithTheHighBitSetAreStoredUnsignedAndLittleEndian)
{
    auto db = CreateDatabase("high.nsf", "High IDs");
    // Raising the database's note ID high-water mark makes the next form's ID 0x80000000 or above,
    // which the ASSERT_GE checks.
    notes::testing::SetNoteIdHighWaterMark(db.File(), "4294967280");
    const NOTEID id = AddForm(db, "Late");
    ASSERT_GE(id, 0x80000000u);

    ASSERT_EQ(GetForms(u"", u"high.nsf"), TAVO_PICKER_CHOSEN);
    ASSERT_EQ(count_, 1);
    // The test reads the four bytes at offset 3072 of the first record and rebuilds them lowest
    // byte first, so they must equal the ID as an unsigned 32-bit value.
    const auto *bytes = reinterpret_cast<const uint8_t *>(forms_.Get()) + 3072;
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24, id);
}

TEST_F(FormQueryTest, AFormWhoseNoteCannotBeOpenedKeepsAnEmptyRecordInItsPlace)
{
    auto db = CreateDatabase("damaged.nsf", "Damaged");
    const NOTEID first = AddForm(db, "First|one");
    const NOTEID broken = AddForm(db, "Broken|two");
    const NOTEID last = AddForm(db, "Last");
    // Only the middle form is damaged. Its record stays in place and is all zero, NoteID included,
    // while the forms around it come back whole.
    notes::testing::SetItemBytes(db.File(), broken, "$Body", "not rich text");

    ASSERT_EQ(GetForms(u"local", u"damaged.nsf"), TAVO_PICKER_CHOSEN);
    ExpectRecords(forms_.Get(), count_,
                  {{u"First", u"one", first}, {u"", u"", 0}, {u"Last", u"", last}});
}

TEST_F(FormQueryTest, LongTextsAreCutAtACharacterBoundaryInsideTheirFields)
{
    // The 511th and 512th code units of the name would be one surrogate pair.
    const std::string name = std::string(510, 'n') + "\xF0\x9F\x98\x80" + std::string(40, 'x');
    const std::string alias = std::string(1100, 'a');
    auto db = CreateDatabase("long.nsf", "Long");
    const NOTEID id = AddForm(db, name + "|" + alias);

    ASSERT_EQ(GetForms(u"", u"long.nsf"), TAVO_PICKER_CHOSEN);
    // The name keeps 510 units, because the surrogate pair would cross the end of the field and is
    // dropped whole along with the x's. The alias of 1100 units is cut to 1023.
    ExpectRecords(forms_.Get(), count_,
                  {{std::u16string(510, u'n'), std::u16string(1023, u'a'), id}});
}

TEST_F(FormQueryTest, EveryLocalSpellingAndTheServersOwnNamesReachTheirDatabase)
{
    auto local = CreateDatabase("where.nsf", "Local copy");
    AddForm(local, "Local Form");
    // Both databases have the same path, so the form that comes back shows whether the call went
    // to the local copy or to Mail01.
    auto remote = CreateServerDatabase(kMailServer, "where.nsf", "Server copy");
    AddForm(remote, "Server Form");

    const struct {
        const char16_t *server;
        const char16_t *formName;
    } cases[] = {
        {u"", u"Local Form"},
        {u"Local", u"Local Form"},
        {u"LOCAL", u"Local Form"},
        {u"lOcAl", u"Local Form"},
        {u"Mail01/Acme", u"Server Form"},
        {u"CN=Mail01/O=Acme", u"Server Form"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(win::text::Utf16ToUtf8(c.server).value());
        // Freed on each pass so that a block left from the previous case cannot pass the checks.
        forms_.Free();
        ASSERT_EQ(GetForms(c.server, u"where.nsf"), TAVO_PICKER_CHOSEN);
        ASSERT_EQ(count_, 1);
        EXPECT_EQ(std::u16string(forms_.Get()[0].Name), c.formName);
    }
}

TEST_F(FormQueryTest, ADatabaseWithoutFormsIsAnEmptyListNotAFailure)
{
    CreateDatabase("empty.nsf", "Empty");
    ASSERT_EQ(GetForms(u"", u"empty.nsf"), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(count_, 0);
    // A database without forms succeeds with a count of 0 and hands out no block.
    EXPECT_EQ(forms_.Get(), nullptr);
}

TEST_F(FormQueryTest, FailuresReturnMinusOneAndLeaveTheCountUnwritten)
{
    auto db = CreateDatabase("there.nsf", "There");
    AddForm(db, "Form");
    const std::u16string tooLong(3000, u'p');
    const struct {
        const char *what;
        const char16_t *server;
        const char16_t *path;
    } cases[] = {
        {"missing database", u"", u"missing.nsf"},
        {"unreachable server", u"Archive/Acme", u"there.nsf"},
        {"unknown server", u"Nowhere/Acme", u"there.nsf"},
        {"path longer than its buffer", u"", tooLong.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetForms(c.server, c.path), TAVO_PICKER_FAILED);
        // Unlike the field query, a failing form query leaves the count as it was.
        EXPECT_EQ(count_, 77);
        EXPECT_EQ(forms_.Get(), nullptr);
    }
    // A null records pointer or a null count pointer is rejected as a failure.
    EXPECT_EQ(TavoGetForms(u"", u"there.nsf", nullptr, &count_, 0), TAVO_PICKER_FAILED);
    EXPECT_EQ(TavoGetForms(u"", u"there.nsf", forms_.Out(), nullptr, 0), TAVO_PICKER_FAILED);
}

}  // namespace
}  // namespace pickers_test
