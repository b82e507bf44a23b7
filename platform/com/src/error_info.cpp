// Error information: one error object per thread, set by a failing method and taken (once)
// by the caller with GetErrorInfo.
#include <new>
#include <string>

#include "com/oleauto.h"
#include "com/unknown_object.h"
#include "wide_text.h"

namespace {

// Holds the fields of one error; a failing method fills them through ICreateErrorInfo and the
// caller reads them through IErrorInfo, both being views of the same object.
class ErrorInfo final : public com::UnknownObject<IErrorInfo, ICreateErrorInfo> {
public:
    // IUnknown is answered with the IErrorInfo base, so every query for IUnknown on this object
    // yields the same pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        void *found = nullptr;
        if (riid == IID_IUnknown || riid == IID_IErrorInfo)
            found = static_cast<IErrorInfo *>(this);
        else if (riid == IID_ICreateErrorInfo)
            found = static_cast<ICreateErrorInfo *>(this);
        return handOutInterface(ppv, found);
    }

    HRESULT STDMETHODCALLTYPE GetGUID(GUID *pGUID) override
    {
        if (!pGUID) return E_INVALIDARG;
        *pGUID = guid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR *out) override { return hand(source_, out); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR *out) override { return hand(description_, out); }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR *out) override { return hand(helpFile_, out); }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD *out) override
    {
        if (!out) return E_INVALIDARG;
        *out = helpContext_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) override
    {
        guid_ = rguid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR text) override { return keep(source_, text); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR text) override
    {
        return keep(description_, text);
    }
    HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR text) override { return keep(helpFile_, text); }
    HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD context) override
    {
        helpContext_ = context;
        return S_OK;
    }

private:
    // Private, so code outside the class can neither delete the object directly nor create it on
    // the stack.
    ~ErrorInfo() override = default;

    // An empty field gives a null BSTR and S_OK; a null result for a non-empty field can only mean
    // the allocation failed, hence E_OUTOFMEMORY.
    static HRESULT hand(const std::u16string &text, BSTR *out)
    {
        if (!out) return E_INVALIDARG;
        *out =
            text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return text.empty() || *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT keep(std::u16string &field, LPOLESTR text)
    {
        field = com::detail::wideView(text);
        return S_OK;
    }

    GUID guid_ = GUID_NULL;
    std::u16string source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

// Releases the thread's error object when the thread ends.
struct ThreadErrorSlot {
    IErrorInfo *info = nullptr;
    ~ThreadErrorSlot()
    {
        if (info) info->Release();
    }
};
// One slot per thread, so an error set on one thread is never returned by GetErrorInfo on another.
thread_local ThreadErrorSlot currentError;

}  // namespace

extern "C" {

// The object is handed out as its ICreateErrorInfo side; to store it with SetErrorInfo, the caller
// queries it for IErrorInfo.
HRESULT WINAPI CreateErrorInfo(ICreateErrorInfo **pperrinfo)
{
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = new (std::nothrow) ErrorInfo();
    return *pperrinfo ? S_OK : E_OUTOFMEMORY;
}

HRESULT WINAPI SetErrorInfo(ULONG dwReserved, IErrorInfo *perrinfo)
{
    if (dwReserved) return E_INVALIDARG;
    // The new object gets its reference before the old one is released, so setting the object that
    // is already current never frees it; a null pointer just clears the slot.
    if (perrinfo) perrinfo->AddRef();
    IErrorInfo *previous = currentError.info;
    currentError.info = perrinfo;
    if (previous) previous->Release();
    return S_OK;
}

// The slot is emptied, so a second call without a new SetErrorInfo gets null and S_FALSE.
HRESULT WINAPI GetErrorInfo(ULONG dwReserved, IErrorInfo **pperrinfo)
{
    if (dwReserved || !pperrinfo) return E_INVALIDARG;
    *pperrinfo = currentError.info;  // the caller takes the thread's reference
    currentError.info = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}

}  // extern "C"
