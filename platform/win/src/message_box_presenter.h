// The presenter MessageBoxA uses when no other is installed.
#pragma once

#include "win/winapi.h"

namespace win {

int RecordingPresenter(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace win
