// ITypeLib and ITypeInfo over a type library model.
#pragma once

#include <memory>

#include "com/typelib_model.h"

namespace com::detail {

// The library must already be valid (typelib::validate).
HRESULT createTypeLibObject(std::shared_ptr<const typelib::Library> library, ITypeLib **result);

// Function-table slots before an interface's own methods.
inline size_t baseSlots(const typelib::Type &type) { return type.base == "IDispatch" ? 7 : 3; }

}  // namespace com::detail
