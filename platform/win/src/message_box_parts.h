// What MessageBoxA, the console presenter and the record share inside the library.
#pragma once

#include "win/message_box_recorder.h"

namespace win::message_box {

// The presenter MessageBoxA uses when no other is installed.
int ConsolePresenter(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Drops the answers queued for the console presenter.
void ForgetQueuedAnswers();

// Keeps one box and its answer for message_box_recorder::Records().
void Record(message_box_recorder::Record record);

}  // namespace win::message_box
