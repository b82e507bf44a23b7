// What tests see of message boxes. MessageBoxA records every box it shows, whoever presents
// it (the console presenter or the window framework's), with the answer it returned.
// The console presenter answers MessageBoxA until the window framework installs its
// on-screen presenter: it answers with the next queued answer; with none queued it answers
// with the box's default button and prints the box to stderr, so a console program still
// shows it. Under the window framework the modal hook (vcl/modal_hook.h) answers instead.
// Process-wide; meant for the thread that shows message boxes.
#ifndef OUTFITTER_WIN_MESSAGE_BOX_RECORDER_H
#define OUTFITTER_WIN_MESSAGE_BOX_RECORDER_H

#include <string>
#include <vector>

#include "win/winapi.h"

namespace win::message_box_recorder {

struct Record {
    HWND owner;
    std::string text;     // ANSI, as passed; a null text is recorded as empty
    std::string caption;  // ANSI; a null caption is recorded as "Error", as Windows shows it
    UINT type;            // MB_ flags as passed
    int answer;           // what MessageBoxA returned (IDOK, IDYES, ...)
};

// Answers for the console presenter, used in the order queued, one per box.
WINAPI_EXPORT void QueueAnswer(int answer);

WINAPI_EXPORT std::vector<Record> Records();

// Forgets the records and every answer still queued.
WINAPI_EXPORT void Clear();

// The answer a box of this type gives when the user just presses Enter: its default button
// (0 for a type with no known button set).
WINAPI_EXPORT int DefaultAnswer(UINT type);

}  // namespace win::message_box_recorder

#endif
