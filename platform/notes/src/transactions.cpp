// The statements and transactions of a Connection, and the statuses SQLite's result codes
// map to.
#include <sqlite3.h>

#include <string>

#include "query.h"

namespace lnimpl {

void Throw(LNSTATUS status) { throw LNSTATUS{status}; }

LNSTATUS StatusOf(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return LNERR_DATABASE_BUSY;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_SCHEMA: return LNERR_NOT_A_DATABASE;
    default: return LNERR_STORAGE;
    }
}

void Check(int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) Throw(StatusOf(rc));
}

void Connection::Execute(const char *sql)
{
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

sqlite3_stmt *Connection::Statement(const char *sql) const
{
    auto it = statements_.find(std::string_view(sql));
    if (it != statements_.end()) return it->second;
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

void Connection::Begin(bool wholeUnit) { BeginUnit(wholeUnit, true); }

void Connection::BeginRead() { BeginUnit(false, false); }

void Connection::BeginUnit(bool wholeUnit, bool write)
{
    if (wholeUnitDepth_ != 0) {
        // A write after one that failed would build on its half-written rows.
        if (wholeUnitSpoiled_) Throw(LNERR_UNIT_SPOILED);
        ++depth_;
        return;
    }
    if (depth_ == 0 && !write) {
        Query(*this, "BEGIN DEFERRED").Step();
    } else if (depth_ == 0) {
        // Every write keeps the name index: a file of the previous version gets it first.
        if (!nameIndex_) UpgradeSchema(true);
        Query(*this, "BEGIN IMMEDIATE").Step();
    } else {
        // Kept prepared: a bulk write opens a savepoint for every note it stores.
        Query(*this, ("SAVEPOINT sp" + std::to_string(depth_)).c_str()).Step();
    }
    ++depth_;
    if (wholeUnit) wholeUnitDepth_ = depth_;
}

void Connection::Commit()
{
    if (wholeUnitDepth_ != 0 && depth_ > wholeUnitDepth_) {
        --depth_;
        return;
    }
    if (wholeUnitDepth_ != 0 && depth_ == wholeUnitDepth_) {
        if (wholeUnitSpoiled_) Throw(LNERR_UNIT_SPOILED);
        wholeUnitDepth_ = 0;
    }
    if (depth_ == 1) {
        Query(*this, "COMMIT").Step();
    } else {
        Query(*this, ("RELEASE sp" + std::to_string(depth_ - 1)).c_str()).Step();
    }
    --depth_;
}

void Connection::Rollback()
{
    if (wholeUnitDepth_ != 0 && depth_ > wholeUnitDepth_) {
        --depth_;
        wholeUnitSpoiled_ = true;
        return;
    }
    if (wholeUnitDepth_ != 0 && depth_ == wholeUnitDepth_) {
        wholeUnitDepth_ = 0;
        wholeUnitSpoiled_ = false;
    }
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
