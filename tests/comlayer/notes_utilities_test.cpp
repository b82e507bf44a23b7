// NotesUtilities through COM against a private workstation: the form and field queries through
// the function table and through IDispatch (by DISPID and by name) give the same results, empty
// lists keep their columns, null BSTRs read as empty texts, a library failure is S_OK with -1
// and empty outs, and the object answers for its error information.
#include <gmock/gmock.h>

#include "utilities_fixture.h"

using namespace comlayer_test;

namespace {

// Field type codes given to AddForm. The expected grid below shows the fields query reporting them
// as other numbers: 44 as 9, 45 as 10, 46 as 6 and 48 as 8.
constexpr int kText = 44, kTime = 45, kNumber = 46, kRichText = 48;

using Grid = std::vector<std::vector<std::string>>;

// Formats a note ID the way Cell shows an I4 cell. The cast to LONG makes the text match the
// 32-bit value stored in the array.
std::string I4(NOTEID id) { return "I4:" + std::to_string(static_cast<LONG>(id)); }

class NotesUtilitiesTest : public UtilitiesTest {
protected:
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        object = Create();
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override
    {
        if (object) object->Release();
        UtilitiesTest::TearDown();
    }

    // A query method through IDispatch: its [in] texts, then its two outs (array and count).
    struct Answer {
        HRESULT hr;
        Grid rows;
        LONG count;
        LONG returnValue;
    };
    // Builds the arguments in parameter order: the texts as BSTR ins, then the array and count as
    // by-reference outs. It returns the grid read back through Rows, which gives no rows if the
    // array is not two-dimensional.
    Answer Dispatched(const char16_t *name, DISPID dispid, bool byName,
                      const std::vector<const char *> &texts)
    {
        std::vector<Variant> in(texts.size());
        std::vector<VARIANT *> args;
        for (size_t i = 0; i < texts.size(); ++i) {
            SetText(in[i], texts[i]);
            args.push_back(&in[i]);
        }
        Variant array, count, arrayRef, countRef, result;
        SetReference(arrayRef, array);
        SetReference(countRef, count);
        args.push_back(&arrayRef);
        args.push_back(&countRef);
        const HRESULT hr = Invoke(object, name, dispid, byName, args, &result);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(count.vt, VT_I4);
        return {hr, Rows(array), count.lVal, result.lVal};
    }

    // The query through IDispatch, by DISPID and by name, answers as the function table did.
    void ExpectSameThroughIDispatch(const Answer &fromTable, const char16_t *name, DISPID dispid,
                                    const std::vector<const char *> &texts)
    {
        // The same query runs twice, once by DISPID and once by name, so both ways of reaching the
        // method are checked against the function table.
        for (bool byName : {false, true}) {
            SCOPED_TRACE(byName ? "by name" : "by DISPID");
            const Answer answer = Dispatched(name, dispid, byName, texts);
            EXPECT_EQ(answer.hr, S_OK);
            EXPECT_EQ(answer.returnValue, fromTable.returnValue);
            EXPECT_EQ(answer.count, fromTable.count);
            EXPECT_EQ(answer.rows, fromTable.rows);
        }
    }

    INotesUtilities *object = nullptr;
};

TEST_F(NotesUtilitiesTest, FormsAreTheSameThroughTheFunctionTableAndIDispatch)
{
    auto db = CreateDatabase("apps/orders.nsf");
    const NOTEID memo = AddForm(db, "Memo|M|memo2");
    const NOTEID reply = AddForm(db, "Reply");
    // Aliases come back as one unsplit text, "M|memo2", unlike in TavoGetDBForm. A form without
    // aliases gives a null BSTR in column 1, and column 2 holds the form's note ID.
    const Grid expected = {{"BSTR:Memo", "BSTR:M|memo2", I4(memo)},
                           {"BSTR:Reply", "BSTR:<null>", I4(reply)}};

    Bstr server("Local"), path("apps/orders.nsf");
    Variant forms;
    LONG count = -5, returnValue = -5;
    ASSERT_EQ(object->TavoGetForms(server.get(), path.get(), &forms, &count, &returnValue), S_OK);
    EXPECT_EQ(returnValue, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Rows(forms), expected);
    ExpectSameThroughIDispatch({S_OK, Rows(forms), count, returnValue}, u"TavoGetForms", 6,
                               {"Local", "apps/orders.nsf"});
}

TEST_F(NotesUtilitiesTest, FieldsAreTheSameThroughTheFunctionTableAndIDispatch)
{
    auto db = CreateDatabase("apps/orders.nsf");
    AddForm(db, "Order|ord",
            {{"Subject", kText}, {"Due", kTime}, {"Amount", kNumber}, {"Body", kRichText}});
    const Grid expected = {{"BSTR:Subject", "I4:9"},
                           {"BSTR:Due", "I4:10"},
                           {"BSTR:Amount", "I4:6"},
                           {"BSTR:Body", "I4:8"}};

    // The lowercase server name "local" must work like "Local", and the form is found by its alias
    // "ord" rather than its name.
    Bstr server("local"), path("apps/orders.nsf"), form("ord");
    Variant fields;
    LONG count = -5, returnValue = -5;
    ASSERT_EQ(object->TavoGetFormFields(server.get(), path.get(), form.get(), &fields, &count,
                                        &returnValue),
              S_OK);
    EXPECT_EQ(returnValue, 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Rows(fields), expected);
    ExpectSameThroughIDispatch({S_OK, Rows(fields), count, returnValue}, u"TavoGetFormFields", 5,
                               {"local", "apps/orders.nsf", "ord"});
}

TEST_F(NotesUtilitiesTest, EmptyListsKeepTheirColumns)
{
    auto db = CreateDatabase("fieldless.nsf");
    AddForm(db, "Blank");
    Bstr path("fieldless.nsf");
    CreateDatabase("noforms.nsf");
    Bstr noFormsPath("noforms.nsf");
    Variant forms;
    LONG formCount = -5, returnValue = -5;
    ASSERT_EQ(object->TavoGetForms(nullptr, noFormsPath.get(), &forms, &formCount, &returnValue),
              S_OK);
    EXPECT_EQ(returnValue, 0);
    EXPECT_EQ(formCount, 0);
    ASSERT_EQ(forms.vt, VT_ARRAY | VT_VARIANT);
    // An empty list still has two dimensions. The rows run 0 to -1, meaning none, while the
    // columns run 0 to 2, so a client can still read the three-column layout.
    EXPECT_EQ(Bounds(forms.parray), (std::vector<std::pair<LONG, LONG>>{{0, -1}, {0, 2}}));

    Bstr form("Blank");
    Variant fields;
    LONG fieldCount = -5;
    ASSERT_EQ(object->TavoGetFormFields(nullptr, path.get(), form.get(), &fields, &fieldCount,
                                        &returnValue),
              S_OK);
    EXPECT_EQ(returnValue, 0);
    EXPECT_EQ(fieldCount, 0);
    ASSERT_EQ(fields.vt, VT_ARRAY | VT_VARIANT);
    // The fields list keeps its two columns, 0 to 1, even with zero rows.
    EXPECT_EQ(Bounds(fields.parray), (std::vector<std::pair<LONG, LONG>>{{0, -1}, {0, 1}}));
}

TEST_F(NotesUtilitiesTest, NullTextsReadAsEmptyTexts)
{
    auto db = CreateDatabase("apps/orders.nsf");
    const NOTEID memo = AddForm(db, "Memo", {{"Subject", kText}});

    // A null server is the local workstation.
    Bstr path("apps/orders.nsf");
    Variant forms;
    LONG count = -5, returnValue = -5;
    // The null server is accepted, and the query runs against the local workstation.
    ASSERT_EQ(object->TavoGetForms(nullptr, path.get(), &forms, &count, &returnValue), S_OK);
    EXPECT_EQ(returnValue, 0);
    EXPECT_EQ(Rows(forms), (Grid{{"BSTR:Memo", "BSTR:<null>", I4(memo)}}));

    // A null database or form name is an empty one, which names nothing.
    Variant fields;
    count = -5;
    // A null form name matches no form, so the library fails and gives -1 with an empty out, still
    // with S_OK.
    ASSERT_EQ(
        object->TavoGetFormFields(nullptr, path.get(), nullptr, &fields, &count, &returnValue),
        S_OK);
    EXPECT_EQ(returnValue, -1);
    EXPECT_EQ(fields.vt, VT_EMPTY);
    // A null database path fails the same way.
    ASSERT_EQ(object->TavoGetForms(nullptr, nullptr, &forms, &count, &returnValue), S_OK);
    EXPECT_EQ(returnValue, -1);
    EXPECT_EQ(forms.vt, VT_EMPTY);
    // The count keeps -5 through both failing calls.
    EXPECT_EQ(count, -5) << "a failed call leaves the count unwritten";
}

TEST_F(NotesUtilitiesTest, ALibraryFailureIsNoComErrorAndLeavesTheOutsEmpty)
{
    auto db = CreateDatabase("apps/orders.nsf");
    AddForm(db, "Memo", {{"Subject", kText}});
    struct Case {
        const char *server;
        const char *path;
        const char *form;
    };
    // The three cases are a missing database, an unknown server and an unknown form, and each must
    // end in the same library failure.
    for (const Case &c : {Case{"Local", "apps/missing.nsf", "Memo"},
                          Case{"CN=Nowhere/O=Acme", "apps/orders.nsf", "Memo"},
                          Case{"Local", "apps/orders.nsf", "NoSuchForm"}}) {
        SCOPED_TRACE(std::string(c.server) + " " + c.path + " " + c.form);
        Bstr server(c.server), path(c.path), form(c.form);
        Variant fields;
        // ReturnValue starts at 5 so the test can see that -1 was actually written.
        LONG count = -5, returnValue = 5;
        EXPECT_EQ(object->TavoGetFormFields(server.get(), path.get(), form.get(), &fields, &count,
                                            &returnValue),
                  S_OK);
        EXPECT_EQ(returnValue, -1);
        EXPECT_EQ(fields.vt, VT_EMPTY);
        EXPECT_EQ(count, -5) << "a failed call leaves the count unwritten";
    }
    // "apps" names a directory rather than a database, and it must fail like a missing file.
    for (const char *missing : {"apps/missing.nsf", "apps"}) {
        SCOPED_TRACE(missing);
        Bstr server("Local"), path(missing);
        Variant forms;
        LONG count = -5, returnValue = 5;
        EXPECT_EQ(object->TavoGetForms(server.get(), path.get(), &forms, &count, &returnValue),
                  S_OK);
        EXPECT_EQ(returnValue, -1);
        EXPECT_EQ(forms.vt, VT_EMPTY);
        EXPECT_EQ(count, -5);
    }
}

// Error information is claimed for INotesUtilities and IDispatch, which the object implements, and
// refused with S_FALSE for IClassFactory.
TEST_F(NotesUtilitiesTest, SupportsErrorInfoForWhatItImplementsOnly)
{
    ISupportErrorInfo *support = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void **>(&support)),
              S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_INotesUtilities), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);
    support->Release();
}

}  // namespace
