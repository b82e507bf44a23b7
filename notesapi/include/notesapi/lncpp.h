// The Notes C++ classes the suite works with: sessions, databases, design elements, items,
// texts and rich text. Written for this project from what the deliverables call; implemented
// by platform_notes over database files (see docs/notes-client.md).
//
// Texts: every LNString holds UTF-8. Bytes handed in that are not valid UTF-8 are taken as
// Windows-1252, so ANSI texts of the deliverables arrive intact. Positions count characters
// (code points) from 0. GetBuf() gives the UTF-8 bytes; LNStringTranslate gives UTF-16.
//
// Statuses: LNSTATUS, 0 = success. Every status has a text (LNGetErrorMessageText).
// Which operations return and which throw their status (thrown as the LNSTATUS value itself,
// caught as `catch (LNSTATUS s)`):
//   RETURN  look-ups and opens: LNNotesSession::Initialize, GetServerNames, GetDatabases,
//           GetDatabase; LNDatabase::Open, GetForms, Get<Kind> by name (NotFoundStatus when
//           absent); LNNote::Open (a damaged note gives LNERR_NOTE_DAMAGED or
//           LNERR_RICHTEXT_DAMAGED); LNNote::GetItem (NotFoundStatus when absent);
//           LNRichText::GetRTSubform, GetCursor; LNRTCursor::GotoLast; LNString::Find;
//           LNStringTranslate; NIFFindDesignNote (16-bit, nsfapi.h).
//   THROW   operations that change data: Create*, Delete*, Save, SetValue, Insert*,
//           LNString::Insert with a bad position, LNUnitOfWork::Commit; and every operation
//           whose object is in the wrong state or names nothing: a session that is not
//           initialised, a database object that is unbound or not open, a note that is
//           unbound or not open, a note ID of 0 or one that names no note, an index out of
//           range, a refusal by the database's ACL (LNERR_NOT_AUTHORIZED).
//   Operations returning a value rather than a status (GetTitle, ...Exists, GetName ...) throw.
#ifndef OUTFITTER_NOTESAPI_LNCPP_H
#define OUTFITTER_NOTESAPI_LNCPP_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "notesapi/export.h"
#include "notesapi/nsfapi.h"

typedef uint32_t LNSTATUS;
typedef int32_t LNINT;
typedef bool LNBOOL;
typedef char LNCHAR;

// ---- statuses ----
constexpr LNSTATUS LNNOERROR = 0;
constexpr LNSTATUS NotFoundStatus = 0xD0000122;  // the thing searched for is absent
constexpr LNSTATUS LNERR_NOT_FOUND = NotFoundStatus;
constexpr LNSTATUS LNERR_SESSION_NOT_INITIALIZED = 0xD0000201;
constexpr LNSTATUS LNERR_WORKSTATION_FILE = 0xD0000202;  // NOTES_INI missing or unreadable
constexpr LNSTATUS LNERR_DATA_DIRECTORY = 0xD0000203;    // Directory= missing or not a folder
constexpr LNSTATUS LNERR_WORKSTATION_USER = 0xD0000204;  // UserName= missing
constexpr LNSTATUS LNERR_UNKNOWN_SERVER = 0xD0000205;
constexpr LNSTATUS LNERR_SERVER_UNAVAILABLE = 0xD0000206;
constexpr LNSTATUS LNERR_FILE_NOT_FOUND = 0xD0000207;
constexpr LNSTATUS LNERR_NOT_A_DATABASE = 0xD0000208;
constexpr LNSTATUS LNERR_DATABASE_BUSY = 0xD0000209;  // still locked after the busy timeout
constexpr LNSTATUS LNERR_PATH_OUTSIDE_ROOT = 0xD000020A;
constexpr LNSTATUS LNERR_INVALID_PATH = 0xD000020B;
constexpr LNSTATUS LNERR_DATABASE_NOT_BOUND = 0xD000020C;
constexpr LNSTATUS LNERR_DATABASE_NOT_OPEN = 0xD000020D;
constexpr LNSTATUS LNERR_NOTE_NOT_BOUND = 0xD000020E;
constexpr LNSTATUS LNERR_NOTE_NOT_OPEN = 0xD000020F;
constexpr LNSTATUS LNERR_INVALID_NOTEID = 0xD0000210;  // note ID 0 or not a note ID at all
constexpr LNSTATUS LNERR_NOTE_DELETED = 0xD0000211;    // a note ID that names no note
constexpr LNSTATUS LNERR_NOTE_DAMAGED = 0xD0000212;
constexpr LNSTATUS LNERR_WRONG_NOTE_CLASS = 0xD0000213;
constexpr LNSTATUS LNERR_ITEM_WRONG_TYPE = 0xD0000214;
constexpr LNSTATUS LNERR_RICHTEXT_DAMAGED = 0xD0000215;
constexpr LNSTATUS LNERR_EMPTY_NAME = 0xD0000216;
constexpr LNSTATUS LNERR_INVALID_ARGUMENT = 0xD0000217;
constexpr LNSTATUS LNERR_INDEX_OUT_OF_RANGE = 0xD0000218;
constexpr LNSTATUS LNERR_TEXT_TRUNCATED = 0xD0000219;
constexpr LNSTATUS LNERR_FILE_EXISTS = 0xD000021A;
constexpr LNSTATUS LNERR_STORAGE = 0xD000021B;  // the file could not be read or written
constexpr LNSTATUS LNERR_NOT_AUTHORIZED =
    0xD000021C;  // "You are not authorized to perform that operation"
constexpr LNSTATUS LNERR_LS_COMPILE = 0xD000021D;
// Damage the store found in its own records, and writes it refuses because they could not be
// read back or would break its rules.
constexpr LNSTATUS LNERR_NAME_INDEX_DAMAGED = 0xD0000230;  // a name leads to another note
constexpr LNSTATUS LNERR_NO_NOTE_ID_LEFT = 0xD0000231;
constexpr LNSTATUS LNERR_TEXT_WITH_NUL = 0xD0000232;
constexpr LNSTATUS LNERR_INVALID_DESIGN_NAME = 0xD0000233;  // a tab or a line break in $TITLE
constexpr LNSTATUS LNERR_DATABASE_SCRIPT_EXISTS = 0xD0000234;
constexpr LNSTATUS LNERR_UNIT_SPOILED = 0xD0000235;  // a write of a whole unit failed

// ---- access levels (LNDatabase::GetAccessLevel) ----
constexpr LNINT LNACCESSLEVEL_NO_ACCESS = 0;
constexpr LNINT LNACCESSLEVEL_DEPOSITOR = 1;
constexpr LNINT LNACCESSLEVEL_READER = 2;
constexpr LNINT LNACCESSLEVEL_AUTHOR = 3;
constexpr LNINT LNACCESSLEVEL_EDITOR = 4;
constexpr LNINT LNACCESSLEVEL_DESIGNER = 5;
constexpr LNINT LNACCESSLEVEL_MANAGER = 6;

// ---- options of LNNotesSession::GetDatabases (7 = everything, sub-folders included) ----
constexpr LNINT LNDBLIST_DATABASES = 1;       // every database file except templates
constexpr LNINT LNDBLIST_TEMPLATES = 2;       // files with the extension .ntf
constexpr LNINT LNDBLIST_SUBDIRECTORIES = 4;  // descend into sub-folders

// ---- rich-text element types (cursor moves, GetFormFields selectors, GetType) ----
constexpr LNINT LNRTTYPE_ELEMENT = 33;     // any element of a body
constexpr LNINT LNRTTYPE_PARAGRAPH = 34;   // a paragraph of text
constexpr LNINT LNRTTYPE_SUBFORM = 35;     // a subform reference
constexpr LNINT LNRTTYPE_FORM_FIELD = 43;  // any field; the codes 44..53 name one field type
constexpr LNINT LNFIELDTYPE_TEXT = 44;
constexpr LNINT LNFIELDTYPE_TIME = 45;
constexpr LNINT LNFIELDTYPE_NUMBER = 46;
constexpr LNINT LNFIELDTYPE_KEYWORDS = 47;
constexpr LNINT LNFIELDTYPE_RICH_TEXT = 48;
constexpr LNINT LNFIELDTYPE_FORMULA = 49;
constexpr LNINT LNFIELDTYPE_PASSWORD = 50;
constexpr LNINT LNFIELDTYPE_NAMES = 51;
constexpr LNINT LNFIELDTYPE_AUTHORS = 52;
constexpr LNINT LNFIELDTYPE_READERS = 53;

// ---- item types (LNItem::GetType) ----
constexpr LNINT LNITEMTYPE_RICHTEXT = 0x0001;
constexpr LNINT LNITEMTYPE_NUMBERS = 0x0300;
constexpr LNINT LNITEMTYPE_NUMBER_LIST = 0x0301;
constexpr LNINT LNITEMTYPE_TIME = 0x0400;
constexpr LNINT LNITEMTYPE_TEXT = 0x0500;
constexpr LNINT LNITEMTYPE_TEXT_LIST = 0x0501;

// ---- note save flags (both accepted; every save is one transaction) ----
constexpr LNINT LNNOTESAVEFLAGS_FORCE = 0x0101;

// ---- LNStringCompare flags ----
constexpr LNINT LNCOMPARE_IGNORE_CASE = 1;

namespace lnimpl {
struct SessionState;
struct DatabaseBinding;
struct NoteState;
struct ItemRef;
struct UnitOfWorkState;
struct DesignAccess;
}  // namespace lnimpl

class LNDatabase;
class LNNote;
class LNForm;
class LNSubform;
class LNAgent;
class LNScriptLibrary;
class LNText;
class LNRTCursor;
class LNRTSubform;

// ---- texts ----

class NOTES_EXPORT LNString {
public:
    LNString();
    LNString(const char *text);  // NUL-terminated; null = empty
    LNString(const char *text, std::size_t byteCount);
    LNString(const std::string &text);

    const char *GetBuf() const;  // UTF-8, NUL-terminated, valid while the string lives
    LNINT GetLength() const;     // characters
    LNINT GetByteLength() const;
    LNBOOL IsNull() const;  // empty

    // 0 and the character position of the first match at or after startPosition, or
    // NotFoundStatus. A negative start position is LNERR_INVALID_ARGUMENT.
    LNSTATUS Find(const LNString &text, LNINT startPosition, LNINT *foundPosition) const;
    // Inserts text before the character at position (position == length appends); a
    // position outside 0..length throws LNERR_INVALID_ARGUMENT.
    LNSTATUS Insert(LNINT position, const LNString &text);
    LNSTATUS Append(const LNString &text);
    LNSTATUS Assign(const LNString &text);

    const std::string &Utf8() const { return utf8_; }

private:
    std::string utf8_;
};

// 0 when equal; negative or positive as a sorts before or after b. flags: 0 or
// LNCOMPARE_IGNORE_CASE.
NOTES_EXPORT LNINT LNStringCompare(const LNString &a, const LNString &b, LNINT flags = 0);

// Character set 0: UTF-16. bufferSize counts char16_t units including the terminator; the
// result is always NUL-terminated and never longer. A text that did not fit is cut at a
// character boundary and the status is LNERR_TEXT_TRUNCATED.
NOTES_EXPORT LNSTATUS LNStringTranslate(const LNString &text, LNINT characterSet, LNINT bufferSize,
                                        char16_t *buffer);

// The status's text, NUL-terminated, cut to bufferSize - 1 bytes (ASCII texts). Returns the
// number of bytes written without the terminator. options: 0.
NOTES_EXPORT LNINT LNGetErrorMessageText(LNSTATUS status, char *buffer, LNINT bufferSize,
                                         LNINT options = 0);

// ---- arrays ----

template <class T>
class LNArray {
public:
    LNINT GetCount() const { return static_cast<LNINT>(elements_.size()); }
    // Index out of range throws LNERR_INDEX_OUT_OF_RANGE.
    const T &operator[](LNINT index) const
    {
        if (index < 0 || index >= GetCount()) throw LNSTATUS{LNERR_INDEX_OUT_OF_RANGE};
        return elements_[static_cast<std::size_t>(index)];
    }
    void Append(const T &element) { elements_.push_back(element); }
    void DeleteAll() { elements_.clear(); }

private:
    std::vector<T> elements_;
};

// ---- items ----

class NOTES_EXPORT LNItem {
public:
    LNItem();
    LNItem(const LNItem &other);
    LNItem &operator=(const LNItem &other);
    virtual ~LNItem();

    LNString GetName() const;  // empty for an item that belongs to no note
    LNINT GetType() const;     // LNITEMTYPE_...

protected:
    friend class LNNote;
    friend class LNRTCursor;
    virtual LNBOOL AcceptsType(LNINT type) const;
    std::shared_ptr<lnimpl::ItemRef> ref_;
};

// Text or text-list item. Obtained through LNNote::GetItem it is bound to that note's item
// and SetValue changes the note (which must be open; stored on Save). Built on its own it is
// a free-standing list of values.
class NOTES_EXPORT LNText : public LNItem {
public:
    LNText();
    explicit LNText(const LNString &value);

    LNINT GetCount() const;
    LNString operator[](LNINT index) const;                             // throws when out of range
    LNString GetText(const LNString &separator = LNString(";")) const;  // values joined
    // Replaces every value by this one (flags 0), or appends it (flags 1).
    LNSTATUS SetValue(const LNString &value, LNINT flags = 0);
    // Replaces every value by the values of another LNText.
    LNSTATUS SetValue(const LNText &values);

protected:
    LNBOOL AcceptsType(LNINT type) const override;
};

class NOTES_EXPORT LNRTObject {
public:
    LNRTObject();
    LNRTObject(LNINT type, const LNString &name);
    virtual ~LNRTObject();
    LNINT GetType() const;     // field type code 44..53, LNRTTYPE_SUBFORM or LNRTTYPE_PARAGRAPH
    LNString GetName() const;  // field or subform name; the paragraph's text

private:
    LNINT type_;
    LNString name_;
};

// The destructors are defined in the library (their key function), so the type information
// lives there and not in every module that uses the class.
class NOTES_EXPORT LNFormField : public LNRTObject {
public:
    using LNRTObject::LNRTObject;
    ~LNFormField() override;
};

class NOTES_EXPORT LNRTSubform : public LNRTObject {
public:
    using LNRTObject::LNRTObject;
    ~LNRTSubform() override;
};

using LNFormFieldArray = LNArray<LNFormField>;

// A position inside a rich-text item: 0 is before the first element, GetCount() after the
// last.
class NOTES_EXPORT LNRTCursor {
public:
    LNRTCursor();
    // Moves to the last element of that type (LNRTTYPE_ELEMENT: any); NotFoundStatus and no
    // move when there is none. object, when given, receives the element.
    LNSTATUS GotoLast(LNINT type, LNRTObject *object = nullptr);
    LNSTATUS GotoFirst(LNINT type, LNRTObject *object = nullptr);
    LNRTCursor operator++(int);  // steps past one element (never past the end)
    LNRTCursor &operator++();
    LNINT GetPosition() const;

private:
    friend class LNRichText;
    std::shared_ptr<lnimpl::ItemRef> ref_;
    LNINT position_ = 0;
};

// A form's body: an ordered list of paragraphs, fields and subform references.
class NOTES_EXPORT LNRichText : public LNItem {
public:
    LNRichText();

    LNINT GetCount() const;                    // elements
    LNRTObject GetElement(LNINT index) const;  // throws when out of range
    // 0 and the reference, or NotFoundStatus. Names compare ignoring case.
    LNSTATUS GetRTSubform(const LNString &name, LNRTSubform *subform) const;
    LNSTATUS GetCursor(LNRTCursor *cursor) const;  // at position 0
    // Inserts a reference to the subform before the cursor's element (at its position);
    // the note must be open; stored when the note is saved. Throws on failure.
    LNSTATUS InsertSubform(const LNSubform &subform, LNRTCursor *cursor,
                           LNRTSubform *newSubform = nullptr);
    // Bodies are built with the administration API (notes/admin.h).

protected:
    LNBOOL AcceptsType(LNINT type) const override;
};

// ---- notes and design elements ----

// A handle on one note of one database. Copies share the note. Objects filled by the
// database (GetNote, Get<Kind>) are bound but not open: name, alias, note ID and class are
// readable at once; items need Open.
class NOTES_EXPORT LNNote {
public:
    LNNote();
    LNNote(const LNNote &other);
    LNNote &operator=(const LNNote &other);
    virtual ~LNNote();

    // Loads the items. Returns LNERR_NOTE_DAMAGED / LNERR_RICHTEXT_DAMAGED for a note that
    // cannot be decoded; throws when unbound. flags: 0.
    LNSTATUS Open(LNINT flags = 0);
    LNBOOL IsOpen() const;
    LNSTATUS Close();  // drops unsaved changes; harmless when not open
    // Stores the note in one transaction (a new note gets its note ID here). Needs Designer
    // access for design notes, Editor for documents. flags: 0 or LNNOTESAVEFLAGS_FORCE.
    LNSTATUS Save(LNINT flags = 0);

    NOTEID GetNoteID() const;  // 0 until a new note is saved
    WORD GetNoteClass() const;
    LNString GetName() const;   // first part of $TITLE
    LNString GetAlias() const;  // the aliases of $TITLE joined by "|"
    // item may be an LNItem, LNText or LNRichText; a different item type gives
    // LNERR_ITEM_WRONG_TYPE, an absent item NotFoundStatus. The note must be open.
    LNSTATUS GetItem(const LNString &name, LNItem *item) const;
    LNBOOL HasItem(const LNString &name) const;
    LNDatabase GetDatabase() const;                   // the database that holds the note
    NOTEHANDLE GetNoteHandle(LNINT flags = 1) const;  // valid while the note is open

protected:
    friend class LNDatabase;
    friend struct lnimpl::DesignAccess;
    // The class and design kind a handle of this type accepts (LNNote: any).
    virtual LNBOOL AcceptsNote(WORD noteClass, const std::string &flags) const;
    std::shared_ptr<lnimpl::NoteState> state_;
};

class NOTES_EXPORT LNForm : public LNNote {
public:
    // selector LNRTTYPE_FORM_FIELD: every field of the body in order; 44..53: the fields of
    // that type. The form must be open.
    LNSTATUS GetFormFields(LNINT selector, LNFormFieldArray *fields) const;

protected:
    LNBOOL AcceptsNote(WORD noteClass, const std::string &flags) const override;
};

class NOTES_EXPORT LNSubform : public LNNote {
protected:
    LNBOOL AcceptsNote(WORD noteClass, const std::string &flags) const override;
};

class NOTES_EXPORT LNAgent : public LNNote {
protected:
    LNBOOL AcceptsNote(WORD noteClass, const std::string &flags) const override;
};

class NOTES_EXPORT LNScriptLibrary : public LNNote {
protected:
    LNBOOL AcceptsNote(WORD noteClass, const std::string &flags) const override;
};

using LNNoteArray = LNArray<LNNote>;
using LNFormArray = LNArray<LNForm>;

// ---- databases ----

// A database object is bound to one database file by LNNotesSession::GetDatabase (or
// GetDatabases); copies share the binding. Paths: on a server, relative to its data root
// (never outside it); locally, relative to the data directory or absolute. Either
// separator is accepted; GetFilepath shows backslashes.
class NOTES_EXPORT LNDatabase {
public:
    LNDatabase();
    LNDatabase(const LNDatabase &other);
    LNDatabase &operator=(const LNDatabase &other);
    ~LNDatabase();

    LNSTATUS Open(LNINT options = 0);  // needs Reader access; opening an open one is harmless
    LNBOOL IsOpen() const;
    LNSTATUS Close();  // harmless when not open

    LNString GetTitle() const;     // readable on a bound database
    LNString GetFilepath() const;  // as named, folders separated by backslashes
    // This suite's extension: the file name alone, the last component of GetFilepath
    // ("orders.nsf" for "apps\\orders.nsf"). Readable on a bound database.
    NOTES_EXPORT LNString GetFilename() const;
    LNString GetServer() const;     // canonical name; empty for local
    LNString GetReplicaID() const;  // 16 hex digits; needs the database open
    LNINT GetAccessLevel() const;   // LNACCESSLEVEL_...; needs the database open
    DBHANDLE GetDatabaseHandle(LNINT flags = 1) const;  // valid while open

    // Forms only (never subforms), ordered by note ID. 0 with an empty array when none.
    LNSTATUS GetForms(LNFormArray *forms) const;

    // Look-ups by name or any alias, ignoring case. Get<Kind> returns NotFoundStatus when
    // absent; the database must be open (else they throw).
    LNSTATUS GetFormXYZ(const LNString &nameOrAlias, LNForm *form) const;
    LNBOOL FormExists(const LNString &nameOrAlias) const;
    LNSTATUS GetSubform(const LNString &name, LNSubform *subform) const;
    LNBOOL SubformExists(const LNString &name) const;
    LNSTATUS GetAgent(const LNString &name, LNAgent *agent) const;
    LNBOOL AgentExists(const LNString &name) const;
    // libraryType 0: LotusScript (the only kind this workstation knows).
    LNSTATUS GetScriptLibrary(const LNString &name, LNScriptLibrary *library,
                              LNINT libraryType = 0) const;
    LNBOOL ScriptLibraryExists(const LNString &name, LNINT libraryType = 0) const;

    // Copies of an element of another open database, with all its items (an open source
    // note is copied as it stands in memory). Forms, subforms, libraries and notes are
    // stored at once; a new agent is stored by newAgent->Save() (at once when newAgent is
    // null). Need Designer access (documents: Editor). Throw on failure.
    LNSTATUS CreateForm(const LNForm &source, LNForm *newForm = nullptr);
    LNSTATUS CreateSubform(const LNSubform &source, LNSubform *newSubform = nullptr);
    LNSTATUS CreateAgent(const LNAgent &source, LNAgent *newAgent);
    LNSTATUS CreateScriptLibrary(const LNScriptLibrary &source,
                                 LNScriptLibrary *newLibrary = nullptr);
    LNSTATUS CreateNote(const LNNote &source, LNNote *newNote = nullptr);

    // Delete by name or alias; throw NotFoundStatus when absent.
    LNSTATUS DeleteFormXYZ(const LNString &nameOrAlias);
    LNSTATUS DeleteSubform(const LNString &name);
    LNSTATUS DeleteAgent(const LNString &name);
    LNSTATUS DeleteScriptLibrary(const LNString &name, LNINT libraryType = 0);

    // Binds note to the note with that ID (not opened). ID 0 throws LNERR_INVALID_NOTEID,
    // an ID that names no note LNERR_NOTE_DELETED, a note of another kind than the handle
    // accepts (an agent into an LNForm) LNERR_WRONG_NOTE_CLASS.
    LNSTATUS GetNote(NOTEID noteId, LNNote *note) const;

private:
    friend class LNNotesSession;
    friend class LNNote;
    friend class LNUnitOfWork;
    std::shared_ptr<lnimpl::DatabaseBinding> binding_;
};

using LNDatabaseArray = LNArray<LNDatabase>;

// This suite's extension: one unit of work on an open database. Every delete, create and
// save made through that database (and through notes of it) while the unit lives joins it;
// Commit makes them durable together, destruction without Commit rolls all of them back
// (an element deleted inside comes back). Units nest. Backed by an SQLite savepoint.
// Notes saved inside a unit that is rolled back keep their in-memory values.
class NOTES_EXPORT LNUnitOfWork {
public:
    explicit LNUnitOfWork(LNDatabase &database);  // throws when the database is not open
    ~LNUnitOfWork();
    LNUnitOfWork(const LNUnitOfWork &) = delete;
    LNUnitOfWork &operator=(const LNUnitOfWork &) = delete;
    void Commit();

private:
    std::unique_ptr<lnimpl::UnitOfWorkState> state_;
};

// ---- sessions ----

// Several sessions may live in one process; each is initialised and terminated on its own.
class NOTES_EXPORT LNNotesSession {
public:
    LNNotesSession();
    ~LNNotesSession();
    LNNotesSession(const LNNotesSession &) = delete;
    LNNotesSession &operator=(const LNNotesSession &) = delete;

    // Reads the workstation file: iniFile when given, else the file named by NOTES_INI,
    // else the per-user default (notes::admin::WorkstationFilePath). apiLevel (210), argc and argv are accepted and not used.
    // Returns LNERR_WORKSTATION_FILE, LNERR_DATA_DIRECTORY or LNERR_WORKSTATION_USER.
    LNSTATUS Initialize(LNINT apiLevel = 210, int argc = 0, char **argv = nullptr,
                        const char *iniFile = nullptr);
    LNBOOL IsInitialized() const;
    LNSTATUS Term(LNINT flags = 0);  // harmless when not initialised

    LNString GetUserName() const;                  // canonical
    LNSTATUS GetServerNames(LNText *names) const;  // canonical, in the file's order
    LNString AbbreviateName(const LNString &name) const;
    // The server is known (canonical or abbreviated name, any case) and its data root can
    // be read now. The empty name is the local data directory.
    LNBOOL IsServerAvailable(const LNString &server) const;
    // Every database (options bit 1) and template (bit 2) of the server, or of the local
    // data directory for the empty name, in directory (relative to the root; "" = root),
    // sub-folders included with bit 4. Elements are bound, not open; titles are readable.
    LNSTATUS GetDatabases(LNDatabaseArray *databases, const LNString &server,
                          const LNString &directory, LNINT options) const;
    // Binds db to the database; it is not opened. The file must exist and be a database.
    LNSTATUS GetDatabase(const LNString &path, LNDatabase *db,
                         const LNString &server = LNString()) const;

private:
    std::unique_ptr<lnimpl::SessionState> state_;
};

#endif
