// The base of an automation object with a dual interface: IUnknown with reference counting,
// IDispatch answered from the interface's type information, and ISupportErrorInfo for that
// interface; plus the class factory that makes such objects.
#pragma once

#include <atomic>
#include <functional>
#include <new>

#include "com/oleauto.h"
#include "com/server_module.h"
#include "com/unknown_object.h"

namespace com {

template <class Interface>
class AutoObject : public UnknownObject<Interface, ISupportErrorInfo> {
public:
    // `typeInfo` describes Interface; the object keeps a reference to it.
    AutoObject(ITypeInfo *typeInfo, ModuleUsage &usage) : typeInfo_(typeInfo), usage_(usage)
    {
        typeInfo_->AddRef();
        TYPEATTR *attr = nullptr;
        if (SUCCEEDED(typeInfo_->GetTypeAttr(&attr))) {
            iid_ = attr->guid;
            typeInfo_->ReleaseTypeAttr(attr);
        }
        usage_.objectCreated();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        void *found = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_)
            found = static_cast<Interface *>(this);
        else if (riid == IID_ISupportErrorInfo)
            found = static_cast<ISupportErrorInfo *>(this);
        return this->handOutInterface(ppv, found);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        if (!count) return E_INVALIDARG;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo **out) override
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        typeInfo_->AddRef();
        *out = typeInfo_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID,
                                            DISPID *ids) override
    {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        return DispGetIDsOfNames(typeInfo_, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID, WORD flags,
                                     DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argError) override
    {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        return DispInvoke(static_cast<Interface *>(this), typeInfo_, member, flags, params, result,
                          exception, argError);
    }

    // S_OK for every interface the object implements, S_FALSE for any other.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override
    {
        const bool implemented = riid == iid_ || riid == IID_IDispatch || riid == IID_IUnknown ||
                                 riid == IID_ISupportErrorInfo;
        return implemented ? S_OK : S_FALSE;
    }

protected:
    ~AutoObject() override
    {
        typeInfo_->Release();
        usage_.objectDestroyed();
    }
    const IID &interfaceId() const { return iid_; }

private:
    ITypeInfo *typeInfo_;
    ModuleUsage &usage_;
    IID iid_ = IID_NULL;
};

// The class factory of one creatable class, made once when its module is loaded and kept until
// the module is unloaded: every DllGetClassObject for the class hands out this one object.
// Each CreateInstance makes a new object (multiple instancing); aggregation is not offered.
// Every reference a client holds counts as a use of the module, like a living object, so the
// module cannot be unloaded under a client that still holds the factory.
class ClassFactory final : public IClassFactory {
public:
    using Creator = std::function<HRESULT(REFIID riid, void **ppv)>;

    ClassFactory(const CLSID &clsid, Creator creator, ModuleUsage &usage)
        : clsid_(clsid), creator_(std::move(creator)), usage_(usage)
    {}
    ClassFactory(const ClassFactory &) = delete;
    ClassFactory &operator=(const ClassFactory &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        AddRef();
        *ppv = static_cast<IClassFactory *>(this);
        return S_OK;
    }
    // The counts include the module's own reference, which is never released.
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        usage_.objectCreated();
        return ++handedOut_ + 1;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG before = takeOneIfAny(handedOut_);
        if (before == 0) return 1;
        usage_.objectDestroyed();
        return before;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return creator_(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock) {
            usage_.lock();
        } else {
            usage_.unlock();
        }
        return S_OK;
    }

    // The body of a DllGetClassObject: the factory through `riid` for its own class; a null
    // result and CLASS_E_CLASSNOTAVAILABLE for any other.
    HRESULT handOut(REFCLSID rclsid, REFIID riid, void **ppv)
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (rclsid != clsid_) return CLASS_E_CLASSNOTAVAILABLE;
        return QueryInterface(riid, ppv);
    }

private:
    CLSID clsid_;
    Creator creator_;
    ModuleUsage &usage_;
    std::atomic<ULONG> handedOut_{0};
};

// Creates `Object` (constructed from `args`) and hands it out through `riid`.
template <class Object, class... Args>
HRESULT createObject(REFIID riid, void **ppv, Args &&...args)
{
    auto *object = new (std::nothrow) Object(std::forward<Args>(args)...);
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

}  // namespace com
