// SAFEARRAY with Windows' layout and numbering: the descriptor keeps the bounds last-to-first,
// dimension 1 (the first given at creation) varies fastest in memory, and index vectors give
// the index of dimension 1 first. Elements of type BSTR, VARIANT and interfaces are owned by
// the array: destroying it frees them, and Get/PutElement copy.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/oleauto.h"
#include "vartype_info.h"

using com::detail::valueSize;

namespace {

// The element type is kept in front of the descriptor, as FADF_HAVEVARTYPE promises.
constexpr size_t kHeader = 16;

VARTYPE storedType(const SAFEARRAY *psa)
{
    DWORD vt = 0;
    std::memcpy(&vt, reinterpret_cast<const BYTE *>(psa) - sizeof(DWORD), sizeof vt);
    return static_cast<VARTYPE>(vt);
}

bool elementCount(const SAFEARRAY *psa, size_t &count)
{
    size_t total = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) {
        const ULONG n = psa->rgsabound[i].cElements;
        if (n && total > std::numeric_limits<size_t>::max() / n) return false;
        total *= n;
    }
    if (psa->cbElements && total > std::numeric_limits<LONG>::max() / psa->cbElements) return false;
    count = total;
    return true;
}

size_t elementCount(const SAFEARRAY *psa)
{
    size_t count = 0;
    elementCount(psa, count);
    return count;
}

// Releases what elements [first, last) own and zeroes them.
void clearElements(SAFEARRAY *psa, size_t first, size_t last)
{
    auto *data = static_cast<BYTE *>(psa->pvData);
    if (!data) return;
    for (size_t i = first; i < last; ++i) {
        void *element = data + i * psa->cbElements;
        if (psa->fFeatures & FADF_BSTR) {
            SysFreeString(*static_cast<BSTR *>(element));
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            if (auto *unknown = *static_cast<IUnknown **>(element)) unknown->Release();
        } else if (psa->fFeatures & FADF_VARIANT) {
            VariantClear(static_cast<VARIANT *>(element));
        }
    }
    if (last > first)
        std::memset(data + first * psa->cbElements, 0, (last - first) * psa->cbElements);
}

HRESULT offsetOf(const SAFEARRAY *psa, const LONG *rgIndices, size_t &offset)
{
    if (!psa || !rgIndices) return E_INVALIDARG;
    size_t position = 0;
    size_t stride = 1;
    for (USHORT k = 0; k < psa->cDims; ++k) {
        const SAFEARRAYBOUND &bound = psa->rgsabound[psa->cDims - 1 - k];
        const LONGLONG index = static_cast<LONGLONG>(rgIndices[k]) - bound.lLbound;
        if (index < 0 || index >= static_cast<LONGLONG>(bound.cElements)) return DISP_E_BADINDEX;
        position += static_cast<size_t>(index) * stride;
        stride *= bound.cElements;
    }
    offset = position * psa->cbElements;
    return S_OK;
}

USHORT featuresFor(VARTYPE vt)
{
    USHORT features = FADF_HAVEVARTYPE;
    if (vt == VT_BSTR) features |= FADF_BSTR;
    if (vt == VT_UNKNOWN) features |= FADF_UNKNOWN;
    if (vt == VT_DISPATCH) features |= FADF_DISPATCH;
    if (vt == VT_VARIANT) features |= FADF_VARIANT;
    return features;
}

// Bounds in creation order (dimension 1 first).
SAFEARRAY *create(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *bounds)
{
    const size_t size = valueSize(vt);
    if (!size || cDims == 0 || cDims > 0xFFFF || !bounds) return nullptr;
    const size_t descriptor = sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    auto *block = static_cast<BYTE *>(std::calloc(1, kHeader + descriptor));
    if (!block) return nullptr;
    const DWORD storedVt = vt;
    std::memcpy(block + kHeader - sizeof(DWORD), &storedVt, sizeof storedVt);
    auto *psa = reinterpret_cast<SAFEARRAY *>(block + kHeader);
    psa->cDims = static_cast<USHORT>(cDims);
    psa->fFeatures = featuresFor(vt);
    psa->cbElements = static_cast<ULONG>(size);
    for (UINT k = 0; k < cDims; ++k)
        psa->rgsabound[cDims - 1 - k] = bounds[k];
    size_t count = 0;
    if (!elementCount(psa, count) || !(psa->pvData = std::calloc(count ? count : 1, size))) {
        std::free(block);
        return nullptr;
    }
    return psa;
}

void freeArray(SAFEARRAY *psa)
{
    clearElements(psa, 0, elementCount(psa));
    std::free(psa->pvData);
    std::free(reinterpret_cast<BYTE *>(psa) - kHeader);
}

// Copies one element out of (or into) the array the way Get/PutElement define it.
HRESULT copyElement(const SAFEARRAY *psa, void *to, const void *from, bool into)
{
    if (psa->fFeatures & FADF_BSTR) {
        BSTR source =
            into ? static_cast<BSTR>(const_cast<void *>(from)) : *static_cast<const BSTR *>(from);
        BSTR copy = source ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source),
                                                   SysStringByteLen(source))
                           : nullptr;
        if (source && !copy) return E_OUTOFMEMORY;
        if (into) SysFreeString(*static_cast<BSTR *>(to));
        *static_cast<BSTR *>(to) = copy;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        auto *source = into ? static_cast<IUnknown *>(const_cast<void *>(from))
                            : *static_cast<IUnknown *const *>(from);
        if (source) source->AddRef();
        auto **slot = static_cast<IUnknown **>(to);
        if (into && *slot) (*slot)->Release();
        *slot = source;
    } else if (psa->fFeatures & FADF_VARIANT) {
        if (!into) VariantInit(static_cast<VARIANT *>(to));
        return VariantCopy(static_cast<VARIANT *>(to), static_cast<const VARIANT *>(from));
    } else {
        std::memcpy(to, from, psa->cbElements);
    }
    return S_OK;
}

}  // namespace

extern "C" {

SAFEARRAY *WINAPI SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND *rgsabound)
{
    return create(vt, cDims, rgsabound);
}

SAFEARRAY *WINAPI SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND bound{cElements, lLbound};
    return create(vt, 1, &bound);
}

HRESULT WINAPI SafeArrayDestroy(SAFEARRAY *psa)
{
    if (!psa) return S_OK;
    if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
    freeArray(psa);
    return S_OK;
}

UINT WINAPI SafeArrayGetDim(SAFEARRAY *psa) { return psa ? psa->cDims : 0; }

UINT WINAPI SafeArrayGetElemsize(SAFEARRAY *psa) { return psa ? psa->cbElements : 0; }

HRESULT WINAPI SafeArrayGetVartype(SAFEARRAY *psa, VARTYPE *pvt)
{
    if (!psa || !pvt) return E_INVALIDARG;
    if (!(psa->fFeatures & FADF_HAVEVARTYPE)) return E_INVALIDARG;
    *pvt = storedType(psa);
    return S_OK;
}

HRESULT WINAPI SafeArrayGetLBound(SAFEARRAY *psa, UINT nDim, LONG *plLbound)
{
    if (!psa || !plLbound) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT WINAPI SafeArrayGetUBound(SAFEARRAY *psa, UINT nDim, LONG *plUbound)
{
    if (!psa || !plUbound) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    const SAFEARRAYBOUND &bound = psa->rgsabound[psa->cDims - nDim];
    *plUbound = static_cast<LONG>(static_cast<LONGLONG>(bound.lLbound) + bound.cElements - 1);
    return S_OK;
}

HRESULT WINAPI SafeArrayPtrOfIndex(SAFEARRAY *psa, LONG *rgIndices, void **ppvData)
{
    if (!ppvData) return E_INVALIDARG;
    size_t offset = 0;
    if (HRESULT hr = offsetOf(psa, rgIndices, offset); FAILED(hr)) return hr;
    *ppvData = static_cast<BYTE *>(psa->pvData) + offset;
    return S_OK;
}

HRESULT WINAPI SafeArrayGetElement(SAFEARRAY *psa, LONG *rgIndices, void *pv)
{
    if (!pv) return E_INVALIDARG;
    size_t offset = 0;
    if (HRESULT hr = offsetOf(psa, rgIndices, offset); FAILED(hr)) return hr;
    return copyElement(psa, pv, static_cast<BYTE *>(psa->pvData) + offset, false);
}

HRESULT WINAPI SafeArrayPutElement(SAFEARRAY *psa, LONG *rgIndices, void *pv)
{
    size_t offset = 0;
    if (HRESULT hr = offsetOf(psa, rgIndices, offset); FAILED(hr)) return hr;
    // BSTR and interface elements are passed as the pointer itself, everything else by address.
    if (!pv && !(psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH))) return E_INVALIDARG;
    return copyElement(psa, static_cast<BYTE *>(psa->pvData) + offset, pv, true);
}

HRESULT WINAPI SafeArrayRedim(SAFEARRAY *psa, SAFEARRAYBOUND *psaboundNew)
{
    if (!psa || !psaboundNew) return E_INVALIDARG;
    if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
    const size_t oldCount = elementCount(psa);
    const SAFEARRAYBOUND oldBound = psa->rgsabound[0];
    psa->rgsabound[0] = *psaboundNew;
    size_t newCount = 0;
    if (!elementCount(psa, newCount)) {
        psa->rgsabound[0] = oldBound;
        return E_OUTOFMEMORY;
    }
    if (newCount < oldCount) clearElements(psa, newCount, oldCount);
    void *data = std::realloc(psa->pvData, (newCount ? newCount : 1) * psa->cbElements);
    if (!data) {
        psa->rgsabound[0] = oldBound;  // shrinking never fails, so nothing was cleared
        return E_OUTOFMEMORY;
    }
    psa->pvData = data;
    if (newCount > oldCount) {
        std::memset(static_cast<BYTE *>(data) + oldCount * psa->cbElements, 0,
                    (newCount - oldCount) * psa->cbElements);
    }
    return S_OK;
}

HRESULT WINAPI SafeArrayLock(SAFEARRAY *psa)
{
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

HRESULT WINAPI SafeArrayUnlock(SAFEARRAY *psa)
{
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT WINAPI SafeArrayAccessData(SAFEARRAY *psa, void **ppvData)
{
    if (!psa || !ppvData) return E_INVALIDARG;
    if (HRESULT hr = SafeArrayLock(psa); FAILED(hr)) return hr;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT WINAPI SafeArrayUnaccessData(SAFEARRAY *psa) { return SafeArrayUnlock(psa); }

HRESULT WINAPI SafeArrayCopy(SAFEARRAY *psa, SAFEARRAY **ppsaOut)
{
    if (!ppsaOut) return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa) return S_OK;
    VARTYPE vt = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(psa, &vt))) return E_INVALIDARG;
    SAFEARRAYBOUND *bounds =
        static_cast<SAFEARRAYBOUND *>(std::malloc(psa->cDims * sizeof(SAFEARRAYBOUND)));
    if (!bounds) return E_OUTOFMEMORY;
    for (USHORT k = 0; k < psa->cDims; ++k)
        bounds[k] = psa->rgsabound[psa->cDims - 1 - k];
    SAFEARRAY *copy = create(vt, psa->cDims, bounds);
    std::free(bounds);
    if (!copy) return E_OUTOFMEMORY;
    const size_t count = elementCount(psa);
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * psa->cbElements;
        void *to = static_cast<BYTE *>(copy->pvData) + offset;
        const void *from = static_cast<const BYTE *>(psa->pvData) + offset;
        if (HRESULT hr = copyElement(copy, to, from, false); FAILED(hr)) {
            freeArray(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

}  // extern "C"
