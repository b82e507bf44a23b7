// The notes of a database file and their items: listing, reading, storing and deleting, each
// write in one transaction with the note's name-index rows.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>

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

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string RandomHex(std::size_t digits)
{
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += hex[engine() & 0xF];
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
    if (next.id == 0) next.id = AllocateNoteId();
    if (next.unid.empty()) next.unid = RandomHex(32);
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
