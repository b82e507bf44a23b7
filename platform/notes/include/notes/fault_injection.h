// Fault seams of the database files, for tests only: production code never calls them, and
// the library as it ships does not have them. They are built into its test build
// (platform_notes_faults, which test_support_notes brings), as SQLite compiles its own out.
//
// They let a test make the store's writes fail the way a full disk or an I/O error would,
// shorten the busy timeout, hold a file's lock as another writer would, and put a file into
// the damaged states the store must survive, without the test opening the file itself. The
// failures and the timeout hold in this process only (every module of a process shares
// libplatform_notes.so, so a loaded module's connections are affected too); the damages change
// the file on disk.
#ifndef OUTFITTER_NOTES_FAULT_INJECTION_H
#define OUTFITTER_NOTES_FAULT_INJECTION_H

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "notesapi/export.h"
#include "notesapi/lncpp.h"

namespace notes::testing {

// ---- failed writes ----

enum class WriteKind {
    Any,
    Note,        // storing a note (its summary, name-index rows and items)
    NoteDelete,  // deleting a note
    Info,        // the title, the replica ID, the note-ID high-water mark
    Acl,         // adding, changing or removing an ACL entry
};

enum class WriteFault {
    DiskFull,  // the statement fails as SQLite's "database or disk is full"
    IoError,   // the statement fails as SQLite's disk I/O error
};

struct WriteFailure {
    WriteKind kind = WriteKind::Any;
    WriteFault fault = WriteFault::DiskFull;
    // Notes only: fail just the note whose stored title ($TITLE as written, aliases and all)
    // is this; empty fails every note.
    std::string noteTitle;
    // How many matching writes fail; 0 fails every one while the scope lives.
    int times = 1;
};

// While it lives, matching writes to `file` (from any connection of this process) fail part
// way through their transaction; the store rolls the transaction back and throws the status
// of the fault (LNERR_STORAGE for both).
class NOTES_EXPORT FailingWrites {
public:
    FailingWrites(const std::filesystem::path &file, WriteFailure failure);
    ~FailingWrites();
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

    int Failed() const;  // how many writes it made fail so far

    struct Armed;  // the store's record of the armed failure

private:
    std::shared_ptr<Armed> armed_;
};

// ---- busy timeout ----

// While it lives, connections opened in this process wait at most `timeout` for another
// connection's lock (instead of 10 seconds) before reporting LNERR_DATABASE_BUSY.
class NOTES_EXPORT BusyTimeout {
public:
    explicit BusyTimeout(std::chrono::milliseconds timeout);
    ~BusyTimeout();
    BusyTimeout(const BusyTimeout &) = delete;
    BusyTimeout &operator=(const BusyTimeout &) = delete;

private:
    int previousMs_;
};

// ---- another connection's lock ----

enum class LockKind {
    Writing,    // a writer in the middle of its transaction: readers go on, writers wait
    Exclusive,  // a writer committing: readers and writers wait
};

// Holds `file`'s lock as another connection would until destroyed (or the process ends).
class NOTES_EXPORT HeldLock {
public:
    HeldLock(const std::filesystem::path &file, LockKind kind);
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// ---- a server path that changes while it is opened ----

enum class OpeningStep {
    Checked,     // the path is resolved and found under the root; the file is not opened yet
    Descriptor,  // the file's descriptor is about to be opened, by the name that was checked
};

// While it lives, `change` runs once, at `step` of the next open of a database confined to a
// server's data root or of a file read confined to its folder (notes/confined_file.h), in any
// thread of this process: where a link that another process swaps would take effect. With `when`, at the first such open at which `when` holds (asked
// at each), so that the opens of earlier stages of a run pass unchanged. One may live at a
// time.
class NOTES_EXPORT PathChange {
public:
    PathChange(OpeningStep step, std::function<void()> change,
               std::function<bool()> when = nullptr);
    ~PathChange();
    PathChange(const PathChange &) = delete;
    PathChange &operator=(const PathChange &) = delete;

    bool Ran() const;
};

// ---- damaged and foreign files ----
// Each throws the store's status when the file cannot be changed: LNERR_STORAGE for a missing
// file or note, LNERR_DATABASE_BUSY for a locked one. No connection of this process may be in
// the middle of a transaction on the file.

// An SQLite file of some other program: the database file format, none of this suite's tables.
NOTES_EXPORT void WriteForeignDatabase(const std::filesystem::path &file);
// A database file whose notes table is gone (the ACL and the information stay readable).
NOTES_EXPORT void RemoveNotesTable(const std::filesystem::path &file);
// The file as the previous version wrote it: no name index, schema version 1.
NOTES_EXPORT void RemoveNameIndex(const std::filesystem::path &file);
NOTES_EXPORT void SetSchemaVersion(const std::filesystem::path &file, int version);
NOTES_EXPORT int SchemaVersion(const std::filesystem::path &file);
// Replaces the stored bytes of a note's item (the first of that name, ASCII case ignored).
NOTES_EXPORT void SetItemBytes(const std::filesystem::path &file, NOTEID note,
                               const std::string &item, const std::string &bytes);
// Replaces the stored title of a note's summary (any bytes, NULs included).
NOTES_EXPORT void SetStoredTitle(const std::filesystem::path &file, NOTEID note,
                                 const std::string &title);
// Adds a name-index row: `name` (folded the way the store folds it) leads to `note`.
NOTES_EXPORT void AddNameIndexEntry(const std::filesystem::path &file, const std::string &name,
                                    NOTEID note);
// Replaces the stored note-ID high-water mark (the next ID to hand out) with any text.
NOTES_EXPORT void SetNoteIdHighWaterMark(const std::filesystem::path &file,
                                         const std::string &stored);
// Writes an ACL entry as stored, without the range check (levels above Manager, below 0).
NOTES_EXPORT void SetStoredAclLevel(const std::filesystem::path &file, const std::string &name,
                                    int level);
// Leaves the file as a writer killed in the middle of a large write leaves it: some of the
// write's pages already in the file, the journal that undoes them beside it, no lock held.
// The next connection rolls the write back.
NOTES_EXPORT void LeaveHotJournal(const std::filesystem::path &file);

}  // namespace notes::testing

#endif
