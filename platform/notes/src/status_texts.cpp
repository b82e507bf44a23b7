// The text of every status of the stand-in (LNGetErrorMessageText).
#include <cstdio>
#include <cstring>

#include "notesapi/lncpp.h"

namespace {

// Texts a Notes status and its C namesake share.
constexpr const char *kBusyText = "The database is in use by another process; try again later";
// Shared with ERR_NAME_INDEX_DAMAGED below, so both statuses print the same text.
constexpr const char *kNameIndexDamagedText =
    "The database's name index is damaged: a name leads to a note of another name "
    "(rebuild the index with nsfadmin reindex)";
// Also used for ERR_STORAGE, as kBusyText is for both busy statuses.
constexpr const char *kStorageText = "The database file could not be read or written";

// One status and its message.
struct StatusText {
    LNSTATUS status;
    // Points to a string literal with static storage, so it stays valid across calls.
    const char *text;
};

// Searched by a linear scan that does not stop at a match, so if a status appeared twice the later
// entry's text would be used.
constexpr StatusText kTexts[] = {
    {LNNOERROR, "No error"},
    {NotFoundStatus, "Entry not found"},
    {LNERR_SESSION_NOT_INITIALIZED, "The Notes session has not been initialized"},
    {LNERR_WORKSTATION_FILE,
     "The workstation file (NOTES_INI, default "
     "$XDG_DATA_HOME/outfitter/workstation/notes.ini) is missing or cannot be read; "
     "'nsfadmin workstation' makes one"},
    {LNERR_DATA_DIRECTORY,
     "The workstation file names no data directory (Directory=), or that folder does not exist"},
    {LNERR_WORKSTATION_USER, "The workstation file names no user (UserName=)"},
    {LNERR_UNKNOWN_SERVER, "The server is not known to this workstation"},
    {LNERR_SERVER_UNAVAILABLE, "Server not responding: its data root cannot be read"},
    {LNERR_FILE_NOT_FOUND, "File does not exist"},
    {LNERR_NOT_A_DATABASE, "The file is not a Notes database or is damaged"},
    {LNERR_DATABASE_BUSY, kBusyText},
    {LNERR_PATH_OUTSIDE_ROOT, "The path leads outside the server's data directory"},
    {LNERR_INVALID_PATH, "Invalid database path"},
    {LNERR_DATABASE_NOT_BOUND, "The database object is not bound to a database"},
    {LNERR_DATABASE_NOT_OPEN, "Database is not open"},
    {LNERR_NOTE_NOT_BOUND, "The note object is not bound to a note"},
    {LNERR_NOTE_NOT_OPEN, "Note is not open"},
    {LNERR_INVALID_NOTEID, "Invalid note ID"},
    {LNERR_NOTE_DELETED, "Invalid or nonexistent document: no note has that note ID"},
    {LNERR_NOTE_DAMAGED, "The note is damaged and cannot be read"},
    {LNERR_WRONG_NOTE_CLASS, "The note is not of the kind requested"},
    {LNERR_ITEM_WRONG_TYPE, "The item is not of the type requested"},
    {LNERR_RICHTEXT_DAMAGED, "The rich text item is damaged and cannot be read"},
    {LNERR_EMPTY_NAME, "A name must not be empty"},
    {LNERR_INVALID_ARGUMENT, "Invalid argument"},
    {LNERR_INDEX_OUT_OF_RANGE, "Index out of range"},
    {LNERR_TEXT_TRUNCATED, "The text was cut to fit the buffer"},
    {LNERR_FILE_EXISTS, "A file of that name already exists"},
    {LNERR_STORAGE, kStorageText},
    {LNERR_NOT_AUTHORIZED, "You are not authorized to perform that operation"},
    {LNERR_LS_COMPILE, "LotusScript compile error"},
    {LNERR_NAME_INDEX_DAMAGED, kNameIndexDamagedText},
    {LNERR_NO_NOTE_ID_LEFT, "The database has no note ID left for a new note"},
    {LNERR_TEXT_WITH_NUL, "A text must not contain a NUL character"},
    {LNERR_INVALID_DESIGN_NAME,
     "The name or an alias of a design element must not contain a tab or a line break"},
    {LNERR_DATABASE_SCRIPT_EXISTS, "The database already has a database script"},
    {LNERR_UNIT_SPOILED, "A write of this unit of work failed: the unit can only be rolled back"},
    {ERR_NOT_FOUND, "Entry not found in index"},
    {ERR_INVALID_HANDLE, "Invalid handle: no open database or note"},
    {ERR_INVALID_ARGUMENT, "Invalid argument"},
    {ERR_LSCOMPILE, "LotusScript compile error (see $LSCompileError on the note)"},
    {ERR_DATABASE_BUSY, kBusyText},
    {ERR_NAME_INDEX_DAMAGED, kNameIndexDamagedText},
    {ERR_STORAGE, kStorageText},
};

}  // namespace

// Copies the text of status into buffer as a NUL-terminated string.
LNINT LNGetErrorMessageText(LNSTATUS status, char *buffer, LNINT bufferSize, LNINT)
{
    // A null buffer or a size below one writes nothing and returns 0.
    if (!buffer || bufferSize < 1) return 0;
    // Holds the fallback text; 64 bytes fit the prefix and eight hex digits.
    char unknown[64];
    const char *text = nullptr;
    for (const auto &entry : kTexts)
        if (entry.status == status) text = entry.text;
    if (!text) {
        // A status without an entry is shown as its number, such as Unknown status 0x00000123.
        std::snprintf(unknown, sizeof unknown, "Unknown status 0x%08X", status);
        text = unknown;
    }
    // At most bufferSize - 1 characters are copied so the terminator always fits: with bufferSize
    // 5 and the text No error, the buffer gets No e and 4 is returned.
    const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(bufferSize) - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    // Returns the characters written, not counting the terminator.
    return static_cast<LNINT>(n);
}
