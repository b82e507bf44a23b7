// ITypeInfo::Invoke for a method or property getter of a dual or custom interface: DISPPARAMS
// in, a call through the object's function table, out values and the retval back into the
// caller's variants. `library` holds `type` and the interfaces its parameters name.
#pragma once

#include "com/typelib_model.h"

namespace com::detail {

HRESULT invokeMethod(const typelib::Library &library, const typelib::Type &type, void *instance,
                     MEMBERID memid, WORD flags, DISPPARAMS *params, VARIANT *result,
                     EXCEPINFO *exception, UINT *argError);

}  // namespace com::detail
