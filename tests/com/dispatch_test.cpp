// IDispatch answered from type information: by name and by DISPID against the function
// table, arguments in reverse order, by-reference outs, the retval, coercion, the failures
// and error information.
#include <gmock/gmock.h>

#include "server_fixture.h"

using namespace comtest;

namespace {

// Each test gets a fresh object in SetUp, and TearDown releases it before the base fixture tears
// down. If creation fails, the ASSERT stops the test and the null check skips the release.
class DispatchTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        object = create();
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override
    {
        if (object) object->Release();
        ServerTest::TearDown();
    }

    // It uses EXPECT rather than ASSERT because gtest's ASSERT works only in functions returning
    // void. A failed lookup therefore still returns DISPID_UNKNOWN.
    DISPID idOf(const char16_t *name)
    {
        DISPID id = DISPID_UNKNOWN;
        // The GetIDsOfNames signature takes non-const strings, hence the cast.
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        return id;
    }

    // Arguments in call order; Invoke receives them reversed.
    HRESULT invoke(DISPID id, std::vector<VARIANT *> args, VARIANT *result,
                   EXCEPINFO *exception = nullptr, UINT *argError = nullptr,
                   WORD flags = DISPATCH_METHOD)
    {
        // DISPPARAMS holds the last argument first, so call order {a, b, c} is passed as [c, b,
        // a]. The VARIANT structures are copied member by member, so strings and references still
        // belong to the callers' variables.
        std::vector<VARIANT> reversed;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            reversed.push_back(**it);
        // No named arguments are passed, so the named list is null and its count is 0.
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        return object->Invoke(id, IID_NULL, 0, flags, &params, result, exception, argError);
    }

    static void text(Variant &v, const char *ascii)
    {
        // Clearing first releases whatever v held, so the helper can reassign a variant without
        // leaking it.
        VariantClear(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(wide(ascii).c_str());
    }
    static void number(Variant &v, LONG value)
    {
        VariantClear(&v);
        v.vt = VT_I4;
        v.lVal = value;
    }
    static void reference(Variant &v, VARIANT &target)
    {
        // Unlike text and number, this does not clear v. The target stays owned by its own
        // variable, because clearing a by-reference variant leaves the target alone.
        v.vt = VT_BYREF | VT_VARIANT;
        v.pvarVal = &target;
    }

    ITestUtilities *object = nullptr;
};

TEST_F(DispatchTest, NamesIgnoreCaseAndMapToTheTypeLibraryDispids)
{
    // The lookups use three different casings and must yield the DISPIDs 1, 2 and 4 from the type
    // library.
    EXPECT_EQ(idOf(u"Combine"), 1);
    EXPECT_EQ(idOf(u"GETGRID"), 2);
    EXPECT_EQ(idOf(u"split"), 4);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Nope")};
    DISPID id = 0;
    // id is seeded with 0 so the check shows that an unknown name sets it to DISPID_UNKNOWN.
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    UINT count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(DispatchTest, ByNameAndByDispidGiveTheFunctionTableResults)
{
    Bstr vtableJoined, first("left"), second("");
    LONG vtableLength = 0;
    // The function-table call gives the reference answers. Both the looked-up DISPID and the
    // literal DISPID 1 must reproduce them.
    ASSERT_EQ(object->Combine(vtableJoined.out(), first.get(), second.get(), &vtableLength), S_OK);

    for (DISPID id : {idOf(u"combine"), DISPID(1)}) {
        Variant joined;
        joined.vt = VT_BSTR;
        joined.bstrVal = SysAllocString(u"old value, released by the call");
        Variant outJoined, inFirst, inSecond, result;
        reference(outJoined, joined);
        text(inFirst, "left");
        inSecond.vt = VT_BSTR;  // a null BSTR is the empty text
        // In call order the out string comes first. Combine's last vtable parameter, the length,
        // comes back as the Invoke result.
        ASSERT_EQ(invoke(id, {&outJoined, &inFirst, &inSecond}, &result), S_OK);
        EXPECT_EQ(joined.vt, VT_BSTR);
        EXPECT_EQ(narrow(joined.bstrVal), vtableJoined.text());
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, vtableLength);
    }
}

TEST_F(DispatchTest, TypedReferencesAndCoercedArgumentsWork)
{
    BSTR joined = SysAllocString(u"replaced");
    Variant outJoined, inFirst, inSecond, result;
    // A typed VT_BYREF | VT_BSTR reference is accepted as well as a by-reference variant.
    outJoined.vt = VT_BYREF | VT_BSTR;
    outJoined.pbstrVal = &joined;
    number(inFirst, 12);  // coerced to the BSTR the method takes
    text(inSecond, "x");
    ASSERT_EQ(invoke(1, {&outJoined, &inFirst, &inSecond}, &result), S_OK);
    // The number 12 arrives as the text "12", and the two inputs are joined with "|".
    EXPECT_EQ(narrow(joined), "12|x");
    SysFreeString(joined);
}

TEST_F(DispatchTest, TwoDimensionalVariantArraysComeBackThroughAReference)
{
    Variant grid, count;
    Variant prefix, rows, outGrid, outCount, result;
    text(prefix, "row");
    text(rows, "3");  // a text holding a number is accepted for a long
    reference(outGrid, grid);
    reference(outCount, count);
    // In call order these are prefix, rows, then the two out references. The rows text "3" becomes
    // the long 3.
    ASSERT_EQ(invoke(idOf(u"GetGrid"), {&prefix, &rows, &outGrid, &outCount}, &result), S_OK);
    EXPECT_EQ(result.lVal, 0);
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 3);
    ASSERT_EQ(grid.vt, VT_ARRAY | VT_VARIANT);
    ASSERT_EQ(SafeArrayGetDim(grid.parray), 2u);
    LONG upper = 0;
    SafeArrayGetUBound(grid.parray, 1, &upper);
    // 3 rows with lower bound 0 give an upper bound of 2 in dimension 1. Dimension 2 also holds 3
    // columns.
    EXPECT_EQ(upper, 2);
    SafeArrayGetUBound(grid.parray, 2, &upper);
    EXPECT_EQ(upper, 2);

    // Compare every cell with the function table's answer.
    Bstr vtablePrefix("row");
    VARIANT direct;
    LONG directCount = 0, directResult = 0;
    // direct is a raw VARIANT filled through the vtable and released by hand at the end.
    ASSERT_EQ(object->GetGrid(vtablePrefix.get(), 3, &direct, &directCount, &directResult), S_OK);
    for (LONG row = 0; row < 3; ++row) {
        for (LONG column = 0; column < 3; ++column) {
            LONG index[2] = {row, column};
            Variant viaDispatch, viaTable, textA, textB;
            SafeArrayGetElement(grid.parray, index, &viaDispatch);
            SafeArrayGetElement(direct.parray, index, &viaTable);
            // Types must match first. Both cells are then compared as text, so any element type
            // can be checked.
            ASSERT_EQ(viaDispatch.vt, viaTable.vt);
            VariantChangeType(&textA, &viaDispatch, 0, VT_BSTR);
            VariantChangeType(&textB, &viaTable, 0, VT_BSTR);
            EXPECT_EQ(narrow(textA.bstrVal), narrow(textB.bstrVal)) << row << "," << column;
        }
    }
    LONG odd[2] = {1, 2};
    Variant id;
    SafeArrayGetElement(grid.parray, odd, &id);
    // The expectation is cast to LONG, so the check is on the exact bit pattern rather than on a
    // positive value.
    EXPECT_EQ(id.lVal, static_cast<LONG>(0x80000001u)) << "high note IDs keep their bits";
    LONG noAlias[2] = {0, 1};
    Variant alias;
    SafeArrayGetElement(grid.parray, noAlias, &alias);
    EXPECT_EQ(alias.vt, VT_BSTR);
    // A cell with no text holds a VT_BSTR with a null pointer, which is the empty text.
    EXPECT_EQ(alias.bstrVal, nullptr);
    VariantClear(&direct);
}

TEST_F(DispatchTest, AnEmptyListIsAnArrayWithoutRows)
{
    Variant grid, count, prefix, rows, outGrid, outCount, result;
    text(prefix, "none");
    number(rows, 0);
    reference(outGrid, grid);
    reference(outCount, count);
    // With 0 rows the grid follows the empty-array rule: upper bound -1 in dimension 1, while the
    // 3 columns remain.
    ASSERT_EQ(invoke(2, {&prefix, &rows, &outGrid, &outCount}, &result), S_OK);
    ASSERT_EQ(grid.vt, VT_ARRAY | VT_VARIANT);
    // Both bounds are seeded with -5 so the checks show they were written.
    LONG lower = -5, upper = -5;
    SafeArrayGetLBound(grid.parray, 1, &lower);
    SafeArrayGetUBound(grid.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, -1);
    SafeArrayGetUBound(grid.parray, 2, &upper);
    EXPECT_EQ(upper, 2);
}

TEST_F(DispatchTest, NamedArgumentsAndOmittedOutsAreAccepted)
{
    Variant words, text_, missingCount, outWords, result;
    text(text_, "a|b");
    reference(outWords, words);
    missingCount.vt = VT_ERROR;
    // A VT_ERROR variant with DISP_E_PARAMNOTFOUND is the standard marker for an omitted optional
    // argument.
    missingCount.scode = DISP_E_PARAMNOTFOUND;
    // Named: Count (2) and Words (1); positional: Text.
    VARIANT args[3] = {missingCount, outWords, text_};
    // Named arguments come first in rgvarg and pair with rgdispidNamedArgs by position: args[0]
    // matches 2 and args[1] matches 1. The remaining args[2] is the one positional argument, Text.
    DISPID named[2] = {2, 1};
    DISPPARAMS params{args, named, 3, 2};
    ASSERT_EQ(object->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(words.vt, VT_ARRAY | VT_BSTR);
    LONG upper = 0;
    SafeArrayGetUBound(words.parray, 1, &upper);
    // "a|b" splits into two words, giving an upper bound of 1.
    EXPECT_EQ(upper, 1);
}

TEST_F(DispatchTest, VariantsPassedByValueAndBstrRetvalsWork)
{
    Variant value, times, result;
    text(value, "word");
    number(times, 2);
    // Describe returns its BSTR as the retval, repeated once per count in times: 2 gives two
    // copies.
    ASSERT_EQ(invoke(idOf(u"Describe"), {&value, &times}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(narrow(result.bstrVal), "8:word8:word");

    Bstr direct;
    // number_ is passed by value to the vtable method. A VT_I4 holds no resources, so it is never
    // cleared.
    VARIANT number_;
    VariantInit(&number_);
    number_.vt = VT_I4;
    number_.lVal = -7;
    ASSERT_EQ(object->Describe(number_, 1, direct.out()), S_OK);
    Variant viaDispatch, byValue;
    number(byValue, -7);
    number(times, 1);
    // The literal DISPID 5 must give the same text as the vtable call with the same arguments.
    ASSERT_EQ(invoke(5, {&byValue, &times}, &viaDispatch), S_OK);
    EXPECT_EQ(narrow(viaDispatch.bstrVal), direct.text());
}

TEST_F(DispatchTest, BadCallsAreRefusedWithTheStandardResults)
{
    Variant prefix, rows, grid, count, outGrid, outCount, byValue, result;
    text(prefix, "p");
    text(rows, "many");
    reference(outGrid, grid);
    reference(outCount, count);
    UINT argError = 99;
    EXPECT_EQ(invoke(2, {&prefix, &rows, &outGrid, &outCount}, &result, nullptr, &argError),
              DISP_E_TYPEMISMATCH);
    // argError indexes the reversed rgvarg. Rows is the 2nd of 4 in call order, so its index is 4
    // - 1 - 1 = 2.
    EXPECT_EQ(argError, 2u) << "rgvarg index of Rows";

    number(rows, 1);
    number(byValue, 5);
    // A plain value in an out position is refused, because the callee would have nowhere to write.
    EXPECT_EQ(invoke(2, {&prefix, &rows, &byValue, &outCount}, &result, nullptr, &argError),
              DISP_E_TYPEMISMATCH)
        << "an out parameter needs a reference";
    // Three or five arguments for a four-parameter method both give DISP_E_BADPARAMCOUNT.
    EXPECT_EQ(invoke(2, {&prefix, &rows, &outGrid}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(2, {&prefix, &rows, &outGrid, &outCount, &byValue}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(77, {}, &result), DISP_E_MEMBERNOTFOUND);
    // A method cannot be reached as a property put.
    EXPECT_EQ(invoke(2, {&prefix, &rows, &outGrid, &outCount}, &result, nullptr, nullptr,
                     DISPATCH_PROPERTYPUT),
              DISP_E_MEMBERNOTFOUND);
    VARIANT named[2] = {outCount, outGrid};
    DISPID badTargets[2] = {3, 9};  // 9 is no parameter of GetGrid
    DISPPARAMS badNamed{named, badTargets, 2, 2};
    argError = 99;
    EXPECT_EQ(
        object->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &badNamed, &result, nullptr, &argError),
        DISP_E_PARAMNOTFOUND);
    // argError reports the position of the named argument whose DISPID matched no parameter, which
    // is the second entry, 9.
    EXPECT_EQ(argError, 1u);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invoke's riid must be IID_NULL, and any other IID is refused as an unknown interface.
    EXPECT_EQ(
        object->Invoke(2, IID_IDispatch, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
        DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(grid.vt, VT_EMPTY) << "nothing was called";
}

// Which invocation kinds reach a method and a property getter: late-bound clients that
// cannot tell the two apart send both bits.
struct InvokeKindCase {
    const char *name;
    DISPID member;
    WORD flags;
    HRESULT expected;
};

void PrintTo(const InvokeKindCase &c, std::ostream *os) { *os << c.name; }

// Combines the fixture's object and helpers with gtest's parameter access.
class InvokeKinds : public DispatchTest, public ::testing::WithParamInterface<InvokeKindCase> {};

TEST_P(InvokeKinds, ReachOnlyTheMembersOfThatKind)
{
    Variant value, times, result;
    text(value, "x");
    number(times, 1);
    const auto &c = GetParam();
    // Member 5 takes a value and a count, while member 6 is read as a getter without arguments.
    const std::vector<VARIANT *> args =
        c.member == 5 ? std::vector<VARIANT *>{&value, &times} : std::vector<VARIANT *>{};
    EXPECT_EQ(invoke(c.member, args, &result, nullptr, nullptr, c.flags), c.expected);
    if (c.expected == S_OK) {
        EXPECT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(narrow(result.bstrVal), c.member == 6 ? "root" : "8:x");
    } else {
        // A refused call must leave the result untouched as VT_EMPTY.
        EXPECT_EQ(result.vt, VT_EMPTY);
    }
}

// The getter is reached by a property get, alone or combined with the method bit. The method is
// reached by the method bit, alone or combined, but not by a property get alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvokeKinds,
    ::testing::Values(
        InvokeKindCase{"PropertyGet", 6, DISPATCH_PROPERTYGET, S_OK},
        InvokeKindCase{"PropertyAsMethodOrGet", 6, DISPATCH_METHOD | DISPATCH_PROPERTYGET, S_OK},
        InvokeKindCase{"PropertyAsMethod", 6, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
        InvokeKindCase{"PropertyPut", 6, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND},
        InvokeKindCase{"Method", 5, DISPATCH_METHOD, S_OK},
        InvokeKindCase{"MethodAsMethodOrGet", 5, DISPATCH_METHOD | DISPATCH_PROPERTYGET, S_OK},
        InvokeKindCase{"MethodAsPropertyGet", 5, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DispatchTest, ObjectsTravelAsInterfacePointers)
{
    Variant label, child;
    text(label, "kid");
    // Child returns its object as a VT_DISPATCH, which can then be queried for the typed
    // interface.
    ASSERT_EQ(invoke(idOf(u"Child"), {&label}, &child), S_OK);
    ASSERT_EQ(child.vt, VT_DISPATCH);
    ASSERT_NE(child.pdispVal, nullptr);
    ITestUtilities *typed = nullptr;
    ASSERT_EQ(child.pdispVal->QueryInterface(IID_ITestUtilities, reinterpret_cast<void **>(&typed)),
              S_OK);
    Bstr viaTable;
    EXPECT_EQ(typed->get_Label(viaTable.out()), S_OK);
    EXPECT_EQ(viaTable.text(), "kid");
    // This Release balances the QueryInterface, while the child variant keeps its own reference.
    typed->Release();

    // Given back as an argument, the callee receives the named interface of that object.
    Variant result;
    // The object is accepted as a VT_DISPATCH by value, through a by-reference variant, and as a
    // null pointer, which yields "(none)".
    ASSERT_EQ(invoke(idOf(u"LabelOf"), {&child}, &result), S_OK);
    EXPECT_EQ(narrow(result.bstrVal), "kid");
    Variant byReference, nothing, noneResult;
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = &child;
    // Frees the first returned BSTR before result is reused for the next call.
    VariantClear(&result);
    ASSERT_EQ(invoke(idOf(u"LabelOf"), {&byReference}, &result), S_OK);
    EXPECT_EQ(narrow(result.bstrVal), "kid");
    nothing.vt = VT_DISPATCH;
    nothing.pdispVal = nullptr;
    ASSERT_EQ(invoke(idOf(u"LabelOf"), {&nothing}, &noneResult), S_OK);
    EXPECT_EQ(narrow(noneResult.bstrVal), "(none)");

    // Anything that is not such an object is refused before the call.
    Variant notAnObject, refused;
    text(notAnObject, "kid");
    UINT argError = 99;
    EXPECT_EQ(invoke(idOf(u"LabelOf"), {&notAnObject}, &refused, nullptr, &argError),
              DISP_E_TYPEMISMATCH);
    // The single argument sits at rgvarg index 0.
    EXPECT_EQ(argError, 0u);
    ITypeLib *otherObject = nullptr;
    ASSERT_EQ(LoadTypeLib(testServerPath().c_str(), &otherObject), S_OK);
    Variant wrongInterface;
    wrongInterface.vt = VT_UNKNOWN;
    wrongInterface.punkVal = otherObject;  // owned by the variant from here
    // A type library object is not of the interface LabelOf takes, so the call is refused before
    // it reaches the method.
    EXPECT_EQ(invoke(idOf(u"LabelOf"), {&wrongInterface}, &refused), DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, FailuresCarryTheirErrorInformation)
{
    Bstr message("the grid is gone");
    LONG ignored = 0;
    const HRESULT code = static_cast<HRESULT>(0x80040201);
    EXPECT_EQ(object->Fail(message.get(), code, &ignored), code);
    IErrorInfo *info = nullptr;
    // GetErrorInfo takes the thread's pending error object and clears it. Release below is
    // therefore its only remaining owner.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    Bstr description, source;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    GUID guid{};
    info->GetGUID(&guid);
    info->Release();
    EXPECT_EQ(description.text(), "the grid is gone");
    EXPECT_EQ(source.text(), "ComTestServer.TestUtilities");
    EXPECT_EQ(guid, IID_ITestUtilities);

    ISupportErrorInfo *support = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void **>(&support)),
              S_OK);
    // S_OK is returned only for the interface that raises error information, and S_FALSE for any
    // other.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITestUtilities), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITypeLib), S_FALSE);
    support->Release();

    Variant text_, codeArg, result;
    text(text_, "through dispatch");
    number(codeArg, E_UNEXPECTED);
    EXCEPINFO exception{};
    // With EXCEPINFO supplied, Invoke returns DISP_E_EXCEPTION and puts the method's own code into
    // scode. The three BSTR fields then belong to the caller, and freeing a null help file is
    // allowed.
    EXPECT_EQ(invoke(3, {&text_, &codeArg}, &result, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_UNEXPECTED);
    EXPECT_EQ(narrow(exception.bstrDescription), "through dispatch");
    EXPECT_EQ(narrow(exception.bstrSource), "ComTestServer.TestUtilities");
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE) << "the error moved into EXCEPINFO";

    // The same failure without an EXCEPINFO returns the method's code directly, here E_UNEXPECTED.
    EXPECT_EQ(invoke(3, {&text_, &codeArg}, &result), E_UNEXPECTED)
        << "without EXCEPINFO the code itself comes back";
}

}  // namespace
