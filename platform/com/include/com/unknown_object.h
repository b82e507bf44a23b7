// IUnknown for the objects of this runtime: a reference count that starts at 1 and deletes the
// object at its last Release, and the hand-out step every QueryInterface ends with.
#pragma once

#include <atomic>

#include "com/objbase.h"

namespace com {

template <class... Interfaces>
class UnknownObject : public Interfaces... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~UnknownObject() = default;

    // Hands out `found`, the object seen through the interface the caller asked for, or
    // refuses with E_NOINTERFACE when it is null.
    HRESULT handOutInterface(void **ppv, void *found)
    {
        if (!ppv) return E_POINTER;
        *ppv = found;
        if (!found) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace com
