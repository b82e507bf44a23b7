// Note IDs as the suite shows them to users and writes them into logs and reports.
#ifndef OUTFITTER_TAVO_NOTE_ID_H
#define OUTFITTER_TAVO_NOTE_ID_H

#include <cstdint>
#include <string>

namespace tavo {

// "NT" and the note ID as eight upper-case hexadecimal digits (266 gives NT0000010A).
std::string NoteIdText(std::uint32_t noteId);

}  // namespace tavo

#endif
