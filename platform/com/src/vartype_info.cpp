/*
 * Gives the byte width of each VARIANT base type this build handles, with 0 meaning unhandled, and
 * derives from it which VARTYPE values the variant functions accept.
 */
#include "vartype_info.h"

namespace com::detail {

size_t valueSize(VARTYPE baseType)
{
    switch (baseType) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE: return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH: return sizeof(void *);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

bool isValidVariantType(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
    // Array and by-reference types need only a sized base, so VT_VARIANT|VT_BYREF passes. A plain
    // VT_VARIANT fails, and so does VT_EMPTY|VT_BYREF.
    if (vt & (VT_ARRAY | VT_BYREF)) return valueSize(base) != 0;
    return base == VT_EMPTY || base == VT_NULL || (base != VT_VARIANT && valueSize(base) != 0);
}

}  // namespace com::detail
