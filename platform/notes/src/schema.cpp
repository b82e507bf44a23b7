// The tables of a database file and their versions: what marks a file as one of ours, the
// tables of a new file, and bringing a file of the previous version up to date.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fault_points.h"
#include "query.h"

namespace lnimpl {
namespace {

// "NSFD": marks a file as one of this suite's database files.
constexpr uint32_t kApplicationId = 0x4E534644;
// Version 2 added the note_names index; files of version 1 are brought up to date.
constexpr int kSchemaVersion = 2;
constexpr int kUnindexedSchemaVersion = 1;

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

}  // namespace

bool LooksLikeDatabase(const fs::path &file)
{
    unsigned char header[100];
    std::FILE *f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    const uint32_t id = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) |
                        (uint32_t{header[70]} << 8) | uint32_t{header[71]};
    return id == kApplicationId;
}

void Connection::CreateSchema()
{
    Execute(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    Execute(kSchema);
    CreateNameIndex();
}

int Connection::SchemaVersion() const
{
    Query version(*this, "PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

bool Connection::IsCurrentSchema() const
{
    const int version = SchemaVersion();
    if (version != kSchemaVersion && version != kUnindexedSchemaVersion)
        Throw(LNERR_NOT_A_DATABASE);
    return version == kSchemaVersion;
}

void Connection::UpgradeSchema(bool waitForWriters)
{
    if (!waitForWriters) sqlite3_busy_timeout(db_, 0);
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (!waitForWriters) sqlite3_busy_timeout(db_, faults::BusyTimeoutMs());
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

}  // namespace lnimpl
