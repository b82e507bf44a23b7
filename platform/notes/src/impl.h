// The shared state behind the LN classes and the administration API.
#ifndef OUTFITTER_NOTES_IMPL_H
#define OUTFITTER_NOTES_IMPL_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connection.h"
#include "notes/admin.h"

namespace lnimpl {

struct SessionState {
    std::shared_ptr<const notes::admin::Workstation> workstation;
};

struct DatabaseBinding {
    std::shared_ptr<const notes::admin::Workstation> workstation;
    std::string server;       // canonical; empty for local
    std::string displayPath;  // as named, with backslashes
    fs::path file;
    // A server's data root, which the file may never leave; empty for a local file.
    fs::path root;
    std::string title;                       // read when bound; refreshed on open
    std::shared_ptr<Connection> connection;  // while open

    Connection &Open() const;  // LNERR_DATABASE_NOT_OPEN when not open
};

using DesignKind = notes::admin::NoteKind;
using notes::admin::KindOf;

// Look-ups by name through the name index (note_names.cpp), the rule of every Get<Kind> and
// of the administration API: design notes of any kind named so, and the first of one kind.
std::vector<notes::admin::NoteSummary> DesignNotesNamed(const Connection &c, std::string_view name);
std::optional<notes::admin::NoteSummary> FindDesign(const Connection &c, DesignKind kind,
                                                    std::string_view name);

struct NoteState {
    std::shared_ptr<Connection> connection;
    std::shared_ptr<DatabaseBinding> binding;  // null for notes of the administration API
    notes::admin::NoteSummary summary;
    bool open = false;
    std::vector<notes::admin::Item> items;

    NoteState() = default;
    NoteState(const NoteState &) = delete;
    NoteState &operator=(const NoteState &) = delete;
    ~NoteState();

    void Open();  // throws LNERR_NOTE_DAMAGED / LNERR_RICHTEXT_DAMAGED
    void Close();
    void Save();  // access check, one transaction
    void RequireOpen() const;
    notes::admin::Item *Find(const std::string &name);
    void SetItem(notes::admin::Item item);
    bool RemoveItem(const std::string &name);
};

// A new unsaved note in target holding a copy of every item of source.
std::shared_ptr<NoteState> CopyNote(const NoteState &source, std::shared_ptr<Connection> target,
                                    std::shared_ptr<DatabaseBinding> binding);

struct ItemRef {
    std::shared_ptr<NoteState> note;  // null: a free-standing item
    std::string name;
    notes::admin::Item local;

    const notes::admin::Item &Read() const;  // throws when the note dropped the item
    notes::admin::Item &Write();             // the note must be open
};

// Shared by LNUnitOfWork and admin::Database::Transaction.
struct UnitOfWorkState {
    // Begins; a whole unit is undone as one by any failed write inside it.
    explicit UnitOfWorkState(std::shared_ptr<Connection> c, bool wholeUnit = false);
    ~UnitOfWorkState();  // rolls back unless committed
    void Commit();

    std::shared_ptr<Connection> connection;
    bool finished = false;
};

// Handles of the C functions: live connections and open notes.
enum class HandleKind {
    Database,
    Note
};
void RegisterHandle(const void *handle, HandleKind kind);
void UnregisterHandle(const void *handle);
bool IsLiveHandle(const void *handle, HandleKind kind);

}  // namespace lnimpl

#endif
