// The ComLayer type library in its text form, carried in the module file so that LoadTypeLib
// finds it there, and the module's one loaded copy of it.
#pragma once

#include "com/oaidl.h"

extern "C" const char kComLayerTypeLib[];

namespace comlayer {

// The library loaded from the module's own text when the module was loaded; null (with the
// reason in ComLayerTypeLibResult) if that failed. The module keeps the reference.
ITypeLib *ComLayerTypeLib();
HRESULT ComLayerTypeLibResult();

}  // namespace comlayer
