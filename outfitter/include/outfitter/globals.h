// Small helpers the program's windows share: naming an ACL level, shortening a text for a
// label, the note-ID text users see and the "Local" server rule.
#ifndef OUTFITTER_OUTFITTER_GLOBALS_H
#define OUTFITTER_OUTFITTER_GLOBALS_H

#include <cstdint>
#include <string>

namespace outfitter {

// "No access" to "Manager access" for 0 to 6; "Unknown ACL level" for anything else.
std::string AclLevelName(int level);

// The text itself when it has at most `width` characters; otherwise its head, "..." and its
// tail, `width` characters in all (for even widths).
std::string ShortenText(const std::string &text, int width);

// "NT" and the note ID as eight upper-case hexadecimal digits (266 gives NT0000010A).
std::string NoteIdText(std::int32_t noteId);

// The pickers name the user's own machine "Local" (any letter case); the Notes calls want the
// empty server name for it.
bool IsLocalServer(const std::string &serverName);
std::string ServerForNotes(const std::string &serverName);

}  // namespace outfitter

#endif
