// BSTR, VARIANT and SAFEARRAY: ownership (the sanitizer run catches leaks and double frees),
// lengths, conversions, bounds and Windows' dimension numbering.
#include <gmock/gmock.h>

#include "test_support.h"

using namespace comtest;

namespace {

// The middle zero would stop any scan for a terminating NUL after 1 character. So these checks
// pass only if the length is read from the stored count: 3 characters of 2 bytes each give the 6
// that SysStringByteLen reports and that the DWORD before the text holds.
TEST(Bstr, KeepsItsLengthEmbeddedNulsAndNullMeansEmpty)
{
    const OLECHAR text[] = {u'a', 0, u'b'};
    BSTR value = SysAllocStringLen(text, 3);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(SysStringLen(value), 3u);
    EXPECT_EQ(SysStringByteLen(value), 6u);
    EXPECT_EQ(value[1], 0);
    EXPECT_EQ(value[3], 0) << "a BSTR is NUL-terminated after its length";
    // The DWORD one slot before the first character must hold the byte count, which is 6, and not
    // the character count, which is 3.
    EXPECT_EQ(reinterpret_cast<const DWORD *>(value)[-1], 6u)
        << "the byte length sits just before the text";
    SysFreeString(value);

    // A null source gives a null BSTR, and a null BSTR reports length 0 and may be freed. Callers
    // can therefore treat null as the empty text.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    // With a null source the four characters are allocated but not filled in. Only the length is
    // checked, and SysReAllocString replaces the whole buffer before anything reads it.
    BSTR uninitialised = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(uninitialised), 4u);
    // SysReAllocString returns a BOOL rather than an HRESULT, so success is tested with
    // EXPECT_TRUE.
    EXPECT_TRUE(SysReAllocString(&uninitialised, u"replaced"));
    EXPECT_EQ(narrow(uninitialised), "replaced");
    SysFreeString(uninitialised);
}

TEST(Variant, CopyGivesTheCopyItsOwnResources)
{
    Variant original;
    original.vt = VT_BSTR;
    original.bstrVal = SysAllocString(u"text");
    Variant copy;
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
    // A different pointer holding equal text shows that VariantCopy allocated a new BSTR rather
    // than sharing the original's. Each variant can then release its own string.
    EXPECT_NE(copy.bstrVal, original.bstrVal);
    EXPECT_EQ(narrow(copy.bstrVal), "text");

    // Copying over a variant releases what it held.
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);

    Variant array;
    array.vt = VT_ARRAY | VT_BSTR;
    // This is a one-element vector with lower bound 0, so index 0 below is its only valid
    // position.
    array.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    // For a VT_BSTR array, SafeArrayPutElement takes the BSTR itself rather than its address and
    // stores a copy. original keeps ownership of its own string.
    ASSERT_EQ(SafeArrayPutElement(array.parray, &index, original.bstrVal), S_OK);
    Variant arrayCopy;
    ASSERT_EQ(VariantCopy(&arrayCopy, &array), S_OK);
    // For VT_ARRAY, VariantCopy duplicates the whole array, so the element is read back through
    // the copy's own descriptor.
    EXPECT_NE(arrayCopy.parray, array.parray);
    BSTR element = nullptr;
    // SafeArrayGetElement hands out a fresh copy of a BSTR element. That copy is why element is
    // freed here while the array keeps its own.
    ASSERT_EQ(SafeArrayGetElement(arrayCopy.parray, &index, &element), S_OK);
    EXPECT_EQ(narrow(element), "text");
    SysFreeString(element);
}

TEST(Variant, ByReferenceVariantsOwnNothingAndCopyIndDereferences)
{
    BSTR owned = SysAllocString(u"mine");
    Variant reference;
    reference.vt = VT_BYREF | VT_BSTR;
    // The by-reference variant only points at owned and holds no allocation of its own.
    reference.pbstrVal = &owned;
    Variant copy;
    // VariantCopyInd follows the reference. The copy comes out as a plain VT_BSTR with its own
    // allocation, distinct from owned.
    ASSERT_EQ(VariantCopyInd(&copy, &reference), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, owned);
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(narrow(owned), "mine") << "clearing a reference leaves the referenced value alone";
    SysFreeString(owned);

    Variant bad;
    // This vt is no valid variant type, so VariantClear refuses it with DISP_E_BADVARTYPE instead
    // of clearing.
    bad.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    // vt is reset after the refusal so that no later clear meets the invalid type again.
    bad.vt = VT_EMPTY;
}

// Each row describes one VariantChangeType case. Only the source field that matches from is used,
// and result is compared only when expected is a success.
struct Conversion {
    const char *name;
    VARTYPE from;
    LONGLONG number;   // for integer sources
    const char *text;  // for BSTR sources
    VARTYPE to;
    HRESULT expected;
    const char *result;  // the result as text
};

// This hook lets gtest name a failing row by its name field instead of printing the struct's
// bytes.
void PrintTo(const Conversion &c, std::ostream *os) { *os << c.name; }

class VariantChangeTypeTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantChangeTypeTest, Converts)
{
    const Conversion &c = GetParam();
    Variant source;
    source.vt = c.from;
    if (c.from == VT_BSTR) {
        source.bstrVal = SysAllocString(wide(c.text).c_str());
    } else {
        // The widest integer member is zeroed first, so the union bytes that the narrower fields
        // below do not overwrite are still defined.
        source.llVal = 0;
        if (c.from == VT_I4) source.lVal = static_cast<LONG>(c.number);
        if (c.from == VT_I2) source.iVal = static_cast<SHORT>(c.number);
        // VARIANT_TRUE is -1, which is why TrueToLong and TextTrueToBool expect "-1".
        if (c.from == VT_BOOL) source.boolVal = c.number ? VARIANT_TRUE : VARIANT_FALSE;
    }
    Variant result;
    ASSERT_EQ(VariantChangeType(&result, &source, 0, c.to), c.expected);
    // Failing rows stop after the HRESULT check, so their empty result text is never compared.
    if (FAILED(c.expected)) return;
    ASSERT_EQ(result.vt, c.to);
    Variant asText;
    // Every successful result is converted back to VT_BSTR, so one text field can check any target
    // type.
    ASSERT_EQ(VariantChangeType(&asText, &result, 0, VT_BSTR), S_OK);
    EXPECT_EQ(narrow(asText.bstrVal), c.result);
}

// " -42 " shows that surrounding spaces are accepted. 40000 exceeds a SHORT's 32767, and
// 4294967296 is 2^32, beyond a LONG. A VT_I2 of -1 has no VT_UI4 value, so that row expects an
// overflow rather than a wrap.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantChangeTypeTest,
    ::testing::Values(
        Conversion{"TextToLong", VT_BSTR, 0, " -42 ", VT_I4, S_OK, "-42"},
        Conversion{"LongToText", VT_I4, 123, nullptr, VT_BSTR, S_OK, "123"},
        Conversion{"TextNotANumber", VT_BSTR, 0, "12a", VT_I4, DISP_E_TYPEMISMATCH, ""},
        Conversion{"LongTooBigForShort", VT_I4, 40000, nullptr, VT_I2, DISP_E_OVERFLOW, ""},
        Conversion{"TextTooBigForLong", VT_BSTR, 0, "4294967296", VT_I4, DISP_E_OVERFLOW, ""},
        Conversion{"EmptyToLong", VT_EMPTY, 0, nullptr, VT_I4, S_OK, "0"},
        Conversion{"TrueToLong", VT_BOOL, 1, nullptr, VT_I4, S_OK, "-1"},
        Conversion{"TextTrueToBool", VT_BSTR, 0, "true", VT_BOOL, S_OK, "-1"},
        Conversion{"ShortToUnsigned", VT_I2, -1, nullptr, VT_UI4, DISP_E_OVERFLOW, ""},
        Conversion{"LongToDouble", VT_I4, 1, nullptr, VT_R8, DISP_E_TYPEMISMATCH, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A 2-D array as the suite hands them out: rows in dimension 1, columns in dimension 2.
SAFEARRAY *grid(ULONG rows, ULONG columns, LONG rowBase = 0, LONG columnBase = 0)
{
    // Each SAFEARRAYBOUND is {element count, lower bound}, and the first entry becomes dimension
    // 1. For example, grid(3, 2, 1, -1) gives rows 1..3 and columns -1..0.
    SAFEARRAYBOUND bounds[2] = {{rows, rowBase}, {columns, columnBase}};
    return SafeArrayCreate(VT_I4, 2, bounds);
}

TEST(SafeArray, NumbersDimensionsInCreationOrderAndStoresDimensionOneFastest)
{
    SAFEARRAY *array = grid(3, 2, 1, -1);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    LONG lower = 0, upper = 0;
    ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    ASSERT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, 0);
    // The descriptor stores its bounds in reverse, so rgsabound[0] holds dimension 2 with its 2
    // columns.
    EXPECT_EQ(array->rgsabound[0].cElements, 2u) << "the descriptor keeps the last dimension first";
    // Dimensions are numbered from 1 to the count, so both 0 and 3 fall outside this 2-D array.
    EXPECT_EQ(SafeArrayGetUBound(array, 3, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(array, 0, &upper), DISP_E_BADINDEX);

    for (LONG row = 1; row <= 3; ++row) {
        for (LONG column = -1; column <= 0; ++column) {
            LONG index[2] = {row, column};
            // Each cell gets a value that records its own index. For example, (1,-1) gets 9 and
            // (3,0) gets 30.
            LONG value = row * 10 + column;
            ASSERT_EQ(SafeArrayPutElement(array, index, &value), S_OK);
        }
    }
    LONG *data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void **>(&data)), S_OK);
    // Dimension 1 varies fastest in memory. Column -1 therefore comes first as rows 1..3, giving
    // 9, 19 and 29, followed by column 0 with 10, 20 and 30.
    EXPECT_THAT(std::vector<LONG>(data, data + 6), ::testing::ElementsAre(9, 19, 29, 10, 20, 30));
    // SafeArrayAccessData holds a lock, so destroying the array is refused until the matching
    // unaccess. A second unaccess has no lock to release and returns E_UNEXPECTED.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);

    // Row 4 lies past the upper bound of 3, and column -2 lies below the lower bound of -1. Both
    // are refused without any element being touched.
    LONG outside[2] = {4, 0};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(array, outside, &value), DISP_E_BADINDEX);
    LONG below[2] = {1, -2};
    EXPECT_EQ(SafeArrayPutElement(array, below, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, EmptyListHasUpperBoundMinusOne)
{
    // The upper bound is the lower bound plus the count minus 1. For 0 rows that is 0 + 0 - 1 =
    // -1, while 3 columns still give 2. With no rows, every index lies out of range.
    SAFEARRAYBOUND bounds[2] = {{0, 0}, {3, 0}};
    SAFEARRAY *array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    ASSERT_NE(array, nullptr);
    // Both are seeded with 5 so the checks show the calls actually wrote them.
    LONG lower = 5, upper = 5;
    ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, -1);
    ASSERT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(upper, 2);
    LONG index[2] = {0, 0};
    Variant element;
    EXPECT_EQ(SafeArrayGetElement(array, index, &element), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, VariantElementsAreCopiedInAndOutAndFreedWithTheArray)
{
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY *array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    VARTYPE vt = VT_EMPTY;
    ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, VT_VARIANT);
    // A VT_VARIANT array stores whole VARIANT structures, one per cell.
    EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(VARIANT));
    {
        Variant text;
        text.vt = VT_BSTR;
        text.bstrVal = SysAllocString(u"cell");
        LONG index[2] = {1, 0};
        ASSERT_EQ(SafeArrayPutElement(array, index, &text), S_OK);
        ASSERT_EQ(SafeArrayPutElement(array, index, &text), S_OK)
            << "replacing frees the old element";
    }
    LONG index[2] = {1, 0};
    Variant out;
    // out receives its own copy of the BSTR, which is why it can still be read after the array is
    // destroyed.
    ASSERT_EQ(SafeArrayGetElement(array, index, &out), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(narrow(out.bstrVal), "cell");
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(narrow(out.bstrVal), "cell") << "the copy outlives the array";
}

TEST(SafeArray, RedimChangesTheLastDimensionAndKeepsElements)
{
    SAFEARRAY *vector = SafeArrayCreateVector(VT_BSTR, 0, 3);
    for (LONG i = 0; i < 3; ++i) {
        // Puts "a", "b" and "c" at indexes 0..2. PutElement stores a copy, so each temporary word
        // is freed straight away.
        BSTR word = SysAllocString(wide(std::string(1, static_cast<char>('a' + i))).c_str());
        SafeArrayPutElement(vector, &i, word);
        SysFreeString(word);
    }
    SAFEARRAYBOUND shorter{1, 0};
    ASSERT_EQ(SafeArrayRedim(vector, &shorter), S_OK);  // frees "b" and "c"
    SAFEARRAYBOUND longer{4, 0};
    // Growing the vector adds zeroed slots, so index 3 reads back as a null BSTR.
    ASSERT_EQ(SafeArrayRedim(vector, &longer), S_OK);
    LONG upper = 0;
    // The upper bound is 0 + 4 - 1 = 3.
    SafeArrayGetUBound(vector, 1, &upper);
    EXPECT_EQ(upper, 3);
    // grown is seeded with a non-null value, so reading null back proves SafeArrayGetElement wrote
    // it.
    BSTR first = nullptr, grown = reinterpret_cast<BSTR>(1);
    LONG i0 = 0, i3 = 3;
    SafeArrayGetElement(vector, &i0, &first);
    SafeArrayGetElement(vector, &i3, &grown);
    EXPECT_EQ(narrow(first), "a");
    EXPECT_EQ(grown, nullptr);
    SysFreeString(first);
    EXPECT_EQ(SafeArrayDestroy(vector), S_OK);

    // Redim may change only the last dimension, which is dimension 2 here, the columns. Dimension
    // 1 varies fastest, so new columns are appended after the existing data. Cell (1,0) stays at
    // offset 1 and keeps its 7.
    SAFEARRAY *table = grid(2, 1);
    LONG cell[2] = {1, 0};
    LONG value = 7;
    SafeArrayPutElement(table, cell, &value);
    SAFEARRAYBOUND columns{3, 0};
    ASSERT_EQ(SafeArrayRedim(table, &columns), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(table, 2, &upper), S_OK);
    EXPECT_EQ(upper, 2);
    value = 0;
    SafeArrayGetElement(table, cell, &value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(SafeArrayDestroy(table), S_OK);
}

// A locked array cannot be destroyed or resized under its user; every lock needs its unlock.
TEST(SafeArray, ALockedArrayStaysAsItIsUntilUnlocked)
{
    SAFEARRAY *array = SafeArrayCreateVector(VT_I4, 0, 2);
    ASSERT_NE(array, nullptr);
    // Locks are counted: two locks need two unlocks before the array can be resized or destroyed.
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    SAFEARRAYBOUND bigger{4, 0};
    EXPECT_EQ(SafeArrayRedim(array, &bigger), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(array), S_OK);
    // After one of the two unlocks, the count is still 1 and the array stays locked.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(array), S_OK);
    // A third unlock has no lock to match and returns E_UNEXPECTED.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayLock(nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayUnlock(nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, RefusesWhatItCannotHold)
{
    SAFEARRAYBOUND bound{1, 0};
    // VT_DECIMAL is refused as an element type, and a count of zero dimensions is refused too.
    EXPECT_EQ(SafeArrayCreate(VT_DECIMAL, 1, &bound), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &bound), nullptr);
    // 2^31 times 2^31 gives 2^62 elements, which no allocation size can hold, so creation returns
    // null instead of a truncated array.
    SAFEARRAYBOUND huge[2] = {{0x80000000u, 0}, {0x80000000u, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
    // Destroying a null array reports success, so cleanup code can call it unconditionally.
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

}  // namespace
