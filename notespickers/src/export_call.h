// What every export shares: no failure escapes it, and the session is ended only after a call
// that did not fail, when the caller asks for it.
#pragma once

#include <cstdint>

#include "notes_session.h"
#include "notespickers/notes_pickers.h"

namespace pickers {

// Only the lowest byte of the flag's 32-bit slot counts.
inline bool WantsTermination(int32_t terminateSession) { return (terminateSession & 0xFF) != 0; }

// Runs body (which returns a result code); any exception gives TAVO_PICKER_FAILED. A result
// other than failure ends the session when terminateSession asks for it.
template <class Body>
int32_t RunExport(int32_t terminateSession, Body &&body) noexcept
{
    try {
        const int32_t result = body();
        if (result != TAVO_PICKER_FAILED && WantsTermination(terminateSession)) EndNotesSession();
        return result;
    } catch (...) {
        return TAVO_PICKER_FAILED;
    }
}

}  // namespace pickers
