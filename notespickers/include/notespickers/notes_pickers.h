/* The exports of NotesPickers.dll: the Notes picker dialogs and the two design queries.
 * C linkage, undecorated names. Text arguments are NUL-terminated UTF-16, owned by the caller
 * and only read. Every out-argument receives a block of global memory (GPTR) that the caller
 * owns and frees with GlobalFree, whatever the result. Only the lowest byte of
 * terminateSession counts: non-zero ends the library's Notes session after a call that did not
 * fail. */
#ifndef OUTFITTER_NOTESPICKERS_NOTES_PICKERS_H
#define OUTFITTER_NOTESPICKERS_NOTES_PICKERS_H

#include <stddef.h>
#include <stdint.h>

#include "win/winapi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of every export. */
#define TAVO_PICKER_CHOSEN 0
#define TAVO_PICKER_CANCELLED 1
#define TAVO_PICKER_FAILED (-1)

/* Length, in UTF-16 code units, of the server-name, database-path and form-name result
 * buffers; the text written into them, terminator included, never exceeds one less. */
#define TAVO_NAME_BUFFER_UNITS 513
/* Length of the alias-text result buffer of TavoGetDBForm. */
#define TAVO_ALIAS_BUFFER_UNITS 1025

/* The suite's field types (Tavo_LNITEM_TYPE). */
typedef enum Tavo_LNITEM_TYPE {
    TAVO_LNFIELDTYPE_UNKNOWN = 0,
    TAVO_LNFIELDTYPE_FORMULA = 1,
    TAVO_LNFIELDTYPE_KEYWORDS = 2,
    TAVO_LNFIELDTYPE_NAMES = 3,
    TAVO_LNFIELDTYPE_AUTHORS = 4,
    TAVO_LNFIELDTYPE_READERS = 5,
    TAVO_LNFIELDTYPE_NUMBER = 6,
    TAVO_LNFIELDTYPE_PASSWORD = 7,
    TAVO_LNFIELDTYPE_RICH_TEXT = 8,
    TAVO_LNFIELDTYPE_TEXT = 9,
    TAVO_LNFIELDTYPE_TIME = 10
} Tavo_LNITEM_TYPE;

#define TAVO_FORM_NAME_UNITS 512
#define TAVO_FORM_ALIAS_UNITS 1024
#define TAVO_FIELD_NAME_UNITS 512

#pragma pack(push, 1)

/* One form of a database, as TavoGetForms hands it out; records lie back to back. */
typedef struct FormRecord {
    WCHAR Name[TAVO_FORM_NAME_UNITS];     /* zero-terminated, zero-padded */
    WCHAR Aliases[TAVO_FORM_ALIAS_UNITS]; /* the alias text as Notes gives it: "a|b" */
    uint32_t NoteID;                      /* little-endian */
} FormRecord;

/* One field of a form, as TavoGetFormFields hands it out; records lie back to back. */
typedef struct FieldRecord {
    WCHAR Name[TAVO_FIELD_NAME_UNITS]; /* zero-terminated, zero-padded */
    uint8_t FieldType;                 /* a Tavo_LNITEM_TYPE value */
    uint8_t Reserved;                  /* always 0 */
} FieldRecord;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(FormRecord) == 3076, "FormRecord is 3,076 bytes");
static_assert(offsetof(FormRecord, Aliases) == 1024, "alias text at byte 1,024");
static_assert(offsetof(FormRecord, NoteID) == 3072, "note ID at byte 3,072");
static_assert(sizeof(FieldRecord) == 1026, "FieldRecord is 1,026 bytes");
static_assert(offsetof(FieldRecord, FieldType) == 1024, "field type at byte 1,024");
static_assert(offsetof(FieldRecord, Reserved) == 1025, "reserved byte at 1,025");
#else
_Static_assert(sizeof(FormRecord) == 3076, "FormRecord is 3,076 bytes");
_Static_assert(offsetof(FormRecord, Aliases) == 1024, "alias text at byte 1,024");
_Static_assert(offsetof(FormRecord, NoteID) == 3072, "note ID at byte 3,072");
_Static_assert(sizeof(FieldRecord) == 1026, "FieldRecord is 1,026 bytes");
_Static_assert(offsetof(FieldRecord, FieldType) == 1024, "field type at byte 1,024");
_Static_assert(offsetof(FieldRecord, Reserved) == 1025, "reserved byte at 1,025");
#endif

/* Lets the user choose a server ("Local" or a name). */
WINAPI_EXPORT int32_t WINAPI TavoGetServer(LPWSTR *selectedServer, LPCWSTR dialogTitle,
                                           int32_t terminateSession);

/* Lets the user choose a database of serverName (empty: "Local") from a folder tree. */
WINAPI_EXPORT int32_t WINAPI TavoGetDatabase(LPCWSTR serverName, LPWSTR *selectedDatabase,
                                             LPCWSTR dialogTitle, int32_t terminateSession);

/* Lets the user choose a server and one of its databases in one dialog. */
WINAPI_EXPORT int32_t WINAPI TavoComboGetDatabase(LPWSTR *selectedServer, LPWSTR *selectedDatabase,
                                                  LPCWSTR dialogTitle, int32_t terminateSession);

/* Lists every form of a database. 0 (also with no forms) or -1; never 1. *forms is written
 * once the array exists (null when it could not be allocated), *formCount only on success. */
WINAPI_EXPORT int32_t WINAPI TavoGetForms(LPCWSTR serverName, LPCWSTR databaseName,
                                          FormRecord **forms, int32_t *formCount,
                                          int32_t terminateSession);

/* Lets the user choose a form of a database; returns its name and alias text. */
WINAPI_EXPORT int32_t WINAPI TavoGetDBForm(LPCWSTR serverName, LPCWSTR databaseName,
                                           LPWSTR *selectedFormName, LPWSTR *selectedFormAliases,
                                           LPCWSTR dialogTitle, int32_t terminateSession);

/* Lists the fields of the form named (or aliased) formNameOrAlias. 0 or -1; after a failure
 * that follows the session start *fields is null and *fieldCount -1. */
WINAPI_EXPORT int32_t WINAPI TavoGetFormFields(LPCWSTR serverName, LPCWSTR databaseName,
                                               LPCWSTR formNameOrAlias, FieldRecord **fields,
                                               int32_t *fieldCount, int32_t terminateSession);

#ifdef __cplusplus
}
#endif

#endif
