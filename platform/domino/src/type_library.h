// The module's type library and the pieces every object of the module shares: the count of
// living objects that keeps the module loaded, and how an object is made with its interface's
// type information.
#pragma once

#include "com/auto_object.h"

namespace domino {

extern const char16_t kSource[];  // the error source of every object: the session's ProgID

com::ModuleUsage &moduleUsage();

// The type information of one interface of the module's library.
HRESULT typeInfoOf(REFIID iid, ITypeInfo **info);

// A new Object (an AutoObject over the interface `typeIid` describes), handed out through
// `riid` with one reference.
template <class Object, class... Args>
HRESULT createDescribedObject(REFIID typeIid, REFIID riid, void **ppv, Args &&...args)
{
    if (ppv) *ppv = nullptr;
    ITypeInfo *info = nullptr;
    HRESULT hr = typeInfoOf(typeIid, &info);
    if (FAILED(hr)) return hr;
    hr = com::createObject<Object>(riid, ppv, info, moduleUsage(), std::forward<Args>(args)...);
    info->Release();
    return hr;
}

// A new Object handed out through the interface it implements.
template <class Object, class Interface, class... Args>
HRESULT makeObject(REFIID iid, Interface **out, Args &&...args)
{
    return createDescribedObject<Object>(iid, iid, reinterpret_cast<void **>(out),
                                         std::forward<Args>(args)...);
}

}  // namespace domino
