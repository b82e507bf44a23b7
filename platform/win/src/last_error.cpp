// The last error is per thread, as on Windows: a failure on one thread never overwrites what
// another thread is about to read.
#include "win/winapi.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" DWORD WINAPI GetLastError(void) { return lastError; }

extern "C" void WINAPI SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }
