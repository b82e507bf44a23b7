// Opening and creating database files: the SQLite handle of a Connection, its checks on
// open, and the title read of the directory listing.
#include "connection.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "connection_share.h"
#include "fault_points.h"
#include "file_confinement.h"
#include "impl.h"
#include "query.h"
#include "text.h"

namespace lnimpl {
namespace {

bool IsReplicaId(const std::string &id)
{
    if (id.size() != 16) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

TitleRead ReadTitle(const fs::path &file, std::string &title, const fs::path &root)
{
    if (!LooksLikeDatabase(file)) return TitleRead::NotDatabase;
    sqlite3 *db = nullptr;
    // Read-write, so that a hot journal left by a failed write is rolled back here: a
    // read-only handle would report the sound file as unreadable until a writer came.
    int rc = OpenHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, root, &db);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, faults::BusyTimeoutMs());
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT value FROM dbinfo WHERE key='title'", -1, &stmt,
                                nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            title = p ? p : "";
        }
        sqlite3_finalize(stmt);
    }
    const bool mustRollBack = db && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
    sqlite3_close(db);
    if (rc == SQLITE_ROW) return TitleRead::Database;
    if (mustRollBack || StatusOf(rc) == LNERR_DATABASE_BUSY) return TitleRead::Busy;
    return TitleRead::NotDatabase;
}

Connection::Connection(sqlite3 *db, fs::path file, std::string user)
    : db_(db), file_(std::move(file)), user_(std::move(user))
{
    RegisterHandle(this, HandleKind::Database);
}

Connection::~Connection()
{
    UnregisterHandle(this);
    for (auto &[sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    if (depth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

std::shared_ptr<Connection> Connection::Attach(const fs::path &file, const std::string &user,
                                               const fs::path &root)
{
    sqlite3 *db = nullptr;
    FileIdentity opened;
    const int rc =
        OpenHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, root, &db, &opened);
    std::shared_ptr<Connection> c(new Connection(db, file, user));
    if (rc != SQLITE_OK) Throw(StatusOf(rc));
    c->root_ = root;
    c->identity_ = opened;
    sqlite3_busy_timeout(db, faults::BusyTimeoutMs());
    // Every note is stored under a savepoint: in a long unit of work the savepoints' own
    // journal would otherwise be written to a temporary file page by page. It only ever
    // undoes a savepoint of a live transaction; the file's rollback journal stays on disk.
    Check(sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr));
    return c;
}

std::shared_ptr<Connection> Connection::Open(const fs::path &file, const std::string &user,
                                             const fs::path &root)
{
    if (auto shared = OfferedConnection(file, user, root)) return shared;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        Throw(fs::exists(file, ec) ? LNERR_NOT_A_DATABASE : LNERR_FILE_NOT_FOUND);
    if (!LooksLikeDatabase(file)) Throw(LNERR_NOT_A_DATABASE);
    std::shared_ptr<Connection> c = Attach(file, user, root);
    bool current = false;
    try {
        current = c->IsCurrentSchema();
        c->accessLevel_ = AccessLevelOf(c->Acl(), user);
    } catch (LNSTATUS s) {
        // A write that died part way, on a file this process cannot write: sound, but not
        // readable until a writer rolls it back.
        if (sqlite3_extended_errcode(c->db_) == SQLITE_READONLY_ROLLBACK)
            Throw(LNERR_DATABASE_BUSY);
        // A damaged file shows up as a failing query: report it as no database.
        Throw(s == LNERR_STORAGE ? LNERR_NOT_A_DATABASE : s);
    }
    c->Require(LNACCESSLEVEL_READER);
    c->nameIndex_ = current;
    if (!c->nameIndex_) {
        try {
            c->UpgradeSchema(false);
        } catch (LNSTATUS) {
            // Being written by another connection, not writable or damaged: the file stays as
            // it is and is read as before (look-ups by name scan); a write upgrades it first.
        }
    }
    return c;
}

std::shared_ptr<Connection> Connection::Create(const fs::path &file,
                                               const notes::admin::CreateOptions &options,
                                               const std::string &user)
{
    if (!options.replicaId.empty() && !IsReplicaId(options.replicaId))
        Throw(LNERR_INVALID_ARGUMENT);
    // Claim the name first, so two creators never build (or remove) the same file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Throw(errno == EEXIST ? LNERR_FILE_EXISTS : LNERR_STORAGE);
    ::close(fd);
    std::error_code ec;
    std::shared_ptr<Connection> c = Attach(file, user);
    c->nameIndex_ = true;
    try {
        WriteScope scope(*c);
        c->CreateSchema();
        c->SetInfo("title", text::FromAnsiOrUtf8(options.title));
        std::string replica = options.replicaId.empty() ? RandomHex(16) : options.replicaId;
        for (auto &ch : replica)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        c->SetInfo("replica_id", replica);
        c->SetInfo("next_note_id", std::to_string(kFirstNoteId));
        for (const auto &e : options.acl)
            c->SetAclEntry(e);
        c->SetAclEntry({user, LNACCESSLEVEL_MANAGER});
        scope.Commit();
    } catch (...) {
        c.reset();
        fs::remove(file, ec);
        throw;
    }
    c->accessLevel_ = LNACCESSLEVEL_MANAGER;
    return c;
}

void Connection::Require(int level) const
{
    if (accessLevel_ < level) Throw(LNERR_NOT_AUTHORIZED);
}

}  // namespace lnimpl
