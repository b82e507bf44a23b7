// One open database file: an SQLite connection with the current user's access level, the
// database's information, ACL, notes and items. Shared by the LN classes and the
// administration API, so both go through the same checks and the same transactions.
#ifndef OUTFITTER_NOTES_CONNECTION_H
#define OUTFITTER_NOTES_CONNECTION_H

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "file_confinement.h"
#include "notes/admin.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lnimpl {

namespace fs = std::filesystem;

[[noreturn]] void Throw(LNSTATUS status);
// Upper-case hex digits from a per-thread random engine: replica IDs and UNIDs.
std::string RandomHex(std::size_t digits);
// Throws LNERR_TEXT_WITH_NUL for a text with a NUL: the store could not read it back.
void RequireReadableText(std::string_view text);

// The file carries the SQLite header and this suite's application id. Cheap: reads 100 bytes.
bool LooksLikeDatabase(const fs::path &file);
// Reads the title (waiting for a writer up to the busy timeout). A write that died part way
// is rolled back first, as any connection does; Busy when that cannot be done now (another
// connection holds the file, or the file is write-protected). With a root, the file must
// lie under it (see OpenHandle): LNERR_PATH_OUTSIDE_ROOT is thrown otherwise.
enum class TitleRead {
    Database,
    NotDatabase,
    Busy
};
TitleRead ReadTitle(const fs::path &file, std::string &title, const fs::path &root = {});

int AccessLevelOf(const std::vector<notes::admin::AclEntry> &acl, const std::string &user);

class Connection {
public:
    // Throw LNERR_FILE_NOT_FOUND, LNERR_NOT_A_DATABASE, LNERR_DATABASE_BUSY (also for a write
    // that died part way and cannot be rolled back now), LNERR_NOT_AUTHORIZED (below Reader),
    // LNERR_STORAGE. A server's file is opened with its data root, which the file opened must
    // lie under at the time it is opened (LNERR_PATH_OUTSIDE_ROOT). While a SharedConnection
    // offers a connection of the file the name leads to now (for that user and root), that
    // connection is returned instead.
    static std::shared_ptr<Connection> Open(const fs::path &file, const std::string &user,
                                            const fs::path &root = {});
    static std::shared_ptr<Connection> Create(const fs::path &file,
                                              const notes::admin::CreateOptions &options,
                                              const std::string &user);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const fs::path &File() const { return file_; }
    const std::string &UserName() const { return user_; }
    // The data root the file was opened under (empty for a local file), and the file opened.
    const fs::path &Root() const { return root_; }
    const FileIdentity &Identity() const { return identity_; }
    int AccessLevel() const { return accessLevel_; }
    void Require(int level) const;  // LNERR_NOT_AUTHORIZED below level

    std::string Info(const char *key) const;
    void SetInfo(const char *key, const std::string &value);

    std::vector<notes::admin::AclEntry> Acl() const;
    void SetAclEntry(const notes::admin::AclEntry &entry);
    bool RemoveAclEntry(const std::string &name);

    std::vector<notes::admin::NoteSummary> Notes(uint16_t classMask) const;
    std::optional<notes::admin::NoteSummary> FindNote(NOTEID id) const;
    std::optional<notes::admin::NoteSummary> FindNoteByUnid(const std::string &unid) const;
    // Throws LNERR_NOTE_DAMAGED or LNERR_RICHTEXT_DAMAGED for bytes that do not decode.
    std::vector<notes::admin::Item> LoadItems(NOTEID id) const;
    // Writes the note and its items in one transaction; a new note (id 0) gets its ID here.
    // Bumps the sequence number and the modification time.
    void StoreNote(notes::admin::NoteSummary &summary,
                   const std::vector<notes::admin::Item> &items);
    bool DeleteNote(NOTEID id);
    // The profile document of that name and user key (both compared case-folded), if stored.
    std::optional<notes::admin::NoteSummary> FindProfile(const std::string &name,
                                                         const std::string &key) const;
    std::vector<NOTEID> NotesWithItem(const std::string &name) const;  // ignoring ASCII case
    // Notes of a class in classMask whose name or an alias equals name ignoring case
    // (codec::TitleMatches), by note ID. An index look-up, not a scan, once the file carries
    // the name index (see note_names.cpp).
    std::vector<notes::admin::NoteSummary> NotesNamed(std::string_view name,
                                                      uint16_t classMask) const;
    // Replaces every row of the name index by the rows of the notes' titles, in one
    // transaction: the repair of an index whose rows lead to the wrong notes.
    void RebuildNameIndex();

    // Nested transactions: the outermost is BEGIN IMMEDIATE (waits for other writers),
    // inner ones are savepoints. Inside a whole unit (wholeUnit at its Begin) inner ones have
    // no savepoint of their own: one rolled back spoils the unit, which then refuses further
    // writes and its Commit (LNERR_UNIT_SPOILED) and can only be rolled back.
    void Begin(bool wholeUnit = false);
    void Commit();
    void Rollback();
    // A read unit: the outermost takes the file's shared lock once (BEGIN DEFERRED) for every
    // read inside it, which then see one state of the file; nested, a savepoint. It ends with
    // Commit or Rollback like any unit. A write inside it takes the write lock only then.
    void BeginRead();

private:
    friend class Query;
    friend class FileSurgery;  // the fault seams (fault_injection.cpp)
    static constexpr NOTEID kFirstNoteId = 0x102;
    Connection(sqlite3 *db, fs::path file, std::string user);
    // Opens the SQLite handle of `file` (under root, when one is given) with the busy timeout
    // every connection waits with.
    static std::shared_ptr<Connection> Attach(const fs::path &file, const std::string &user,
                                              const fs::path &root = {});
    void Execute(const char *sql);
    sqlite3_stmt *Statement(const char *sql) const;
    void BeginUnit(bool wholeUnit, bool write);
    NOTEID AllocateNoteId();
    // The rules of a store, checked inside its transaction (store_rules.cpp): texts it can
    // read back, design names without tabs or line breaks, one database script. A new
    // profile document that another writer stored meanwhile takes that note's place.
    void ApplyStoreRules(notes::admin::NoteSummary &next,
                         const std::vector<notes::admin::Item> &items);

    // The tables and their versions (schema.cpp).
    void CreateSchema();  // the tables of a new file, in the caller's transaction
    int SchemaVersion() const;
    // True for the current version, false for the previous one (no name index);
    // LNERR_NOT_A_DATABASE for any other.
    bool IsCurrentSchema() const;
    // Brings a file of the previous version up to date in a transaction of its own. Without
    // waiting for writers, a file that another connection is writing gives LNERR_DATABASE_BUSY
    // at once.
    void UpgradeSchema(bool waitForWriters);

    // The name index (note_names.cpp), kept in the transaction of every store and delete.
    void CreateNameIndex();  // the table and the rows of every note already stored
    void IndexEveryNote();
    void IndexNames(NOTEID id, const std::string &title);
    void UnindexNames(NOTEID id);

    sqlite3 *db_;
    fs::path file_;
    std::string user_;
    fs::path root_;
    FileIdentity identity_;
    int accessLevel_ = 0;
    int depth_ = 0;
    int wholeUnitDepth_ = 0;  // the depth of the open whole unit; 0 when there is none
    bool wholeUnitSpoiled_ = false;
    bool nameIndex_ = false;  // the file carries the name index (the current schema)
    // Looked up by the caller's text without making a string of it: a bulk write asks for its
    // statements thousands of times.
    struct StatementTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>{}(text);
        }
    };
    mutable std::unordered_map<std::string, sqlite3_stmt *, StatementTextHash, std::equal_to<>>
        statements_;
};

// RAII write scope: commits on Commit(), rolls back otherwise.
class WriteScope {
public:
    explicit WriteScope(Connection &connection) : connection_(connection) { connection_.Begin(); }
    ~WriteScope()
    {
        if (!done_) {
            try {
                connection_.Rollback();
            } catch (...) {
            }
        }
    }
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;
    void Commit()
    {
        connection_.Commit();
        done_ = true;
    }

private:
    Connection &connection_;
    bool done_ = false;
};

}  // namespace lnimpl

#endif
