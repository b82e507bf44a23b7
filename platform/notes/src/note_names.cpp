// The name index of a database file: one row per case-folded name or alias of every note that
// has a $TITLE, so that a look-up by name reads a few rows instead of every note of the class.
// The rows are written in the same transaction as the note, so every connection and process
// sees the index and the notes agree. Every hit is confirmed against the note's own title, so
// a damaged row is reported (LNERR_NAME_INDEX_DAMAGED) and never acted on; RebuildNameIndex
// repairs it. Which kind of design note a row stands for (form or subform, agent or script
// library...) is still told from the note's class and $Flags.
#include <utility>

#include "codec.h"
#include "impl.h"
#include "query.h"

namespace lnimpl {
namespace {

using notes::admin::NoteSummary;

constexpr const char *kNameIndexSchema = R"(
CREATE TABLE note_names(name TEXT NOT NULL, note_id INTEGER NOT NULL,
                        PRIMARY KEY(name, note_id)) WITHOUT ROWID;
CREATE INDEX note_names_by_note ON note_names(note_id);
)";

}  // namespace

void Connection::CreateNameIndex()
{
    Execute(kNameIndexSchema);
    IndexEveryNote();
}

void Connection::RebuildNameIndex()
{
    WriteScope scope(*this);
    Execute("DELETE FROM note_names");
    IndexEveryNote();
    scope.Commit();
}

void Connection::IndexEveryNote()
{
    std::vector<std::pair<NOTEID, std::string>> titled;
    {
        Query q(*this, "SELECT id, title FROM notes WHERE title != ''");
        while (q.Step())
            titled.emplace_back(static_cast<NOTEID>(q.Int(0)), q.Text(1));
    }
    for (const auto &[id, title] : titled)
        IndexNames(id, title);
}

void Connection::IndexNames(NOTEID id, const std::string &title)
{
    UnindexNames(id);
    for (const auto &key : codec::TitleKeys(codec::DecodeTitle(title))) {
        Query q(*this, "INSERT INTO note_names(name, note_id) VALUES(?, ?)");
        q.Bind(1, key).Bind(2, id).Step();
    }
}

void Connection::UnindexNames(NOTEID id)
{
    Query q(*this, "DELETE FROM note_names WHERE note_id=?");
    q.Bind(1, id).Step();
}

std::vector<NoteSummary> Connection::NotesNamed(std::string_view name, uint16_t classMask) const
{
    std::vector<NoteSummary> found;
    if (!nameIndex_) {  // a file of the previous version, not upgraded yet
        for (auto &summary : Notes(classMask))
            if (codec::TitleMatches(codec::DecodeTitle(summary.title), name))
                found.push_back(std::move(summary));
        return found;
    }
    const std::string key = codec::NameKey(name);
    if (key.empty()) return found;
    Query q(*this, "SELECT n.id, n.unid, n.class, n.flags, n.title, n.sequence, n.modified "
                   "FROM note_names k JOIN notes n ON n.id = k.note_id "
                   "WHERE k.name = ? AND (n.class & ?) != 0 ORDER BY n.id");
    q.Bind(1, key).Bind(2, classMask);
    while (q.Step()) {
        NoteSummary summary = SummaryOf(q);
        // A row that leads to a note of another name is damage: handing that note out would
        // make the caller change or delete the wrong one.
        if (!codec::TitleMatches(codec::DecodeTitle(summary.title), name))
            Throw(LNERR_NAME_INDEX_DAMAGED);
        found.push_back(std::move(summary));
    }
    return found;
}

std::vector<NoteSummary> DesignNotesNamed(const Connection &c, std::string_view name)
{
    return c.NotesNamed(name, NOTE_CLASS_ALL & ~NOTE_CLASS_DOCUMENT);
}

std::optional<NoteSummary> FindDesign(const Connection &c, DesignKind kind, std::string_view name)
{
    for (auto &summary : c.NotesNamed(name, notes::admin::NoteClassOf(kind)))
        if (KindOf(summary.noteClass, summary.flags) == kind) return std::move(summary);
    return std::nullopt;
}

}  // namespace lnimpl
