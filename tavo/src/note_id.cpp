/*
 * Formats a note ID as "NT" and eight upper-case hexadecimal digits.
 */
#include "tavo/note_id.h"

#include <cstdio>

namespace tavo {

std::string NoteIdText(std::uint32_t noteId)
{
    char text[16];
    std::snprintf(text, sizeof text, "NT%08X", static_cast<unsigned>(noteId));
    return text;
}

}  // namespace tavo
