// The notes of a database file and their items: listing, reading, storing and deleting, each
// write in one transaction with the note's name-index rows and the checks of store_rules.cpp.
#include <sqlite3.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

#include "codec.h"
#include "fault_points.h"
#include "query.h"
#include "text.h"

namespace lnimpl {
namespace {

using notes::admin::Item;
using notes::admin::ItemType;
using notes::admin::NoteSummary;
using notes::testing::WriteKind;

constexpr NOTEID kNoteIdStep = 4;
constexpr NOTEID kLastNoteId = 0xFFFFFFFE;
constexpr uint64_t kPastLastNoteId = uint64_t{kLastNoteId} + kNoteIdStep;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string RandomHex(std::size_t digits)
{
    // Drawn from the kernel's random source at every call: UNIDs and replica IDs must differ
    // across every process of a fleet, forked ones included, which no seeded engine promises.
    std::vector<unsigned char> bytes((digits + 1) / 2);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(LNERR_STORAGE);
        }
        filled += static_cast<std::size_t>(n);
    }
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += hex[(bytes[i / 2] >> (i % 2 ? 0 : 4)) & 0xF];
    return out;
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
    if (!q.Step()) return std::nullopt;
    return SummaryOf(q);
}

std::optional<NoteSummary> Connection::FindNoteByUnid(const std::string &unid) const
{
    Query q(*this, "SELECT id, unid, class, flags, title, sequence, modified FROM notes "
                   "WHERE unid=?");
    q.Bind(1, unid);
    if (!q.Step()) return std::nullopt;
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
        case 0x0001:
        case 0x0300:
        case 0x0301:
        case 0x0400:
        case 0x0500:
        case 0x0501: item.type = static_cast<ItemType>(type); break;
        default: Throw(LNERR_NOTE_DAMAGED);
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
    // The mark as stored is decimal digits; anything else is damage, not a number to guess
    // from. A number past every ID says the range is used up.
    const std::string stored = Info("next_note_id");
    uint64_t next = 0;
    for (const char c : stored) {
        if (c < '0' || c > '9') Throw(LNERR_NOT_A_DATABASE);
        next = std::min(next * 10 + static_cast<uint64_t>(c - '0'), kPastLastNoteId);
    }
    // Never an ID at or below one in use, even if the mark was damaged or lowered.
    Query max(*this, "SELECT max(id) FROM notes");
    if (max.Step() && max.Int(0) >= static_cast<int64_t>(next))
        next = static_cast<uint64_t>(max.Int(0)) + kNoteIdStep;
    next = std::max<uint64_t>(next, kFirstNoteId);
    // Onto the IDs Notes hands out: 0x102, 0x106, 0x10A ...
    next += (kNoteIdStep + kFirstNoteId % kNoteIdStep - next % kNoteIdStep) % kNoteIdStep;
    if (next > kLastNoteId) Throw(LNERR_NO_NOTE_ID_LEFT);
    SetInfo("next_note_id", std::to_string(next + kNoteIdStep));
    return static_cast<NOTEID>(next);
}

void Connection::StoreNote(NoteSummary &summary, const std::vector<Item> &items)
{
    NoteSummary next = summary;
    WriteScope scope(*this);
    ApplyStoreRules(next, items);
    const bool isNew = next.id == 0;
    // A UNID given to a new note (an import keeping a note's identity) names one note only.
    if (isNew && !next.unid.empty() && FindNoteByUnid(next.unid)) Throw(LNERR_INVALID_ARGUMENT);
    if (isNew) next.id = AllocateNoteId();
    if (next.unid.empty()) next.unid = RandomHex(32);
    next.sequence += 1;
    next.modified = std::max(NowMs(), next.modified + 1);
    {
        // A new note's row is inserted, never merged into a row of the same ID.
        Query q(*this, isNew ? "INSERT INTO notes(id, unid, class, flags, title, sequence, "
                               "modified) VALUES(?, ?, ?, ?, ?, ?, ?)"
                             : "INSERT INTO notes(id, unid, class, flags, title, sequence, "
                               "modified) VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE "
                               "SET class=excluded.class, flags=excluded.flags, "
                               "title=excluded.title, sequence=excluded.sequence, "
                               "modified=excluded.modified");
        q.Bind(1, next.id).Bind(2, next.unid).Bind(3, next.noteClass).Bind(4, next.flags);
        q.Bind(5, next.title).Bind(6, next.sequence).Bind(7, next.modified).Step();
    }
    IndexNames(next.id, next.title);
    faults::BeforeWrite(file_, WriteKind::Note, next.title);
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
    Query q(*this,
            "SELECT DISTINCT note_id FROM items WHERE name=? COLLATE NOCASE ORDER BY note_id");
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
    faults::BeforeWrite(file_, WriteKind::NoteDelete);
    Query items(*this, "DELETE FROM items WHERE note_id=?");
    items.Bind(1, id).Step();
    UnindexNames(id);
    scope.Commit();
    return deleted;
}

}  // namespace lnimpl
