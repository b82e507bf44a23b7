// The same operations by name through IDispatch, as a late-bound client makes them: methods
// with DISPATCH_METHOD, attributes as properties, objects handed back as VT_DISPATCH.
#include "domino_fixture.h"

#include "com/text.h"
#include "test_support/program_folder.h"
#include "test_support/program_run.h"

using namespace domino_test;

namespace {

// Drives the interfaces by name only, the way a late-bound client does.
class DominoDispatchTest : public DominoTest {
protected:
    // Calls `name` on `object` with `args` (call order; cleared here).
    static VARIANT call(IDispatch *object, const char16_t *name, std::vector<VARIANT> args,
                        WORD flags = DISPATCH_METHOD, HRESULT expected = S_OK)
    {
        DISPID id = DISPID_UNKNOWN;
        // GetIDsOfNames takes non-const names, so the one name is cast for a lookup of a single
        // id.
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        // IDispatch takes arguments last first, so GetDatabase(server, path, flag) is passed as
        // {flag, path, server}.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        const HRESULT hr =
            object->Invoke(id, IID_NULL, 0, flags, &params, &result, &exception, nullptr);
        // On an unexpected result, the description from EXCEPINFO is printed. All three BSTRs are
        // freed afterwards; SysFreeString ignores null ones.
        EXPECT_EQ(hr, expected) << com::toUtf8(exception.bstrDescription);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        // reversed holds bitwise copies of the same VARIANTs, so clearing args alone frees each
        // BSTR exactly once.
        for (VARIANT &arg : args)
            VariantClear(&arg);
        // The caller owns the result and must free any BSTR or object it holds.
        return result;
    }
    static VARIANT boolean(bool value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    // Wraps pdispVal only when the result is VT_DISPATCH, otherwise null, so a following
    // ASSERT_TRUE catches a wrong type.
    static Ref<IDispatch> object(VARIANT result)
    {
        EXPECT_EQ(result.vt, VT_DISPATCH);
        return Ref<IDispatch>(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
    }
};

TEST_F(DominoDispatchTest, DatabasesAndProfileDocumentsByName)
{
    const auto file = createDatabase("", "apps/orders.nsf", "Orders", "00112233AABBCCDD");
    IDispatch *raw = nullptr;
    // The session object itself answers IDispatch. No separate dispatch object is created.
    ASSERT_EQ(session->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&raw)), S_OK);
    Ref<IDispatch> sessionByName(raw);

    Ref<IDispatch> database =
        object(call(sessionByName.get(), u"GetDatabase",
                    {textValue(""), textValue("apps/orders.nsf"), boolean(false)}));
    ASSERT_TRUE(database);
    IDatabase *typed = nullptr;
    // The object handed back by name also answers IDatabase and gives the same title, so it is one
    // object seen both ways.
    ASSERT_EQ(database->QueryInterface(IID_IDatabase, reinterpret_cast<void **>(&typed)), S_OK);
    Ref<IDatabase> early(typed);
    EXPECT_EQ(title(early.get()), "Orders") << "the same object early-bound";

    VARIANT value = call(database.get(), u"Title", {}, DISPATCH_PROPERTYGET);
    EXPECT_EQ(take(value.bstrVal), "Orders");
    // Names match regardless of case, and a property get also accepts DISPATCH_METHOD combined
    // with DISPATCH_PROPERTYGET.
    value = call(database.get(), u"currentaccesslevel", {}, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, ACLLEVEL_MANAGER);
    value = call(database.get(), u"ReplicaID", {}, DISPATCH_PROPERTYGET);
    EXPECT_EQ(take(value.bstrVal), "00112233AABBCCDD");
    // A property called with DISPATCH_METHOD alone is refused with DISP_E_MEMBERNOTFOUND.
    call(database.get(), u"Title", {}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND);

    Ref<IDispatch> settings = object(
        call(database.get(), u"GetProfileDocument", {textValue("Tavo Nastavitve"), textValue("")}));
    ASSERT_TRUE(settings);
    Ref<IDispatch> item = object(call(settings.get(), u"ReplaceItemValue",
                                      {textValue("TavoDescs"), textList({"x", "y"}, true)}));
    ASSERT_TRUE(item);
    value = call(item.get(), u"Text", {}, DISPATCH_PROPERTYGET);
    // The Text of a list item joins its values with ';'.
    EXPECT_EQ(take(value.bstrVal), "x;y");
    value = call(settings.get(), u"Save", {boolean(true), boolean(false), boolean(true)});
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_TRUE);
    // The saved values are checked outside the session, in what nsfadminProfile prints for the
    // profile.
    EXPECT_THAT(nsfadminProfile(file, "Tavo Nastavitve"), ::testing::HasSubstr("\"x\", \"y\""));

    // A failure by name carries the same sentence in EXCEPINFO.
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"GetDatabase")};
    ASSERT_EQ(sessionByName->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    // Built by hand and so already in reverse order: flag, path, server.
    VARIANT args[3] = {boolean(false), textValue("gone.nsf"), textValue("")};
    DISPPARAMS params{args, nullptr, 3, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    // A failing method comes back as DISP_E_EXCEPTION, with the error's sentence in EXCEPINFO
    // rather than in the result.
    EXPECT_EQ(sessionByName->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &exception,
                                    nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(take(exception.bstrDescription),
              "Cannot open the database \"gone.nsf\" on this workstation: file does not exist.");
    // The exception source is the session's ProgID.
    EXPECT_EQ(take(exception.bstrSource), "Lotus.NotesSession");
    SysFreeString(exception.bstrHelpFile);
    // The arguments were never passed through call, so they are cleared here.
    for (VARIANT &arg : args)
        VariantClear(&arg);
}

}  // namespace

namespace {

// The comcall program is driven with one argument list naming each member to call, from Initialize
// through CurrentAccessLevel.
TEST_F(DominoTest, OneComcallLinePrintsTitleAndAccessLevel)
{
    createDatabase(kMail01, "apps/orders.nsf", "Orders on Mail01", "", ACLLEVEL_EDITOR);
    const auto run = test_support::RunProgram(test_support::ProgramFolder() / "comcall",
                                              {"Lotus.NotesSession", "Initialize", "", ".",
                                               "GetDatabase", kMail01, "apps/orders.nsf", "0", ".",
                                               "Title", ".", "CurrentAccessLevel"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An object result prints as "(object)". Editor access prints as 4.
    EXPECT_EQ(run.out, "Database = (object)\n"
                       "Title = Orders on Mail01\n"
                       "CurrentAccessLevel = 4\n");
}

}  // namespace
