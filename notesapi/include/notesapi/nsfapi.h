/* The Notes C functions the suite calls, with their handles and 16-bit statuses. Written for
 * this project from what the deliverables need; implemented by platform_notes. C linkage,
 * undecorated names. */
#ifndef OUTFITTER_NOTESAPI_NSFAPI_H
#define OUTFITTER_NOTESAPI_NSFAPI_H

#include <stdint.h>

#include "win/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NSFAPI_EXPORT __attribute__((visibility("default")))

typedef uint16_t STATUS; /* 0 = success */
typedef uint32_t NOTEID;

/* Opaque handles. A database handle is valid while its LNDatabase is open, a note handle
 * while its LNNote is open. */
typedef struct NotesDatabaseHandle__ *DBHANDLE;
typedef struct NotesNoteHandle__ *NOTEHANDLE;
#define NULLHANDLE 0

/* ---- note classes ---- */
#define NOTE_CLASS_DOCUMENT 0x0001u
#define NOTE_CLASS_FORM 0x0004u   /* forms and subforms ("U" in $Flags) */
#define NOTE_CLASS_FILTER 0x0200u /* agents, script libraries, the database script */
#define NOTE_CLASS_ALL 0x7FFFu

/* ---- 16-bit statuses (LNGetErrorMessageText gives their texts too) ---- */
/* NOERROR (0) comes from win/base_types.h. */
#define ERR_NOT_FOUND 0x0404u      /* no design note of that name and class */
#define ERR_INVALID_HANDLE 0x0406u /* a handle that names no open database or note */
#define ERR_INVALID_ARGUMENT 0x0407u
#define ERR_LSCOMPILE 0x0408u /* the LotusScript did not compile */
/* The file could not be searched; each has the text of its LNERR_ namesake. */
#define ERR_DATABASE_BUSY 0x0409u      /* still locked by another process after the timeout */
#define ERR_NAME_INDEX_DAMAGED 0x040Au /* a name leads to a note of another name */
#define ERR_STORAGE 0x040Bu            /* the file could not be read */

/* Finds a design note of noteClass whose name or alias is name (ignoring case). */
NSFAPI_EXPORT STATUS NIFFindDesignNote(DBHANDLE hFile, const char *name, WORD noteClass,
                                       NOTEID *retNoteID);

/* Checks the LotusScript of the note (the first of $DbScript, $ScriptLib, $LotusScript it
 * holds): sections, Sub/Function/Property/Class/Type blocks and string literals. Records the
 * outcome on the note in memory (number item $LSCompiled 1 or 0; text item $LSCompileError
 * "Line N: reason" on failure), so the next save stores it. flags: 0. */
NSFAPI_EXPORT STATUS NSFNoteLSCompile(DBHANDLE hDb, NOTEHANDLE hNote, DWORD flags);

#ifdef __cplusplus
}
#endif

#endif
