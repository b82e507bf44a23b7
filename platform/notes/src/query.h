// Prepared statements of a Connection and the statuses SQLite's result codes map to.
#ifndef OUTFITTER_NOTES_QUERY_H
#define OUTFITTER_NOTES_QUERY_H

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "connection.h"

namespace lnimpl {

LNSTATUS StatusOf(int rc);
// Throws the status of every result code but SQLITE_OK, SQLITE_ROW and SQLITE_DONE.
void Check(int rc);

// Cached prepared statement, reset when the query ends.
class Query {
public:
    Query(const Connection &c, const char *sql) : stmt_(c.Statement(sql)) {}
    ~Query()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    Query &Bind(int i, int64_t v)
    {
        Check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Query &Bind(int i, const std::string &v)
    {
        Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Query &BindBlob(int i, const std::string &v)
    {
        Check(sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        Check(rc);
        return rc == SQLITE_ROW;
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::string_view Blob(int col) const
    {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt_, col));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string_view();
    }

private:
    sqlite3_stmt *stmt_;
};

// The summary in the current row of a query whose first columns are
// id, unid, class, flags, title, sequence, modified.
inline notes::admin::NoteSummary SummaryOf(const Query &q)
{
    return {static_cast<NOTEID>(q.Int(0)),
            q.Text(1),
            static_cast<uint16_t>(q.Int(2)),
            q.Text(3),
            q.Text(4),
            static_cast<uint32_t>(q.Int(5)),
            q.Int(6)};
}

}  // namespace lnimpl

#endif
