// The administration API of the Notes client stand-in: this suite's own, beside the LN
// classes and built on the same internals. nsfadmin and the Domino objects work through it;
// nothing else touches the database files.
//
// Errors: every function throws the LNSTATUS value (as the LN classes do); its text comes
// from LNGetErrorMessageText. The current user's access level is enforced here as there:
// opening needs Reader, document writes Editor, design writes Designer, title and ACL
// changes Manager.
//
// Workstation file (one Key=Value a line, keys in any case; lines starting with '[', ';'
// or '#' are ignored; relative folders are taken from the file's own folder):
//   Directory=/opt/notes/data
//   UserName=CN=Ana Admin/O=Acme
//   Server=CN=Mail01/OU=Sales/O=Acme;/srv/notes/mail01
//   UnlistedServer=CN=Hub/O=Acme;/srv/notes/hub
// A line is split at its first '='; a server value at its first ';' (canonical names hold
// no ';'), into the canonical name and the data root. Servers keep the file's order. A
// Server is in the server list (LNNotesSession::GetServerNames); an UnlistedServer is not,
// yet it is reached by name like any other: the user must type its name to use it.
#ifndef OUTFITTER_NOTES_ADMIN_H
#define OUTFITTER_NOTES_ADMIN_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notesapi/export.h"
#include "notesapi/lncpp.h"

namespace lnimpl {
class Connection;
}  // namespace lnimpl

namespace notes::admin {

// ---- workstation ----

struct ServerEntry {
    std::string canonicalName;
    std::filesystem::path dataRoot;
    bool listed = true;  // false: an UnlistedServer, reachable by name only
    bool operator==(const ServerEntry &) const = default;
};

struct Workstation {
    std::filesystem::path iniFile;
    std::filesystem::path dataDirectory;
    std::string userName;              // canonical
    std::vector<ServerEntry> servers;  // in the file's order
};

// The per-user workstation folder: $XDG_DATA_HOME/outfitter/workstation, or
// ~/.local/share/outfitter/workstation when XDG_DATA_HOME is unset, empty or relative.
NOTES_EXPORT std::filesystem::path DefaultWorkstationFolder();

// The workstation file used when none is given: the file named by NOTES_INI, else notes.ini
// in DefaultWorkstationFolder().
NOTES_EXPORT std::filesystem::path WorkstationFilePath();

// Reads iniFile, else WorkstationFilePath().
NOTES_EXPORT Workstation LoadWorkstation(const std::string &iniFile = std::string());

// Writes workstation.iniFile (replacing it) in the syntax above, folders as given: a relative
// one stays relative to the file's folder. The folders themselves are not created. Throws
// LNERR_WORKSTATION_FILE when the file cannot be written, LNERR_INVALID_ARGUMENT for a
// value that would not read back (a line break anywhere, a ';' in a server name, an empty
// data directory, user or server name).
NOTES_EXPORT void WriteWorkstation(const Workstation &workstation);

// "CN=Mail01/OU=Sales/O=Acme" -> "Mail01/Sales/Acme"; other names unchanged.
NOTES_EXPORT std::string AbbreviateName(const std::string &name);

// The file of a database: server "" is local (path relative to the data directory or
// absolute), else a known server named canonically or abbreviated, any case, whose data
// root the path may never leave ("..", absolute paths, symlinks out of it are refused with
// LNERR_PATH_OUTSIDE_ROOT). Either separator is accepted.
NOTES_EXPORT std::filesystem::path ResolveDatabasePath(const Workstation &workstation,
                                                       const std::string &server,
                                                       const std::string &path);

// A database file under a folder, as ListDatabases finds it.
struct ListedDatabase {
    std::string path;  // relative to the folder listed, folders separated by '/'
    std::filesystem::path file;
    std::string title;
};

// Every database under `folder` ("" the data directory or the server's data root; named as
// ResolveDatabasePath takes it), recursively, by the rule of LNNotesSession::GetDatabases:
// files that are no database left out, each folder listed once however many links lead to
// it, sorted by path; templates (.ntf) only with includeTemplates. On a server, links that
// lead out of its data root are left out. Throws as ResolveDatabasePath, and
// LNERR_FILE_NOT_FOUND for a folder that is not there or cannot be read.
NOTES_EXPORT std::vector<ListedDatabase> ListDatabases(const Workstation &workstation,
                                                       const std::string &server,
                                                       const std::string &folder,
                                                       bool includeTemplates);

// ---- items ----

enum class ItemType : uint16_t {
    RichText = 0x0001,
    Number = 0x0300,
    NumberList = 0x0301,
    Time = 0x0400,
    Text = 0x0500,
    TextList = 0x0501,
};

constexpr uint16_t ItemFlagSummary = 0x0004;
constexpr uint16_t ItemFlagAuthors = 0x0020;
constexpr uint16_t ItemFlagNames = 0x0040;
constexpr uint16_t ItemFlagProtected = 0x0200;
constexpr uint16_t ItemFlagReaders = 0x0400;

struct RichTextElement {
    enum class Kind : uint8_t {
        Paragraph = 1,
        Field = 2,
        Subform = 3
    };
    Kind kind = Kind::Paragraph;
    std::string text;   // the paragraph's text, the field's or the subform's name
    int fieldType = 0;  // fields: 44 text ... 53 readers

    NOTES_EXPORT static RichTextElement Paragraph(std::string text);
    NOTES_EXPORT static RichTextElement Field(std::string name, int fieldType);
    NOTES_EXPORT static RichTextElement Subform(std::string name);
    bool operator==(const RichTextElement &) const = default;
};

// A field type's name as DXL and design sources spell it ("text", "datetime", "keyword" ...);
// nullptr for a code that is no field type.
NOTES_EXPORT const char *FieldTypeName(int fieldType);
// The field type a name spells; nothing for a word that names none.
NOTES_EXPORT std::optional<int> FieldTypeNamed(const std::string &name);
// Every field type's name, by code.
NOTES_EXPORT std::vector<std::string> FieldTypeNames();

// One item. Which value list is used follows the type: texts (Text, TextList), numbers
// (Number, NumberList), times (Time; milliseconds since 1970-01-01 UTC), richText.
struct Item {
    std::string name;
    ItemType type = ItemType::Text;
    uint16_t flags = 0;
    std::vector<std::string> texts;
    std::vector<double> numbers;
    std::vector<int64_t> times;
    std::vector<RichTextElement> richText;

    NOTES_EXPORT static Item Text(std::string name, std::string value, uint16_t flags = 0);
    NOTES_EXPORT static Item TextList(std::string name, std::vector<std::string> values,
                                      uint16_t flags = 0);
    NOTES_EXPORT static Item Number(std::string name, double value, uint16_t flags = 0);
    NOTES_EXPORT static Item NumberList(std::string name, std::vector<double> values,
                                        uint16_t flags = 0);
    NOTES_EXPORT static Item Time(std::string name, int64_t millisecondsUtc, uint16_t flags = 0);
    NOTES_EXPORT static Item RichText(std::string name, std::vector<RichTextElement> elements,
                                      uint16_t flags = 0);
    bool operator==(const Item &) const = default;
};

// ---- design flags ($Flags letters) ----
constexpr char DesignFlagSubform = 'U';         // class form: a subform
constexpr char DesignFlagScriptLibrary = 's';   // class filter: a script library
constexpr char DesignFlagDatabaseScript = 't';  // class filter: the database script
// Other filter notes are agents, unless a flag below makes them something else.
// Letters that make a note of class form something other than a form or subform (a page
// 'W', a frameset '#', shared actions 'y', an image 'i', a file 'g', a style sheet '=', a
// navigator 'G', XPages and the like), and a note of class filter something other than an
// agent or a LotusScript library (an outline 'm', a JavaScript library 'h', a Java or
// server JavaScript library 'j' '.', a servlet 'z', a search bar 'Q' ...). Notes of those
// kinds are NoteKind::Other: no look-up of forms, subforms or agents ever finds one.
inline constexpr const char *DesignFlagsNotFormOrSubform = "FQMGXWy#i:|@K;g~%z^={";
inline constexpr const char *DesignFlagsNotAgent = "QXmzh.{";
inline constexpr const char *DesignFlagsNotLotusScriptLibrary = "jh.";

// ---- notes ----

// What a note is, told from its class and $Flags as every look-up of the store tells it.
enum class NoteKind {
    Document,
    Form,
    Subform,
    Agent,
    ScriptLibrary,
    DatabaseScript,
    Other
};
NOTES_EXPORT NoteKind KindOf(uint16_t noteClass, const std::string &flags);
// The class and $Flags a new design note of that kind is stored with (Document: class
// document, no flags). Other is not a kind one can make: LNERR_INVALID_ARGUMENT.
NOTES_EXPORT uint16_t NoteClassOf(NoteKind kind);
NOTES_EXPORT std::string DesignFlagsOf(NoteKind kind);

// $TITLE "Name|alias|alias", decoded: every part trimmed of blanks, empty aliases dropped.
struct DesignTitle {
    std::string name;
    std::vector<std::string> aliases;
    bool operator==(const DesignTitle &) const = default;
};
NOTES_EXPORT DesignTitle DecodeTitle(const std::string &title);
NOTES_EXPORT std::string EncodeTitle(const DesignTitle &title);

struct NoteSummary {
    NOTEID id = 0;
    std::string unid;  // 32 hex digits
    uint16_t noteClass = 0;
    std::string flags;      // $Flags
    std::string title;      // $TITLE: "Name|alias|alias"
    uint32_t sequence = 0;  // number of saves
    int64_t modified = 0;   // milliseconds since 1970-01-01 UTC
};

class NOTES_EXPORT Note {
public:
    NOTEID Id() const;  // 0 until first saved
    NoteSummary Summary() const;
    const std::vector<Item> &Items() const;
    const Item *FindItem(const std::string &name) const;  // ignoring case; null if absent
    void SetItem(Item item);  // replaces the item of that name, or adds it
    bool RemoveItem(const std::string &name);
    // The UNID a new note is saved with (32 hex digits, any case; stored in capitals), as an
    // importer keeps the identity a note had elsewhere. LNERR_INVALID_ARGUMENT for another
    // text or a note saved before; Save throws LNERR_INVALID_ARGUMENT when another note of the
    // database bears that UNID.
    NOTES_EXPORT void SetUnid(const std::string &unid);
    void Save();  // one transaction

private:
    friend class Database;
    explicit Note(std::shared_ptr<lnimpl::NoteState> state);
    std::shared_ptr<lnimpl::NoteState> state_;
};

struct AclEntry {
    std::string name;  // canonical or abbreviated user name, or "-Default-"
    int level = 0;     // LNACCESSLEVEL_...
    bool operator==(const AclEntry &) const = default;
};

struct CreateOptions {
    std::string title;
    std::string replicaId;      // 16 hex digits; empty: a new random one
    std::vector<AclEntry> acl;  // the creating user is made Manager in any case
};

class NOTES_EXPORT Database {
public:
    // A new database file (LNERR_FILE_EXISTS when the file exists).
    static Database Create(const std::filesystem::path &file, const CreateOptions &options,
                           const std::string &userName);
    static Database Open(const std::filesystem::path &file, const std::string &userName);
    // The database at `path` on `server` ("" local), as the workstation's user, opened as
    // LNNotesSession::GetDatabase and LNDatabase::Open open it: a server's file must lie
    // under its data root (ResolveDatabasePath), and the file actually opened is checked
    // again, so a link swapped in meanwhile is refused too (LNERR_PATH_OUTSIDE_ROOT).
    static Database Open(const Workstation &workstation, const std::string &server,
                         const std::string &path);

    std::filesystem::path File() const;
    NOTES_EXPORT std::string FileName() const;  // the file's last path component
    std::string Title() const;
    void SetTitle(const std::string &title);
    std::string ReplicaId() const;
    int AccessLevel() const;  // the current user's

    std::vector<AclEntry> Acl() const;
    void SetAclEntry(const AclEntry &entry);
    bool RemoveAclEntry(const std::string &name);

    // Ordered by note ID; classMask selects classes (NOTE_CLASS_ALL: every note).
    std::vector<NoteSummary> Notes(uint16_t classMask = NOTE_CLASS_ALL) const;
    Note OpenNote(NOTEID id) const;
    // The note of that UNID (any case), if the database holds one.
    NOTES_EXPORT std::optional<NoteSummary> FindNoteByUnid(const std::string &unid) const;
    Note NewNote(uint16_t noteClass, const std::string &flags = std::string());  // unsaved
    // An unsaved design note of that kind: its class and $Flags set (NoteClassOf,
    // DesignFlagsOf).
    NOTES_EXPORT Note NewDesignNote(NoteKind kind);
    void DeleteNote(NOTEID id);

    // Look-ups by name, with the rule of LNDatabase::GetFormXYZ and the other Get<Kind>:
    // the name or any alias equals nameOrAlias once both are trimmed and case-folded
    // ("črka" finds "Črka"); a blank name names nothing. Read from the name index, not by
    // opening notes. Design notes of every kind (never documents), by note ID:
    NOTES_EXPORT std::vector<NoteSummary> DesignNotesNamed(const std::string &nameOrAlias) const;
    // The note LNDatabase::Get<Kind> finds: the first of that kind (by note ID). Kinds
    // Document and Other name no design note: LNERR_INVALID_ARGUMENT.
    NOTES_EXPORT std::optional<NoteSummary> FindDesignNote(NoteKind kind,
                                                           const std::string &nameOrAlias) const;
    // The database script's note, whatever its title.
    NOTES_EXPORT std::optional<NoteSummary> DatabaseScriptNote() const;
    // Look-ups by name check each hit of the name index against the note's title and throw
    // LNERR_NAME_INDEX_DAMAGED for a hit that does not bear the name. This builds the index
    // anew from the titles of the notes, in one transaction (Designer).
    NOTES_EXPORT void RebuildNameIndex();

    // The database script's LotusScript ($DbScript of the filter note "Database Script").
    std::optional<std::string> DatabaseScript() const;
    // Creates the note when missing, with `unid` when one is given (Note::SetUnid).
    void SetDatabaseScript(const std::string &text, const std::string &unid = std::string());
    bool RemoveDatabaseScript();

    // The profile document of that name and user key: the same note on every fetch from
    // this object; a new unsaved one when the database has none yet.
    Note ProfileDocument(const std::string &name, const std::string &userKey = std::string());

    // One unit of work: everything written through this database while it lives is kept
    // only if Commit is called. Units nest.
    // One consistent read: while it lives, every read through this database (and through the
    // opens that share its connection) sees the file as it was at the first one, and the file's
    // lock is taken once for them all instead of at every read. Writers of other connections
    // wait until it ends (up to their busy timeout). A write inside it takes the write lock
    // then, and is durable only once the read ends.
    class NOTES_EXPORT Snapshot {
    public:
        explicit Snapshot(const Database &database);
        ~Snapshot();
        Snapshot(const Snapshot &) = delete;
        Snapshot &operator=(const Snapshot &) = delete;

    private:
        std::shared_ptr<lnimpl::Connection> connection_;
    };

    class NOTES_EXPORT Transaction {
    public:
        // What a failed write inside the unit undoes. EachWrite: that write alone; the unit
        // goes on. WholeUnit: the unit; its writes need no undo point of their own, which
        // makes bulk writes much faster, and after a failure the unit refuses further writes
        // and its Commit (LNERR_UNIT_SPOILED): it can only be rolled back.
        enum class Undo {
            EachWrite,
            WholeUnit
        };
        explicit Transaction(Database &database, Undo undo = Undo::EachWrite);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void Commit();

    private:
        std::unique_ptr<lnimpl::UnitOfWorkState> state_;
    };

private:
    friend class SharedConnection;
    struct Impl;
    explicit Database(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

// One connection for a program that works on a database in several steps, through several
// layers (its own reads and writes, an engine it loads): while this lives, every open of the
// database's file in this process, by Database::Open or LNDatabase::Open, as the same user and
// with the same data root, is handed the database's connection instead of a new one, as long
// as the name opened still leads to that file (checked as an open checks it: under the data
// root, for a server's file). No open and no statement is prepared twice, and a unit of work
// begun on the database encloses what the other openers write meanwhile.
class NOTES_EXPORT SharedConnection {
public:
    explicit SharedConnection(const Database &database);
    ~SharedConnection();
    SharedConnection(const SharedConnection &) = delete;
    SharedConnection &operator=(const SharedConnection &) = delete;
};

}  // namespace notes::admin

#endif
