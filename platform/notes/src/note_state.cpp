/*
 * Holds the in-memory state behind note, unit-of-work and item handles. A process-wide registry
 * guarded by one mutex records which addresses are live handles and of what kind; a NoteState
 * enters it when opened or copied and leaves it on close or destruction. A note loads its items on
 * Open, is edited in memory, and is written back on Save. A UnitOfWorkState begins a transaction
 * when built and rolls it back at destruction unless Commit succeeded.
 */
#include "impl.h"

#include <mutex>
#include <unordered_map>

#include "codec.h"
#include "text.h"

namespace lnimpl {
namespace {

using notes::admin::Item;
using notes::admin::ItemType;

std::mutex handleMutex;
std::unordered_map<const void *, HandleKind> &Handles()
{
    // A function-local static is built on first use, so the map exists before any handle
    // registers.
    static std::unordered_map<const void *, HandleKind> handles;
    return handles;
}

std::string JoinTexts(const Item *item, const char *separator)
{
    std::string out;
    // A missing or non-text item gives an empty string; $TITLE texts Main and Home joined with |
    // give Main|Home.
    if (!item || (item->type != ItemType::Text && item->type != ItemType::TextList)) return out;
    for (std::size_t i = 0; i < item->texts.size(); ++i) {
        if (i) out += separator;
        out += item->texts[i];
    }
    return out;
}

}  // namespace

void RegisterHandle(const void *handle, HandleKind kind)
{
    std::lock_guard lock(handleMutex);
    Handles()[handle] = kind;
}

void UnregisterHandle(const void *handle)
{
    std::lock_guard lock(handleMutex);
    Handles().erase(handle);
}

bool IsLiveHandle(const void *handle, HandleKind kind)
{
    std::lock_guard lock(handleMutex);
    const auto it = Handles().find(handle);
    // An address registered under another kind still fails the test.
    return it != Handles().end() && it->second == kind;
}

Connection &DatabaseBinding::Open() const
{
    if (!connection) Throw(LNERR_DATABASE_NOT_OPEN);
    return *connection;
}

NoteState::~NoteState()
{
    if (open) UnregisterHandle(this);
}

void NoteState::Open()
{
    if (summary.id == 0) {  // a new note has nothing stored yet
        if (!open) RegisterHandle(this, HandleKind::Note);
        open = true;
        return;
    }
    auto loaded = connection->LoadItems(summary.id);
    // One query in the usual case; only a note without items is looked up on its own.
    if (loaded.empty() && !connection->FindNote(summary.id)) Throw(LNERR_NOTE_DELETED);
    items = std::move(loaded);
    if (!open) RegisterHandle(this, HandleKind::Note);
    open = true;
}

void NoteState::Close()
{
    if (open) UnregisterHandle(this);
    open = false;
    items.clear();
}

void NoteState::RequireOpen() const
{
    if (!open) Throw(LNERR_NOTE_NOT_OPEN);
}

void NoteState::Save()
{
    RequireOpen();
    // Documents need Editor access and every other class Designer access, checked before anything
    // is written.
    connection->Require(summary.noteClass == NOTE_CLASS_DOCUMENT ? LNACCESSLEVEL_EDITOR
                                                                 : LNACCESSLEVEL_DESIGNER);
    // Title and flags are taken from the items at each save, so the stored summary matches them.
    summary.title = JoinTexts(Find("$TITLE"), "|");
    summary.flags = JoinTexts(Find("$Flags"), "");
    connection->StoreNote(summary, items);
}

Item *NoteState::Find(const std::string &name)
{
    for (auto &item : items)
        if (text::EqualsIgnoringCase(item.name, name)) return &item;
    return nullptr;
}

void NoteState::SetItem(Item item)
{
    RequireOpen();
    if (item.name.empty()) Throw(LNERR_EMPTY_NAME);
    item.name = text::FromAnsiOrUtf8(item.name);
    for (auto &t : item.texts)
        t = text::FromAnsiOrUtf8(t);
    for (auto &e : item.richText)
        e.text = text::FromAnsiOrUtf8(e.text);
    // Names match without regard to case, so setting an item whose name differs only in case
    // replaces the existing one at its position.
    if (Item *existing = Find(item.name))
        *existing = std::move(item);
    else
        items.push_back(std::move(item));
}

bool NoteState::RemoveItem(const std::string &name)
{
    RequireOpen();
    for (auto it = items.begin(); it != items.end(); ++it)
        if (text::EqualsIgnoringCase(it->name, name)) {
            items.erase(it);
            return true;
        }
    return false;
}

std::shared_ptr<NoteState> CopyNote(const NoteState &source, std::shared_ptr<Connection> target,
                                    std::shared_ptr<DatabaseBinding> binding)
{
    auto copy = std::make_shared<NoteState>();
    copy->connection = std::move(target);
    copy->binding = std::move(binding);
    copy->summary.noteClass = source.summary.noteClass;
    copy->summary.flags = source.summary.flags;
    copy->summary.title = source.summary.title;
    // A closed source has no items in memory, so they are read from its own connection.
    copy->items = source.open ? source.items : source.connection->LoadItems(source.summary.id);
    copy->open = true;
    RegisterHandle(copy.get(), HandleKind::Note);
    return copy;
}

UnitOfWorkState::UnitOfWorkState(std::shared_ptr<Connection> c, bool wholeUnit)
    : connection(std::move(c))
{
    if (!connection) Throw(LNERR_DATABASE_NOT_OPEN);
    connection->Begin(wholeUnit);
}

UnitOfWorkState::~UnitOfWorkState()
{
    if (finished) return;
    try {
        connection->Rollback();
    } catch (...) {
        // Nothing more can be done here: the connection drops the transaction on close.
    }
}

void UnitOfWorkState::Commit()
{
    // A second Commit is an argument error.
    if (finished) Throw(LNERR_INVALID_ARGUMENT);
    connection->Commit();
    // Set only after Commit returns, so a failed commit is still rolled back by the destructor.
    finished = true;
}

const Item &ItemRef::Read() const
{
    // An ItemRef without a note holds its item by value in local.
    if (!note) return local;
    note->RequireOpen();
    const Item *item = note->Find(name);
    if (!item) Throw(LNERR_NOT_FOUND);
    return *item;
}

Item &ItemRef::Write()
{
    if (!note) return local;
    note->RequireOpen();
    Item *item = note->Find(name);
    if (!item) Throw(LNERR_NOT_FOUND);
    return *item;
}

}  // namespace lnimpl
