#include "connection.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "codec.h"
#include "impl.h"
#include "query.h"
#include "text.h"

namespace lnimpl {
namespace {

using notes::admin::AclEntry;
using notes::admin::Item;
using notes::admin::ItemType;
using notes::admin::NoteSummary;

// "NSFD": marks a file as one of this suite's database files.
constexpr uint32_t kApplicationId = 0x4E534644;
// Version 2 added the note_names index; files of version 1 are brought up to date.
constexpr int kSchemaVersion = 2;
constexpr int kUnindexedSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;
constexpr NOTEID kFirstNoteId = 0x102;
constexpr NOTEID kNoteIdStep = 4;

constexpr const char *kSchema = R"(
CREATE TABLE dbinfo(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE acl(name TEXT PRIMARY KEY, level INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE notes(id INTEGER PRIMARY KEY, unid TEXT NOT NULL UNIQUE, class INTEGER NOT NULL,
                   flags TEXT NOT NULL, title TEXT NOT NULL, sequence INTEGER NOT NULL,
                   modified INTEGER NOT NULL);
CREATE INDEX notes_by_class ON notes(class);
CREATE TABLE items(note_id INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
                   type INTEGER NOT NULL, flags INTEGER NOT NULL, value BLOB NOT NULL,
                   PRIMARY KEY(note_id, position)) WITHOUT ROWID;
)";

std::string RandomHex(std::size_t digits)
{
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += hex[engine() & 0xF];
    return out;
}

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool IsReplicaId(const std::string &id)
{
    if (id.size() != 16)
        return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

void Throw(LNSTATUS status) { throw LNSTATUS{status}; }

LNSTATUS StatusOf(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LNERR_DATABASE_BUSY;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_SCHEMA:
        return LNERR_NOT_A_DATABASE;
    default:
        return LNERR_STORAGE;
    }
}

void Check(int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        Throw(StatusOf(rc));
}

bool LooksLikeDatabase(const fs::path &file)
{
    unsigned char header[100];
    std::FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    const uint32_t id = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) |
                        (uint32_t{header[70]} << 8) | uint32_t{header[71]};
    return id == kApplicationId;
}

TitleRead ReadTitle(const fs::path &file, std::string &title)
{
    if (!LooksLikeDatabase(file))
        return TitleRead::NotDatabase;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT value FROM dbinfo WHERE key='title'", -1, &stmt,
                                nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            title = p ? p : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (rc == SQLITE_ROW)
        return TitleRead::Database;
    return StatusOf(rc) == LNERR_DATABASE_BUSY ? TitleRead::Busy : TitleRead::NotDatabase;
}

int AccessLevelOf(const std::vector<AclEntry> &acl, const std::string &user)
{
    const std::string me = text::FoldCase(notes::admin::AbbreviateName(user));
    int fallback = LNACCESSLEVEL_NO_ACCESS;
    for (const auto &e : acl) {
        if (!me.empty() && text::FoldCase(notes::admin::AbbreviateName(e.name)) == me)
            return e.level;
        if (text::EqualsIgnoringCase(e.name, "-Default-"))
            fallback = e.level;
    }
    return fallback;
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
    if (depth_ > 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

std::shared_ptr<Connection> Connection::Attach(const fs::path &file, const std::string &user)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    std::shared_ptr<Connection> c(new Connection(db, file, user));
    if (rc != SQLITE_OK)
        Throw(StatusOf(rc));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return c;
}

std::shared_ptr<Connection> Connection::Open(const fs::path &file, const std::string &user)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        Throw(fs::exists(file, ec) ? LNERR_NOT_A_DATABASE : LNERR_FILE_NOT_FOUND);
    if (!LooksLikeDatabase(file))
        Throw(LNERR_NOT_A_DATABASE);
    std::shared_ptr<Connection> c = Attach(file, user);
    int version = 0;
    try {
        version = c->SchemaVersion();
        if (version != kSchemaVersion && version != kUnindexedSchemaVersion)
            Throw(LNERR_NOT_A_DATABASE);
        c->accessLevel_ = AccessLevelOf(c->Acl(), user);
    } catch (LNSTATUS s) {
        // A damaged file shows up as a failing query: report it as no database.
        Throw(s == LNERR_STORAGE ? LNERR_NOT_A_DATABASE : s);
    }
    c->Require(LNACCESSLEVEL_READER);
    c->nameIndex_ = version == kSchemaVersion;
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
    if (fd < 0)
        Throw(errno == EEXIST ? LNERR_FILE_EXISTS : LNERR_STORAGE);
    ::close(fd);
    std::error_code ec;
    std::shared_ptr<Connection> c = Attach(file, user);
    c->nameIndex_ = true;
    try {
        WriteScope scope(*c);
        c->Execute(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        c->Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        c->Execute(kSchema);
        c->CreateNameIndex();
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
    if (accessLevel_ < level)
        Throw(LNERR_NOT_AUTHORIZED);
}

int Connection::SchemaVersion() const
{
    Query version(*this, "PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

void Connection::UpgradeSchema(bool waitForWriters)
{
    if (!waitForWriters)
        sqlite3_busy_timeout(db_, 0);
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (!waitForWriters)
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Check(rc);
    try {
        // Another connection may have upgraded the file since this one read the version.
        const int version = SchemaVersion();
        if (version == kUnindexedSchemaVersion) {
            CreateNameIndex();
            Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        } else if (version != kSchemaVersion) {
            Throw(LNERR_NOT_A_DATABASE);
        }
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    nameIndex_ = true;
}

void Connection::Execute(const char *sql)
{
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

sqlite3_stmt *Connection::Statement(const char *sql) const
{
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return it->second;
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        // A schema that lacks our tables is a file of some other program.
        Throw(rc == SQLITE_ERROR ? LNERR_NOT_A_DATABASE : StatusOf(rc));
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

std::string Connection::Info(const char *key) const
{
    Query q(*this, "SELECT value FROM dbinfo WHERE key=?");
    q.Bind(1, std::string(key));
    return q.Step() ? q.Text(0) : std::string();
}

void Connection::SetInfo(const char *key, const std::string &value)
{
    WriteScope scope(*this);
    Query q(*this, "INSERT INTO dbinfo(key, value) VALUES(?, ?) "
                   "ON CONFLICT(key) DO UPDATE SET value=excluded.value");
    q.Bind(1, std::string(key)).Bind(2, value).Step();
    scope.Commit();
}

std::vector<AclEntry> Connection::Acl() const
{
    std::vector<AclEntry> out;
    Query q(*this, "SELECT name, level FROM acl ORDER BY name");
    while (q.Step())
        out.push_back({q.Text(0), static_cast<int>(q.Int(1))});
    return out;
}

void Connection::SetAclEntry(const AclEntry &entry)
{
    if (entry.name.empty())
        Throw(LNERR_EMPTY_NAME);
    if (entry.level < LNACCESSLEVEL_NO_ACCESS || entry.level > LNACCESSLEVEL_MANAGER)
        Throw(LNERR_INVALID_ARGUMENT);
    const std::string name = text::FromAnsiOrUtf8(entry.name);
    WriteScope scope(*this);
    // One entry per person, whatever spelling (canonical or abbreviated, case) named it.
    for (const auto &e : Acl())
        if (text::EqualsIgnoringCase(notes::admin::AbbreviateName(e.name),
                                     notes::admin::AbbreviateName(name))) {
            Query del(*this, "DELETE FROM acl WHERE name=?");
            del.Bind(1, e.name).Step();
        }
    Query q(*this, "INSERT INTO acl(name, level) VALUES(?, ?)");
    q.Bind(1, name).Bind(2, entry.level).Step();
    scope.Commit();
    accessLevel_ = AccessLevelOf(Acl(), user_);
}

bool Connection::RemoveAclEntry(const std::string &name)
{
    bool removed = false;
    WriteScope scope(*this);
    for (const auto &e : Acl())
        if (text::EqualsIgnoringCase(notes::admin::AbbreviateName(e.name),
                                     notes::admin::AbbreviateName(text::FromAnsiOrUtf8(name)))) {
            Query del(*this, "DELETE FROM acl WHERE name=?");
            del.Bind(1, e.name).Step();
            removed = true;
        }
    scope.Commit();
    accessLevel_ = AccessLevelOf(Acl(), user_);
    return removed;
}

std::vector<NoteSummary> Connection::Notes(uint16_t classMask) const
{
    std::vector<NoteSummary> out;
    Query q(*this, "SELECT id, unid, class, flags, title, sequence, modified FROM notes "
                   "WHERE (class & ?) != 0 ORDER BY id");
    q.Bind(1, classMask);
    while (q.Step())
        out.push_back(SummaryOf(q));
    return out;
}

std::optional<NoteSummary> Connection::FindNote(NOTEID id) const
{
    Query q(*this, "SELECT id, unid, class, flags, title, sequence, modified FROM notes "
                   "WHERE id=?");
    q.Bind(1, id);
    if (!q.Step())
        return std::nullopt;
    return SummaryOf(q);
}

std::vector<Item> Connection::LoadItems(NOTEID id) const
{
    std::vector<Item> items;
    Query q(*this, "SELECT name, type, flags, value FROM items WHERE note_id=? ORDER BY position");
    q.Bind(1, id);
    while (q.Step()) {
        Item item;
        item.name = q.Text(0);
        const auto type = q.Int(1);
        switch (type) {
        case 0x0001: case 0x0300: case 0x0301: case 0x0400: case 0x0500: case 0x0501:
            item.type = static_cast<ItemType>(type);
            break;
        default:
            Throw(LNERR_NOTE_DAMAGED);
        }
        item.flags = static_cast<uint16_t>(q.Int(2));
        if (!text::IsValidUtf8(item.name) || !codec::DecodeValue(q.Blob(3), item))
            Throw(item.type == ItemType::RichText ? LNERR_RICHTEXT_DAMAGED : LNERR_NOTE_DAMAGED);
        items.push_back(std::move(item));
    }
    return items;
}

NOTEID Connection::AllocateNoteId()
{
    const std::string stored = Info("next_note_id");
    NOTEID id = kFirstNoteId;
    if (!stored.empty()) {
        try {
            id = static_cast<NOTEID>(std::stoul(stored));
        } catch (...) {
            Throw(LNERR_NOT_A_DATABASE);
        }
    }
    // Never hand out an ID below one in use, even if the high-water mark was damaged.
    Query max(*this, "SELECT max(id) FROM notes");
    if (max.Step() && max.Int(0) >= static_cast<int64_t>(id))
        id = static_cast<NOTEID>(max.Int(0)) + kNoteIdStep;
    SetInfo("next_note_id", std::to_string(id + kNoteIdStep));
    return id;
}

void Connection::StoreNote(NoteSummary &summary, const std::vector<Item> &items)
{
    NoteSummary next = summary;
    WriteScope scope(*this);
    if (next.id == 0)
        next.id = AllocateNoteId();
    if (next.unid.empty())
        next.unid = RandomHex(32);
    next.sequence += 1;
    next.modified = std::max(NowMs(), summary.modified + 1);
    {
        Query q(*this, "INSERT INTO notes(id, unid, class, flags, title, sequence, modified) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
                       "class=excluded.class, flags=excluded.flags, title=excluded.title, "
                       "sequence=excluded.sequence, modified=excluded.modified");
        q.Bind(1, next.id).Bind(2, next.unid).Bind(3, next.noteClass).Bind(4, next.flags);
        q.Bind(5, next.title).Bind(6, next.sequence).Bind(7, next.modified).Step();
    }
    IndexNames(next.id, next.title);
    {
        Query q(*this, "DELETE FROM items WHERE note_id=?");
        q.Bind(1, next.id).Step();
    }
    int position = 0;
    for (const auto &item : items) {
        Query q(*this, "INSERT INTO items(note_id, position, name, type, flags, value) "
                       "VALUES(?, ?, ?, ?, ?, ?)");
        q.Bind(1, next.id).Bind(2, position++).Bind(3, item.name);
        q.Bind(4, static_cast<int64_t>(item.type)).Bind(5, item.flags);
        q.BindBlob(6, codec::EncodeValue(item)).Step();
    }
    scope.Commit();
    summary = next;
}

std::vector<NOTEID> Connection::NotesWithItem(const std::string &name) const
{
    std::vector<NOTEID> ids;
    Query q(*this, "SELECT DISTINCT note_id FROM items WHERE name=? COLLATE NOCASE ORDER BY note_id");
    q.Bind(1, name);
    while (q.Step())
        ids.push_back(static_cast<NOTEID>(q.Int(0)));
    return ids;
}

bool Connection::DeleteNote(NOTEID id)
{
    WriteScope scope(*this);
    Query q(*this, "DELETE FROM notes WHERE id=?");
    q.Bind(1, id).Step();
    const bool deleted = sqlite3_changes(db_) > 0;
    Query items(*this, "DELETE FROM items WHERE note_id=?");
    items.Bind(1, id).Step();
    UnindexNames(id);
    scope.Commit();
    return deleted;
}

void Connection::Begin()
{
    if (depth_ == 0) {
        // Every write keeps the name index: a file of the previous version gets it first.
        if (!nameIndex_)
            UpgradeSchema(true);
        Execute("BEGIN IMMEDIATE");
    } else {
        Execute(("SAVEPOINT sp" + std::to_string(depth_)).c_str());
    }
    ++depth_;
}

void Connection::Commit()
{
    if (depth_ == 1) {
        Execute("COMMIT");
    } else {
        Execute(("RELEASE sp" + std::to_string(depth_ - 1)).c_str());
    }
    --depth_;
}

void Connection::Rollback()
{
    --depth_;
    if (depth_ == 0) {
        Execute("ROLLBACK");
    } else {
        const std::string sp = "sp" + std::to_string(depth_);
        Execute(("ROLLBACK TO " + sp).c_str());
        Execute(("RELEASE " + sp).c_str());
    }
}

}  // namespace lnimpl
