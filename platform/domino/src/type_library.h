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

// A new Object (an AutoObject over Interface), handed out with one reference.
template <class Object, class Interface, class... Args>
HRESULT makeObject(REFIID iid, Interface **out, Args &&...args)
{
    *out = nullptr;
    ITypeInfo *info = nullptr;
    HRESULT hr = typeInfoOf(iid, &info);
    if (FAILED(hr)) return hr;
    hr = com::createObject<Object>(iid, reinterpret_cast<void **>(out), info, moduleUsage(),
                                   std::forward<Args>(args)...);
    info->Release();
    return hr;
}

}  // namespace domino
