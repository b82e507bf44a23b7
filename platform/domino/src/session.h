// The session object: the workstation named by NOTES_INI, read when the session is initialised.
#pragma once

#include "com/oaidl.h"

namespace domino {

// The body of the class factory: a new, uninitialised session handed out through `riid`.
HRESULT createSession(REFIID riid, void **ppv);

}  // namespace domino
