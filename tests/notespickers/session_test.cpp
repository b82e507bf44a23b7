// The library's one Notes session: reused while held, ended only by a call that did not fail
// and asked for it. A held session outlives its workstation file, so pointing NOTES_INI at
// nothing tells a reused session from a new one.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "test_support/environment_variable.h"

namespace pickers_test {
namespace {

class SessionTest : public PickerTest {
protected:
    void SetUp() override
    {
        auto db = CreateDatabase("forms.nsf", "Forms");
        AddForm(db, "Form");
    }

    int32_t Query(const char16_t *path, int32_t terminateSession)
    {
        Block<FormRecord> forms;
        int32_t count = 0;
        return TavoGetForms(u"", path, forms.Out(), &count, terminateSession);
    }
};

TEST_F(SessionTest, WithoutTerminationTheNextCallReusesTheSession)
{
    ASSERT_EQ(Query(u"forms.nsf", 0), TAVO_PICKER_CHOSEN);
    test_support::ScopedEnvironmentVariable noWorkstation("NOTES_INI", "/nonexistent/notes.ini");
    EXPECT_EQ(Query(u"forms.nsf", 0), TAVO_PICKER_CHOSEN);
    // Only the lowest byte of the flag counts: 0x100 does not end the session.
    EXPECT_EQ(Query(u"forms.nsf", 0x100), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Query(u"forms.nsf", 1), TAVO_PICKER_CHOSEN);
    EXPECT_EQ(Query(u"forms.nsf", 0), TAVO_PICKER_FAILED) << "a new session cannot start";
}

TEST_F(SessionTest, AFailedCallKeepsTheSessionEvenWhenAskedToEndIt)
{
    ASSERT_EQ(Query(u"missing.nsf", 1), TAVO_PICKER_FAILED);
    test_support::ScopedEnvironmentVariable noWorkstation("NOTES_INI", "/nonexistent/notes.ini");
    EXPECT_EQ(Query(u"forms.nsf", 1), TAVO_PICKER_CHOSEN);
}

TEST_F(SessionTest, ASessionThatCannotStartFailsWithoutWritingTheOutputs)
{
    test_support::ScopedEnvironmentVariable noWorkstation("NOTES_INI", "/nonexistent/notes.ini");
    Block<FieldRecord> fields;
    int32_t count = 77;
    EXPECT_EQ(TavoGetFormFields(u"", u"forms.nsf", u"Form", fields.Out(), &count, 1),
              TAVO_PICKER_FAILED);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(fields.Get(), nullptr);
}

}  // namespace
}  // namespace pickers_test
