// The fault seams of notes/fault_injection.h and the points where the store consults them,
// built into the test build of the library only. The damages go through a Connection's own SQLite handle, so no test needs one of its own.
#include "notes/fault_injection.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <vector>

#include "codec.h"
#include "fault_points.h"
#include "query.h"

// One armed write failure, shared by its FailingWrites object and the global list. `file` is
// stored canonical, so BeforeWrite can match it against a canonical path. `failed` counts the
// writes failed so far and is read and changed only under armedMutex.
struct notes::testing::FailingWrites::Armed {
    std::filesystem::path file;  // canonical
    WriteFailure failure;
    int failed = 0;
};

namespace lnimpl {

// What the seams need of a Connection beyond its public interface: a handle on a file that
// need not pass the checks of Open, and statements outside any of the store's writes.
class FileSurgery {
public:
    // The handle comes from Connection::Attach, not Open, so a file the store would reject can
    // still be reached.
    static std::shared_ptr<Connection> Attach(const fs::path &file)
    {
        return Connection::Attach(file, std::string());
    }
    static void Execute(Connection &c, const char *sql) { c.Execute(sql); }
    static int SchemaVersion(const Connection &c) { return c.SchemaVersion(); }
    // Throws LNERR_STORAGE when the last statement changed no row.
    static void RequireChange(const Connection &c)
    {
        // sqlite3_changes counts the rows changed by the handle's last completed INSERT, UPDATE or
        // DELETE. An UPDATE whose WHERE matches no row therefore throws here instead of passing
        // unnoticed.
        if (sqlite3_changes(c.db_) == 0) Throw(LNERR_STORAGE);
    }
};

namespace {

using notes::testing::WriteFailure;
using notes::testing::WriteFault;
using notes::testing::WriteKind;

// Starts at the shipped default. BusyTimeout swaps a new value in and puts the old one back.
std::atomic<int> busyTimeoutMs{faults::kBusyTimeoutMs};

fs::path Canonical(const fs::path &file)
{
    // If the path cannot be resolved, the path as given is used, so arming and matching still
    // compare the same literal text.
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(file, ec);
    return ec ? file : canonical;
}

// Runs one statement with its parameters bound on a fresh handle of `file`.
template <class Bind>
void Change(const fs::path &file, const char *sql, Bind &&bind)
{
    auto c = FileSurgery::Attach(file);
    {
        // The Query's scope ends before the change count is read, while the handle c is still
        // alive.
        Query q(*c, sql);
        bind(q);
        q.Step();
    }
    FileSurgery::RequireChange(*c);
}

// ---- failed writes ----

using Armed = notes::testing::FailingWrites::Armed;

// Mirrors the size of ArmedFailures. While it is zero, BeforeWrite returns before taking the lock
// or resolving the path.
std::atomic<int> armedCount{0};
std::mutex armedMutex;
std::vector<std::shared_ptr<Armed>> &ArmedFailures()
{
    static std::vector<std::shared_ptr<Armed>> armed;
    return armed;
}

// WriteKind::Any matches every kind. A non-empty title limits the failure to Note writes with
// exactly that title. For example, {Any, "A"} matches a Note write titled "A", but not one titled
// "B" and not a write of any other kind.
bool Matches(const WriteFailure &failure, WriteKind kind, std::string_view noteTitle)
{
    if (failure.kind != WriteKind::Any && failure.kind != kind) return false;
    if (!failure.noteTitle.empty() && (kind != WriteKind::Note || failure.noteTitle != noteTitle))
        return false;
    return true;
}

// ---- a server path that changes while it is opened ----

struct ArmedPathChange {
    notes::testing::OpeningStep step;
    std::function<void()> change;
    std::function<bool()> when;
    bool ran = false;
};

// Read without the lock first, so an unarmed opening costs one load.
std::atomic<bool> pathChangeArmed{false};
std::mutex pathChangeMutex;
ArmedPathChange armedPathChange;

}  // namespace

namespace faults {

void WhileOpening(notes::testing::OpeningStep step)
{
    // A quick check without the lock. The flag is checked again under the lock because a
    // PathChange may be destroyed in between.
    if (!pathChangeArmed.load(std::memory_order_acquire)) return;
    std::function<void()> change;
    {
        std::lock_guard lock(pathChangeMutex);
        if (!pathChangeArmed.load() || armedPathChange.ran || armedPathChange.step != step ||
            (armedPathChange.when && !armedPathChange.when()))
            return;
        // Marked as run before the change runs, so it runs once even if several openings reach
        // this step at once.
        armedPathChange.ran = true;
        change = armedPathChange.change;
    }
    // Runs outside the lock. The mutex is not recursive, so a change that calls PathChange::Ran
    // would otherwise deadlock.
    change();
}

int BusyTimeoutMs() { return busyTimeoutMs.load(std::memory_order_relaxed); }

// Failures are checked in the order they were armed, and the first match takes the write. A
// `times` of zero or less never runs out. For example, with times=2 the third matching write
// passes, because failed is already 2.
void BeforeWrite(const fs::path &file, WriteKind kind, std::string_view noteTitle)
{
    if (armedCount.load(std::memory_order_acquire) == 0) return;
    const fs::path canonical = Canonical(file);
    int rc = SQLITE_OK;
    {
        std::lock_guard lock(armedMutex);
        for (const auto &armed : ArmedFailures()) {
            const WriteFailure &failure = armed->failure;
            if (armed->file != canonical || !Matches(failure, kind, noteTitle) ||
                (failure.times > 0 && armed->failed >= failure.times))
                continue;
            ++armed->failed;
            // Stays SQLITE_OK when no armed failure matched.
            rc = failure.fault == WriteFault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
            break;
        }
    }
    Check(rc);
}

}  // namespace faults
}  // namespace lnimpl

namespace notes::testing {

using lnimpl::FileSurgery;
using lnimpl::Query;
namespace fs = std::filesystem;

// Shares the Armed entry with the global list, so Failed sees the count that BeforeWrite updates.
FailingWrites::FailingWrites(const fs::path &file, WriteFailure failure)
    : armed_(std::make_shared<Armed>(Armed{lnimpl::Canonical(file), std::move(failure)}))
{
    std::lock_guard lock(lnimpl::armedMutex);
    lnimpl::ArmedFailures().push_back(armed_);
    lnimpl::armedCount.fetch_add(1, std::memory_order_release);
}

FailingWrites::~FailingWrites()
{
    std::lock_guard lock(lnimpl::armedMutex);
    auto &armed = lnimpl::ArmedFailures();
    // Removes only this object's entry. Other armed failures on the same file stay in force.
    armed.erase(std::remove(armed.begin(), armed.end(), armed_), armed.end());
    lnimpl::armedCount.fetch_sub(1, std::memory_order_release);
}

int FailingWrites::Failed() const
{
    // Locked because BeforeWrite changes `failed` under the same mutex.
    std::lock_guard lock(lnimpl::armedMutex);
    return armed_->failed;
}

// ---- busy timeout ----

BusyTimeout::BusyTimeout(std::chrono::milliseconds timeout)
    : previousMs_(lnimpl::busyTimeoutMs.exchange(static_cast<int>(timeout.count())))
{}

// Puts back the value replaced at construction. Scopes destroyed in reverse order therefore end on
// the default.
BusyTimeout::~BusyTimeout() { lnimpl::busyTimeoutMs.store(previousMs_); }

// ---- another connection's lock ----

struct HeldLock::Handle {
    std::shared_ptr<lnimpl::Connection> connection;
};

// BEGIN IMMEDIATE takes SQLite's reserved lock, so other writers wait and readers go on. BEGIN
// EXCLUSIVE also keeps readers out.
HeldLock::HeldLock(const fs::path &file, LockKind kind)
    : handle_(std::make_unique<Handle>(Handle{FileSurgery::Attach(file)}))
{
    FileSurgery::Execute(*handle_->connection,
                         kind == LockKind::Writing ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE");
}

HeldLock::~HeldLock()
{
    // A failed ROLLBACK is swallowed, so this destructor never throws.
    try {
        FileSurgery::Execute(*handle_->connection, "ROLLBACK");
    } catch (LNSTATUS) {
    }
}

// ---- a server path that changes while it is opened ----

PathChange::PathChange(OpeningStep step, std::function<void()> change, std::function<bool()> when)
{
    std::lock_guard lock(lnimpl::pathChangeMutex);
    // Replaces any change already armed, since only one can be armed at a time. `ran` starts false
    // again.
    lnimpl::armedPathChange = {step, std::move(change), std::move(when)};
    lnimpl::pathChangeArmed.store(true, std::memory_order_release);
}

PathChange::~PathChange()
{
    std::lock_guard lock(lnimpl::pathChangeMutex);
    // Once disarmed and cleared, Ran reports false.
    lnimpl::pathChangeArmed.store(false, std::memory_order_release);
    lnimpl::armedPathChange = {};
}

bool PathChange::Ran() const
{
    std::lock_guard lock(lnimpl::pathChangeMutex);
    return lnimpl::armedPathChange.ran;
}

// ---- damaged and foreign files ----

void WriteForeignDatabase(const fs::path &file)
{
    std::error_code ec;
    // Refuses to touch an existing file.
    if (fs::exists(file, ec)) lnimpl::Throw(LNERR_FILE_EXISTS);
    {
        std::ofstream create(file);
    }  // SQLite takes an empty file for an empty database
    // The result is a valid SQLite database that holds none of the store's tables.
    FileSurgery::Execute(*FileSurgery::Attach(file), "CREATE TABLE t(x)");
}

void RemoveNotesTable(const fs::path &file)
{
    FileSurgery::Execute(*FileSurgery::Attach(file), "DROP TABLE notes");
}

void RemoveNameIndex(const fs::path &file)
{
    // Runs two statements in one call: it drops the table and sets the schema version.
    FileSurgery::Execute(*FileSurgery::Attach(file),
                         "DROP TABLE note_names; PRAGMA user_version=1");
}

void SetSchemaVersion(const fs::path &file, int version)
{
    FileSurgery::Execute(*FileSurgery::Attach(file),
                         ("PRAGMA user_version=" + std::to_string(version)).c_str());
}

int SchemaVersion(const fs::path &file)
{
    return FileSurgery::SchemaVersion(*FileSurgery::Attach(file));
}

void SetItemBytes(const fs::path &file, NOTEID note, const std::string &item,
                  const std::string &bytes)
{
    // Replaces the value of the first item with that name, compared case-insensitively. A missing
    // note or item throws LNERR_STORAGE.
    lnimpl::Change(
        file,
        "UPDATE items SET value=? WHERE note_id=? AND position=(SELECT min(position) "
        "FROM items WHERE note_id=? AND name=? COLLATE NOCASE)",
        [&](Query &q) { q.BindBlob(1, bytes).Bind(2, note).Bind(3, note).Bind(4, item); });
}

void SetStoredTitle(const fs::path &file, NOTEID note, const std::string &title)
{
    lnimpl::Change(file, "UPDATE notes SET title=? WHERE id=?",
                   [&](Query &q) { q.Bind(1, title).Bind(2, note); });
}

void AddNameIndexEntry(const fs::path &file, const std::string &name, NOTEID note)
{
    // The name goes through the same codec as the store's own entries. An entry already under that
    // key is pointed at the given note.
    lnimpl::Change(file, "INSERT OR REPLACE INTO note_names(name, note_id) VALUES(?, ?)",
                   [&](Query &q) { q.Bind(1, lnimpl::codec::NameKey(name)).Bind(2, note); });
}

void SetNoteIdHighWaterMark(const fs::path &file, const std::string &stored)
{
    // Stores the text exactly as given, so the value need not be one the store would write.
    lnimpl::Change(file,
                   "INSERT INTO dbinfo(key, value) VALUES('next_note_id', ?) "
                   "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                   [&](Query &q) { q.Bind(1, stored); });
}

void SetStoredAclLevel(const fs::path &file, const std::string &name, int level)
{
    // Inserts the name or changes its level, whichever applies.
    lnimpl::Change(file,
                   "INSERT INTO acl(name, level) VALUES(?, ?) "
                   "ON CONFLICT(name) DO UPDATE SET level=excluded.level",
                   [&](Query &q) { q.Bind(1, name).Bind(2, level); });
}

void LeaveHotJournal(const fs::path &file)
{
    // Takes snapshots of the database and its rollback journal in the middle of a write. After the
    // rollback, it copies the snapshots back, which leaves a journal that the next open must roll
    // back.
    const fs::path journal = file.string() + "-journal";
    const fs::path fileCopy = file.string() + "-hot", journalCopy = journal.string() + "-hot";
    {
        auto c = FileSurgery::Attach(file);
        // A cache too small for the write makes SQLite spill pages into the file before the
        // commit, behind a journal that holds their old contents.
        FileSurgery::Execute(*c, "PRAGMA cache_size=10; BEGIN IMMEDIATE; "
                                 "INSERT OR REPLACE INTO dbinfo(key, value) "
                                 "VALUES('unfinished', randomblob(1000000))");
        constexpr auto overwrite = fs::copy_options::overwrite_existing;
        std::error_code ec;
        // Counts as spilled only if the journal exists and both copies succeed.
        const bool spilled = fs::exists(journal, ec) &&
                             fs::copy_file(file, fileCopy, overwrite, ec) &&
                             fs::copy_file(journal, journalCopy, overwrite, ec);
        // Rolls back before any throw, so the handle releases its lock either way.
        FileSurgery::Execute(*c, "ROLLBACK");
        if (!spilled) lnimpl::Throw(LNERR_STORAGE);
    }
    // Copied over the contents, so that connections of this process keep the same file.
    fs::copy_file(fileCopy, file, fs::copy_options::overwrite_existing);
    fs::copy_file(journalCopy, journal, fs::copy_options::overwrite_existing);
    // The extra copies are deleted once they have been copied back over the originals.
    fs::remove(fileCopy);
    fs::remove(journalCopy);
}

}  // namespace notes::testing
