// What the runtime knows about each VARTYPE: storage size and whether it owns resources.
#pragma once

#include "com/oaidl.h"

namespace com::detail {

// Bytes one value of the base type occupies (in a SAFEARRAY or behind a VT_BYREF pointer);
// 0 for a type this build does not handle.
size_t valueSize(VARTYPE baseType);

// True for a VARIANT type that VariantClear and VariantCopy understand.
bool isValidVariantType(VARTYPE vt);

}  // namespace com::detail
