// Small helpers the program's windows share: naming an ACL level, shortening a text for a
// label. The note-ID text users see and the "Local" server rule are the contract's.
#ifndef OUTFITTER_OUTFITTER_GLOBALS_H
#define OUTFITTER_OUTFITTER_GLOBALS_H

#include <cstdint>
#include <string>

#include "tavo/local_server.h"
#include "tavo/note_id.h"

namespace outfitter {

// "No access" to "Manager access" for 0 to 6; "Unknown ACL level" for anything else.
std::string AclLevelName(int level);

// The text itself when it has at most `width` characters; otherwise its head, "..." and its
// tail, `width` characters in all (for even widths).
std::string ShortenText(const std::string &text, int width);

using tavo::IsLocalServer;
using tavo::NoteIdText;
using tavo::ServerForNotes;

}  // namespace outfitter

#endif
