/*
 * Converts between COM values and the UTF-8 texts the Notes side uses. Incoming BSTRs go through
 * textOf, which refuses embedded NULs. itemValueOf accepts a BSTR or a one-dimensional array of
 * BSTRs or of BSTR-holding VARIANTs, following references, and reports any other value as a
 * ValueProblem that problemText puts into words. Outgoing texts become BSTRs with newBstr and
 * zero-based BSTR arrays with textArray.
 */
#include "values.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "com/oleauto.h"
#include "com/text.h"

namespace domino {
namespace {

// One element of a one-dimensional array as a text.
ValueProblem elementText(SAFEARRAY *array, VARTYPE type, LONG index, std::string &out)
{
    // Stays empty when textOf refuses a NUL, which is reported as HoldsNul below.
    std::optional<std::string> text;
    if (type == VT_BSTR) {
        BSTR element = nullptr;
        // SafeArrayGetElement hands back a copy of the BSTR, so the copy is freed here and the
        // array keeps its own.
        if (FAILED(SafeArrayGetElement(array, &index, &element))) return ValueProblem::NotText;
        text = textOf(element);
        SysFreeString(element);
    } else {
        VARIANT element;
        VariantInit(&element);
        if (FAILED(SafeArrayGetElement(array, &index, &element))) return ValueProblem::NotText;
        // Only a VARIANT that itself holds a BSTR counts: a number or nested array in a VARIANT
        // array makes the whole value NotText. The copy is cleared on both paths.
        const bool isText = element.vt == VT_BSTR;
        if (isText) text = textOf(element.bstrVal);
        VariantClear(&element);
        if (!isText) return ValueProblem::NotText;
    }
    if (!text) return ValueProblem::HoldsNul;
    out = std::move(*text);
    return ValueProblem::None;
}

std::optional<ItemValue> listOf(SAFEARRAY *array, ValueProblem &problem)
{
    VARTYPE type = VT_EMPTY;
    // The problem reported by each early return below.
    problem = ValueProblem::NotText;
    // Arrays of several dimensions, and arrays whose elements are neither BSTR nor VARIANT, are
    // refused outright.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        (type != VT_BSTR && type != VT_VARIANT)) {
        return std::nullopt;
    }
    // Counted from the bound and the count, in 64 bits: the upper bound of an array that
    // begins near the top of LONG's range does not fit a LONG.
    const SAFEARRAYBOUND bound = array->rgsabound[0];
    // With lLbound 2147483647 and 2 elements, last is 2147483648, one past LONG's maximum, so the
    // array is refused. With lLbound 0 and 3 elements, last is 2.
    const int64_t last = int64_t{bound.lLbound} + int64_t{bound.cElements} - 1;
    if (last > std::numeric_limits<LONG>::max()) {
        problem = ValueProblem::BoundsOutOfRange;
        return std::nullopt;
    }
    // isList is true for any array, so a one-element array stays a list while a lone BSTR does
    // not.
    ItemValue value{{}, true};
    for (int64_t index = bound.lLbound; index <= last; ++index) {
        std::string text;
        problem = elementText(array, type, static_cast<LONG>(index), text);
        // The first bad element ends the conversion, and no partial list is returned.
        if (problem != ValueProblem::None) return std::nullopt;
        value.texts.push_back(std::move(text));
    }
    return value;
}

}  // namespace

// Finishes a sentence after a colon, as in fail; None gives an empty text.
const char *problemText(ValueProblem problem)
{
    switch (problem) {
    case ValueProblem::None: return "";
    case ValueProblem::NotText:
        return "the value must be a text or a one-dimensional array of texts";
    case ValueProblem::HoldsNul: return "the value holds a NUL character";
    case ValueProblem::BoundsOutOfRange:
        return "the array's last index is beyond the range of a LONG";
    }
    return "";
}

std::optional<std::string> textOf(BSTR text)
{
    if (!text) return std::string();
    // SysStringLen counts every character, so text past an embedded NUL is seen and the NUL itself
    // is found.
    const std::u16string_view wide(text, SysStringLen(text));
    if (wide.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    return com::utf16ToUtf8(wide);
}

BSTR newBstr(const std::string &text)
{
    const std::u16string wide = com::utf8ToUtf16(text);
    // The explicit length makes the BSTR hold exactly the converted text.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::optional<ItemValue> itemValueOf(const VARIANT &given, ValueProblem &problem)
{
    VARIANT value;
    VariantInit(&value);
    problem = ValueProblem::NotText;
    // VariantCopyInd follows VT_BYREF, so a BSTR or array passed by reference is read like one
    // passed directly. The copy belongs to this function and is cleared below.
    if (FAILED(VariantCopyInd(&value, &given))) return std::nullopt;
    std::optional<ItemValue> result;
    if (value.vt == VT_BSTR) {
        if (auto text = textOf(value.bstrVal)) {
            result = ItemValue{{std::move(*text)}, false};
            problem = ValueProblem::None;
        } else {
            problem = ValueProblem::HoldsNul;
        }
    } else if (value.vt == (VT_ARRAY | VT_BSTR) || value.vt == (VT_ARRAY | VT_VARIANT)) {
        // listOf sets problem itself.
        result = listOf(value.parray, problem);
    }
    // Cleared on every path, once the texts have been copied out.
    VariantClear(&value);
    return result;
}

HRESULT textArray(const std::vector<std::string> &texts, VARIANT *out)
{
    // Initialised first, so out holds VT_EMPTY on every failure return.
    VariantInit(out);
    SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (!array) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        BSTR element = newBstr(texts[static_cast<size_t>(i)]);
        // SafeArrayPutElement stores its own copy of the BSTR, so the one made here is freed right
        // away.
        const HRESULT hr = SafeArrayPutElement(array, &i, element);
        SysFreeString(element);
        if (FAILED(hr)) {
            // The partly filled array is destroyed, and out stays VT_EMPTY.
            SafeArrayDestroy(array);
            return hr;
        }
    }
    // Set only after every element is in place.
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
    return S_OK;
}

}  // namespace domino
