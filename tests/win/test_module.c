/* The module the loading tests load by bare name: one export that answers, one that sets the
 * last error through the shared platform library. */
#include "win/winapi.h"

WINAPI_EXPORT int WINAPI WinTestModuleAnswer(void) { return 42; }

WINAPI_EXPORT void WINAPI WinTestModuleSetLastError(DWORD error) { SetLastError(error); }
