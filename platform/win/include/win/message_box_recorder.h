// The recording message-box presenter: what answers MessageBoxA until the window framework
// installs its on-screen presenter, and what tests drive. It records every box it is shown
// and answers with the next queued answer; with none queued it answers with the box's
// default button and prints the box to stderr, so a console program still shows it.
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

// Answers are used in the order queued, one per box.
WINAPI_EXPORT void QueueAnswer(int answer);

WINAPI_EXPORT std::vector<Record> Records();

// Forgets the records and every answer still queued.
WINAPI_EXPORT void Clear();

// The answer a box of this type gives when the user just presses Enter: its default button.
WINAPI_EXPORT int DefaultAnswer(UINT type);

}  // namespace win::message_box_recorder

#endif
