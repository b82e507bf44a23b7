// The four methods that show a picker dialog, driven offscreen through the window framework's
// modal hook: a choice comes back as BSTRs (the form's aliases split into an array, through the
// function table and through IDispatch alike); cancel in any dialog is S_OK with ReturnValue 1
// and every out left empty.
#include <functional>

#include <gmock/gmock.h>

#include "utilities_fixture.h"
#include "vcl/modal_hook.h"

using namespace comlayer_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class DialogMethodsTest : public UtilitiesTest {
protected:
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        // Clears any answers or errors still queued in the hook, so the scripted clicks in this
        // test reach only this test's dialogs.
        vcl::ModalHook::Reset();
        object = Create();
        ASSERT_NE(object, nullptr);
        auto db = CreateDatabase("apps/orders.nsf");
        // Each "|" after the form name starts an alias, so this form is "Order" with aliases "A"
        // and "B". The tests expect the spaces around them trimmed away, and they expect "Plain",
        // which has no alias, to give one empty alias.
        AddForm(db, "Order|A | B");
        AddForm(db, "Plain");
    }
    void TearDown() override
    {
        // Errors that the hook collected while answering dialogs fail the test here, after the
        // test body has run and before the hook is cleared.
        EXPECT_THAT(vcl::ModalHook::TakeErrors(), IsEmpty());
        vcl::ModalHook::Reset();
        // The check is needed because a failed ASSERT in SetUp can leave the object null.
        if (object) object->Release();
        UtilitiesTest::TearDown();
    }

    INotesUtilities *object = nullptr;
};

// Copies exactly SysStringLen characters and reads a null BSTR as empty, the same way Texts reads
// array elements.
std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : u""; }

TEST_F(DialogMethodsTest, CancelInAnyDialogLeavesEveryOutEmpty)
{
    Bstr server("Local"), path("apps/orders.nsf"), title("Choose");
    // Every call takes the full set of out slots, so a single loop can check that each out, even
    // one the method lacks, stays untouched on cancel.
    struct Case {
        const char *method;
        std::function<HRESULT(BSTR *, BSTR *, VARIANT *, LONG *, LONG *)> call;
    };
    const Case cases[] = {
        {"TavoComboGetDatabase",
         [&](BSTR *first, BSTR *second, VARIANT *, LONG *, LONG *result) {
             return object->TavoComboGetDatabase(first, second, title.get(), result);
         }},
        {"TavoGetDatabase",
         [&](BSTR *first, BSTR *, VARIANT *, LONG *, LONG *result) {
             return object->TavoGetDatabase(server.get(), first, title.get(), result);
         }},
        {"TavoGetServer",
         [&](BSTR *first, BSTR *, VARIANT *, LONG *, LONG *result) {
             return object->TavoGetServer(first, title.get(), result);
         }},
        {"TavoGetDBForm",
         [&](BSTR *first, BSTR *, VARIANT *array, LONG *count, LONG *result) {
             return object->TavoGetDBForm(server.get(), path.get(), first, array, count,
                                          title.get(), result);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // Queues one answer for the next modal dialog: a click on the cancel button.
        vcl::ModalHook::Next().Click("CancelBtn");
        BSTR first = nullptr, second = nullptr;
        Variant array;
        // The -5 sentinels: result must be overwritten with 1, while count must still be -5
        // afterwards, which shows that cancel writes no count.
        LONG count = -5, result = -5;
        EXPECT_EQ(c.call(&first, &second, &array, &count, &result), S_OK);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(array.vt, VT_EMPTY);
        EXPECT_EQ(count, -5);
        // Zero pending answers shows that the queued click was used up, so the method really
        // opened its dialog rather than returning early.
        EXPECT_EQ(vcl::ModalHook::Pending(), 0) << "the dialog was shown and answered";
    }
}

TEST_F(DialogMethodsTest, ChosenServerComesBackAsItsText)
{
    vcl::ModalHook::Next().Select("SrvListBox", 0).Click("OkBtn");
    Bstr server;
    LONG result = -5;
    // A null title is passed here, and the call must still succeed.
    ASSERT_EQ(object->TavoGetServer(server.out(), nullptr, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(server.text(), "Local");
}

TEST_F(DialogMethodsTest, ChosenFormGivesItsNameAndSplitAliasesThroughEitherWay)
{
    struct Case {
        int row;  // of the grid, whose row 0 is the header
        std::u16string name;
        std::vector<std::u16string> aliases;
    };
    // "Plain" has no aliases, yet the array holds one empty text, so count is 1 and not 0.
    for (const Case &c : {Case{1, u"Order", {u"A", u"B"}}, Case{2, u"Plain", {u""}}}) {
        SCOPED_TRACE(c.row);
        Bstr server("Local"), path("apps/orders.nsf");
        vcl::ModalHook::Next().Select("stringgridFormList", c.row).Click("OkBtn");
        Bstr name;
        Variant aliases;
        LONG count = -5, result = -5;
        ASSERT_EQ(object->TavoGetDBForm(server.get(), path.get(), name.out(), &aliases, &count,
                                        nullptr, &result),
                  S_OK);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Text(name.get()), c.name);
        EXPECT_EQ(Texts(aliases), c.aliases);
        EXPECT_EQ(count, static_cast<LONG>(c.aliases.size()));

        // Each dialog needs its own queued answer, so the same choice is queued again for the call
        // through IDispatch.
        vcl::ModalHook::Next().Select("stringgridFormList", c.row).Click("OkBtn");
        Variant serverArg, pathArg, titleArg, nameOut, aliasesOut, countOut, nameRef, aliasesRef,
            countRef, returned;
        SetText(serverArg, "Local");
        SetText(pathArg, "apps/orders.nsf");
        SetText(titleArg, "");
        // Each reference Variant points at its out Variant, so Invoke writes the name, aliases and
        // count into nameOut, aliasesOut and countOut.
        SetReference(nameRef, nameOut);
        SetReference(aliasesRef, aliasesOut);
        SetReference(countRef, countOut);
        // The arguments follow the method's parameter order: server, path, name, aliases, count,
        // title. ReturnValue comes back in returned.
        ASSERT_EQ(Invoke(object, u"TavoGetDBForm", 4, true,
                         {&serverArg, &pathArg, &nameRef, &aliasesRef, &countRef, &titleArg},
                         &returned),
                  S_OK);
        EXPECT_EQ(returned.lVal, 0);
        EXPECT_EQ(nameOut.vt, VT_BSTR);
        EXPECT_EQ(Text(nameOut.bstrVal), c.name);
        EXPECT_EQ(Texts(aliasesOut), c.aliases);
        // The count must match the one the function-table call gave for the same row.
        EXPECT_EQ(countOut.lVal, count);
    }
}

}  // namespace
