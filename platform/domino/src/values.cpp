#include "values.h"

#include "com/oleauto.h"
#include "com/text.h"

namespace domino {
namespace {

// One element of a one-dimensional array as a text; false when it holds no text.
bool elementText(SAFEARRAY *array, VARTYPE type, LONG index, std::string &out)
{
    if (type == VT_BSTR) {
        BSTR element = nullptr;
        if (FAILED(SafeArrayGetElement(array, &index, &element))) return false;
        out = textOf(element);
        SysFreeString(element);
        return true;
    }
    VARIANT element;
    VariantInit(&element);
    if (FAILED(SafeArrayGetElement(array, &index, &element))) return false;
    const bool isText = element.vt == VT_BSTR;
    if (isText) out = textOf(element.bstrVal);
    VariantClear(&element);
    return isText;
}

std::optional<ItemValue> listOf(SAFEARRAY *array)
{
    VARTYPE type = VT_EMPTY;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        (type != VT_BSTR && type != VT_VARIANT)) {
        return std::nullopt;
    }
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    ItemValue value{{}, true};
    for (LONG index = lower; index <= upper; ++index) {
        std::string text;
        if (!elementText(array, type, index, text)) return std::nullopt;
        value.texts.push_back(std::move(text));
    }
    return value;
}

}  // namespace

std::string textOf(BSTR text) { return com::toUtf8(text); }

BSTR newBstr(const std::string &text)
{
    const std::u16string wide = com::utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::optional<ItemValue> itemValueOf(const VARIANT &given)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VariantCopyInd(&value, &given))) return std::nullopt;
    std::optional<ItemValue> result;
    if (value.vt == VT_BSTR) {
        result = ItemValue{{textOf(value.bstrVal)}, false};
    } else if (value.vt == (VT_ARRAY | VT_BSTR) || value.vt == (VT_ARRAY | VT_VARIANT)) {
        result = listOf(value.parray);
    }
    VariantClear(&value);
    return result;
}

HRESULT textArray(const std::vector<std::string> &texts, VARIANT *out)
{
    VariantInit(out);
    SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (!array) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        BSTR element = newBstr(texts[static_cast<size_t>(i)]);
        const HRESULT hr = SafeArrayPutElement(array, &i, element);
        SysFreeString(element);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
    }
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
    return S_OK;
}

}  // namespace domino
