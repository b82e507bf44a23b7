// VARIANT: clearing releases what the variant owns (BSTR, interface, array); copying makes
// the copy own its own resources. By-reference variants own nothing.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "com/oleauto.h"
#include "com/text.h"
#include "vartype_info.h"
#include "wide_text.h"

using com::detail::isValidVariantType;
using com::detail::valueSize;

namespace {

// Copies what a VT_BYREF variant points to into a by-value variant (not yet owning).
void readReferenced(const VARIANT &ref, VARIANT &out)
{
    // The result shares whatever the reference points to, since a BSTR, interface or array is not
    // duplicated, so callers pass it to VariantCopy and never clear it.
    VariantInit(&out);
    out.vt = ref.vt & ~VT_BYREF;
    if (ref.vt & VT_ARRAY) {
        out.parray = *ref.pparray;
    } else {
        // The referenced bytes land at llVal, where every union member starts; valueSize gives the
        // width, e.g. 2 for VT_BOOL or pointer size for VT_BSTR.
        std::memcpy(&out.llVal, ref.byref, valueSize(out.vt));
    }
}

bool isIntegerType(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_ERROR: return true;
    default: return false;
    }
}

// Widens integer-like variants to LONGLONG, with VT_EMPTY as 0 and VT_BOOL as -1 or 0, matching
// VARIANT_TRUE. It returns false for other types and for VT_UI8 values of 2^63 and above.
bool integerOf(const VARIANT &v, LONGLONG &out)
{
    switch (v.vt) {
    case VT_EMPTY: out = 0; return true;
    case VT_I1: out = v.cVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_I4:
    case VT_ERROR: out = v.lVal; return true;
    case VT_UI4: out = v.ulVal; return true;
    case VT_INT: out = v.intVal; return true;
    case VT_UINT: out = v.uintVal; return true;
    case VT_I8: out = v.llVal; return true;
    case VT_UI8:
        if (v.ullVal > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max())) return false;
        out = static_cast<LONGLONG>(v.ullVal);
        return true;
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    default: return false;
    }
}

// Spaces and tabs are trimmed at both ends and the rest must parse completely as decimal: " 12 "
// gives 12, while "12a" or blank text is a type mismatch.
HRESULT integerFromText(BSTR text, LONGLONG &out)
{
    std::string ascii = com::utf16ToUtf8(com::detail::wideView(text));
    const auto first = ascii.find_first_not_of(" \t");
    const auto last = ascii.find_last_not_of(" \t");
    if (first == std::string::npos) return DISP_E_TYPEMISMATCH;
    ascii = ascii.substr(first, last - first + 1);
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(ascii.c_str(), &end, 10);
    if (end != ascii.c_str() + ascii.size()) return DISP_E_TYPEMISMATCH;
    // strtoll still consumes every digit of an out-of-range number, so "99999999999999999999"
    // passes the end test and is reported as overflow.
    if (errno == ERANGE) return DISP_E_OVERFLOW;
    out = value;
    return S_OK;
}

// Negatives need only the minimum test, and other values are compared as unsigned against the
// maximum. fits<uint8_t>(256) fails since 256 > 255, and fits<uint8_t>(-1) fails the minimum 0.
template <class T>
bool fits(LONGLONG v)
{
    return v >= static_cast<LONGLONG>(std::numeric_limits<T>::min()) &&
           (v < 0 ||
            static_cast<ULONGLONG>(v) <= static_cast<ULONGLONG>(std::numeric_limits<T>::max()));
}

// VT_I8 always fits, and VT_BOOL maps any nonzero value to VARIANT_TRUE. A non-integer,
// non-boolean target leaves the variant VT_EMPTY.
HRESULT storeInteger(LONGLONG v, VARTYPE vt, VARIANT &out)
{
    VariantInit(&out);
    out.vt = vt;
    switch (vt) {
    case VT_I1:
        if (!fits<int8_t>(v)) return DISP_E_OVERFLOW;
        out.cVal = static_cast<CHAR>(v);
        break;
    case VT_UI1:
        if (!fits<uint8_t>(v)) return DISP_E_OVERFLOW;
        out.bVal = static_cast<BYTE>(v);
        break;
    case VT_I2:
        if (!fits<int16_t>(v)) return DISP_E_OVERFLOW;
        out.iVal = static_cast<SHORT>(v);
        break;
    case VT_UI2:
        if (!fits<uint16_t>(v)) return DISP_E_OVERFLOW;
        out.uiVal = static_cast<USHORT>(v);
        break;
    case VT_I4:
    case VT_ERROR:
        if (!fits<int32_t>(v)) return DISP_E_OVERFLOW;
        out.lVal = static_cast<LONG>(v);
        break;
    case VT_INT:
        if (!fits<int32_t>(v)) return DISP_E_OVERFLOW;
        out.intVal = static_cast<INT>(v);
        break;
    case VT_UI4:
        if (!fits<uint32_t>(v)) return DISP_E_OVERFLOW;
        out.ulVal = static_cast<ULONG>(v);
        break;
    case VT_UINT:
        if (!fits<uint32_t>(v)) return DISP_E_OVERFLOW;
        out.uintVal = static_cast<UINT>(v);
        break;
    case VT_I8: out.llVal = v; break;
    case VT_UI8:
        if (v < 0) return DISP_E_OVERFLOW;
        out.ullVal = static_cast<ULONGLONG>(v);
        break;
    case VT_BOOL: out.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: out.vt = VT_EMPTY; return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// Widens each byte to one UTF-16 unit; callers pass only digits, a minus sign and the words True
// and False.
BSTR textOf(const std::string &ascii)
{
    std::u16string wide(ascii.begin(), ascii.end());
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The conversion itself, from a by-value source into a fresh variant.
HRESULT convert(const VARIANT &source, USHORT flags, VARTYPE vt, VARIANT &out)
{
    VariantInit(&out);
    // A same-type request is an owning copy, a VT_EMPTY target drops the value, and VT_NULL
    // converts to nothing else.
    if (source.vt == vt) return VariantCopy(&out, &source);
    if (vt == VT_EMPTY) return S_OK;
    if (source.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
    // VT_EMPTY gives an empty BSTR. VT_BOOL gives "True" or "False" only with VARIANT_ALPHABOOL,
    // otherwise "-1" or "0". VT_UI8 is printed unsigned, so values beyond LONGLONG still convert.
    if (vt == VT_BSTR) {
        if (source.vt == VT_EMPTY) {
            out.bstrVal = SysAllocStringLen(nullptr, 0);
        } else if (source.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL)) {
            out.bstrVal = textOf(source.boolVal ? "True" : "False");
        } else if (source.vt == VT_UI8) {
            out.bstrVal = textOf(std::to_string(source.ullVal));
        } else {
            LONGLONG v = 0;
            if (!integerOf(source, v)) return DISP_E_TYPEMISMATCH;
            out.bstrVal = textOf(std::to_string(v));
        }
        if (!out.bstrVal) return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        return S_OK;
    }
    // Beyond text, only integer and boolean targets are converted: a known type gives a type
    // mismatch, an unknown one a bad variant type.
    if (!isIntegerType(vt) && vt != VT_BOOL) {
        return isValidVariantType(vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
    LONGLONG v = 0;
    if (source.vt == VT_BSTR) {
        const auto text = com::detail::wideView(source.bstrVal);
        // A boolean target also reads "True" or "False" in any case, so "TRUE" gives -1 and then
        // VARIANT_TRUE. Other text goes through the decimal parser, e.g. "2" also yields
        // VARIANT_TRUE.
        if (vt == VT_BOOL && (com::detail::equalsIgnoringCase(text, u"True") ||
                              com::detail::equalsIgnoringCase(text, u"False"))) {
            v = com::detail::equalsIgnoringCase(text, u"True") ? -1 : 0;
        } else if (HRESULT hr = integerFromText(source.bstrVal, v); FAILED(hr)) {
            return hr;
        }
    } else if (!integerOf(source, v)) {
        // For VT_UI8, integerOf fails only above LONGLONG's maximum, which is an overflow, not a
        // mismatch.
        return source.vt == VT_UI8 ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    }
    return storeInteger(v, vt, out);
}

}  // namespace

extern "C" {

void WINAPI VariantInit(VARIANTARG *pvarg)
{
    if (!pvarg) return;
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

HRESULT WINAPI VariantClear(VARIANTARG *pvarg)
{
    if (!pvarg) return E_INVALIDARG;
    if (!isValidVariantType(pvarg->vt)) return DISP_E_BADVARTYPE;
    // By-reference variants own nothing, so only by-value contents are freed. A failing
    // SafeArrayDestroy returns early and leaves the variant as it was.
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt & VT_ARRAY) {
            if (HRESULT hr = SafeArrayDestroy(pvarg->parray); FAILED(hr)) return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if ((pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) && pvarg->punkVal) {
            pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANTARG *pvargDest, const VARIANTARG *pvargSrc)
{
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    // Copying onto itself does nothing, since clearing the destination would free what the source
    // holds.
    if (pvargDest == pvargSrc) return S_OK;
    if (!isValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    // The copy is completed before the destination is cleared, so on failure the destination keeps
    // its old value.
    VARIANT copy = *pvargSrc;
    if (!(copy.vt & VT_BYREF)) {
        if (copy.vt & VT_ARRAY) {
            if (HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray); FAILED(hr)) return hr;
        } else if (copy.vt == VT_BSTR && copy.bstrVal) {
            // Copying by byte length keeps embedded NULs and odd byte counts, and a null BSTR
            // stays null.
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(pvargSrc->bstrVal),
                                                 SysStringByteLen(pvargSrc->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if ((copy.vt == VT_UNKNOWN || copy.vt == VT_DISPATCH) && copy.punkVal) {
            copy.punkVal->AddRef();
        }
    }
    if (HRESULT hr = VariantClear(pvargDest); FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT WINAPI VariantCopyInd(VARIANT *pvarDest, const VARIANTARG *pvargSrc)
{
    if (!pvarDest || !pvargSrc) return E_INVALIDARG;
    if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
    if (!isValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    if (!pvargSrc->byref) return E_INVALIDARG;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr;
    if ((pvargSrc->vt & ~VT_BYREF) == VT_VARIANT) {
        // Only one level is followed: a VT_BYREF|VT_VARIANT pointing at another by-reference
        // variant is refused.
        if (pvargSrc->pvarVal->vt & VT_BYREF) return E_INVALIDARG;  // one level only
        hr = VariantCopy(&copy, pvargSrc->pvarVal);
    } else {
        VARIANT referenced;
        // The referenced value is read into a non-owning by-value variant, and VariantCopy then
        // gives the copy its own BSTR, interface reference or array.
        readReferenced(*pvargSrc, referenced);
        hr = VariantCopy(&copy, &referenced);
    }
    if (FAILED(hr)) return hr;
    if (hr = VariantClear(pvarDest); FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvarDest = copy;
    return S_OK;
}

HRESULT WINAPI VariantChangeType(VARIANTARG *pvargDest, const VARIANTARG *pvarSrc, USHORT wFlags,
                                 VARTYPE vt)
{
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    VARIANT source;
    VariantInit(&source);
    // Copying with indirection first means convert only sees by-value types, and the destination
    // may be the source itself.
    if (HRESULT hr = VariantCopyInd(&source, pvarSrc); FAILED(hr)) return hr;
    VARIANT result;
    HRESULT hr = convert(source, wFlags, vt, result);
    VariantClear(&source);
    if (FAILED(hr)) return hr;
    // The destination is cleared only after conversion succeeded, so a failed change leaves it
    // untouched.
    if (hr = VariantClear(pvargDest); FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}

}  // extern "C"
