// The administration API over the same connection and note state as the LN classes.
#include "notes/admin.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "codec.h"
#include "connection_share.h"
#include "impl.h"
#include "text.h"
#include "workstation.h"

namespace notes::admin {

using lnimpl::Connection;
using lnimpl::NoteState;
using lnimpl::Throw;

namespace {

// The title a newly created database script note gets; an existing script note keeps whatever
// title it already has.
constexpr const char *kDatabaseScriptTitle = "Database Script";

// Concatenates every text value of the item with no separator. A null item, meaning the note has
// no such item, yields an empty string rather than no result.
std::string Joined(const Item *item)
{
    std::string out;
    if (item)
        for (const auto &t : item->texts)
            out += t;
    return out;
}

}  // namespace

// ---- items ----

namespace {

// Shared start of every Item factory below: only the name, type and flags are set, and each value
// list is left empty for the factory to fill the one its type uses.
Item Make(std::string name, ItemType type, uint16_t flags)
{
    Item item;
    item.name = std::move(name);
    item.type = type;
    item.flags = flags;
    return item;
}

}  // namespace

// Paragraph and Subform carry 0 as the field type; only Field elements use it, and EncodeRichText
// writes it for Field elements alone.
RichTextElement RichTextElement::Paragraph(std::string text)
{
    return {Kind::Paragraph, std::move(text), 0};
}
RichTextElement RichTextElement::Field(std::string name, int fieldType)
{
    return {Kind::Field, std::move(name), fieldType};
}
RichTextElement RichTextElement::Subform(std::string name)
{
    return {Kind::Subform, std::move(name), 0};
}

// A Text item holds exactly one string, while TextList takes the whole vector as given, an empty
// one included.
Item Item::Text(std::string name, std::string value, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::Text, flags);
    item.texts.push_back(std::move(value));
    return item;
}
Item Item::TextList(std::string name, std::vector<std::string> values, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::TextList, flags);
    item.texts = std::move(values);
    return item;
}
Item Item::Number(std::string name, double value, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::Number, flags);
    item.numbers.push_back(value);
    return item;
}
Item Item::NumberList(std::string name, std::vector<double> values, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::NumberList, flags);
    item.numbers = std::move(values);
    return item;
}
Item Item::Time(std::string name, int64_t millisecondsUtc, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::Time, flags);
    item.times.push_back(millisecondsUtc);
    return item;
}
Item Item::RichText(std::string name, std::vector<RichTextElement> elements, uint16_t flags)
{
    Item item = Make(std::move(name), ItemType::RichText, flags);
    item.richText = std::move(elements);
    return item;
}

// ---- design titles ----

DesignTitle DecodeTitle(const std::string &title) { return lnimpl::codec::DecodeTitle(title); }
std::string EncodeTitle(const DesignTitle &title) { return lnimpl::codec::EncodeTitle(title); }

// ---- notes ----

Note::Note(std::shared_ptr<NoteState> state) : state_(std::move(state)) {}

// Each accessor forwards to the shared NoteState, so every copy of a Note sees and changes the
// same state, including profile notes cached by the database.
NOTEID Note::Id() const { return state_->summary.id; }
NoteSummary Note::Summary() const { return state_->summary; }
const std::vector<Item> &Note::Items() const { return state_->items; }
const Item *Note::FindItem(const std::string &name) const { return state_->Find(name); }
void Note::SetItem(Item item) { state_->SetItem(std::move(item)); }
bool Note::RemoveItem(const std::string &name) { return state_->RemoveItem(name); }
void Note::Save() { state_->Save(); }

// Accepts exactly 32 hex digits, and only while the note's ID is still 0. The digits are stored
// upper-case, so FindNoteByUnid, which upper-cases its argument too, finds the note whatever case
// is used. Example: a 32-digit "0a1b…" is stored as "0A1B…"; a 31-character string throws
// LNERR_INVALID_ARGUMENT.
void Note::SetUnid(const std::string &unid)
{
    const bool hex = unid.size() == 32 && std::all_of(unid.begin(), unid.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex || state_->summary.id != 0) Throw(LNERR_INVALID_ARGUMENT);
    std::string capitals = unid;
    for (char &c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    state_->summary.unid = capitals;
}

// ---- databases ----

struct Database::Impl {
    // Shared with every NoteState loaded through this database, so notes keep the connection alive
    // as long as they live.
    std::shared_ptr<Connection> connection;
    // Profile notes keyed by case-folded (name, key), so repeated ProfileDocument calls return the
    // same state, even for one created but not yet saved.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<NoteState>> profiles;

    // Builds a fresh NoteState for a known summary and opens it. Each call gives a separate state,
    // so two loads of one note do not share unsaved edits.
    std::shared_ptr<NoteState> Load(const NoteSummary &summary) const
    {
        auto state = std::make_shared<NoteState>();
        state->connection = connection;
        state->summary = summary;
        state->Open();
        return state;
    }
};

Database::Database(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// An empty user name is refused before the file is touched; the name then goes through
// FromAnsiOrUtf8 like every other caller-supplied name here.
Database Database::Create(const std::filesystem::path &file, const CreateOptions &options,
                          const std::string &userName)
{
    if (userName.empty()) Throw(LNERR_EMPTY_NAME);
    auto impl = std::make_shared<Impl>();
    impl->connection = Connection::Create(file, options, lnimpl::text::FromAnsiOrUtf8(userName));
    return Database(impl);
}

Database Database::Open(const std::filesystem::path &file, const std::string &userName)
{
    auto impl = std::make_shared<Impl>();
    impl->connection = Connection::Open(file, lnimpl::text::FromAnsiOrUtf8(userName));
    return Database(impl);
}

// With a server, the connection gets that server's root from RootOf. With an empty server, an
// empty root is passed alongside the path resolved for the workstation.
Database Database::Open(const Workstation &workstation, const std::string &server,
                        const std::string &path)
{
    const auto file = ResolveDatabasePath(workstation, server, path);
    const auto root =
        server.empty() ? std::filesystem::path() : lnimpl::RootOf(workstation, server);
    auto impl = std::make_shared<Impl>();
    impl->connection =
        Connection::Open(file, lnimpl::text::FromAnsiOrUtf8(workstation.userName), root);
    return Database(impl);
}

std::filesystem::path Database::File() const { return impl_->connection->File(); }
std::string Database::FileName() const { return impl_->connection->File().filename().string(); }
std::string Database::Title() const { return impl_->connection->Info("title"); }

// Require comes first, so a caller below Manager is stopped before SetInfo runs.
void Database::SetTitle(const std::string &title)
{
    impl_->connection->Require(LNACCESSLEVEL_MANAGER);
    impl_->connection->SetInfo("title", lnimpl::text::FromAnsiOrUtf8(title));
}

std::string Database::ReplicaId() const { return impl_->connection->Info("replica_id"); }
int Database::AccessLevel() const { return impl_->connection->AccessLevel(); }
std::vector<AclEntry> Database::Acl() const { return impl_->connection->Acl(); }

// Require comes first, so a caller below Manager is stopped before the ACL is touched.
void Database::SetAclEntry(const AclEntry &entry)
{
    impl_->connection->Require(LNACCESSLEVEL_MANAGER);
    impl_->connection->SetAclEntry(entry);
}

bool Database::RemoveAclEntry(const std::string &name)
{
    impl_->connection->Require(LNACCESSLEVEL_MANAGER);
    return impl_->connection->RemoveAclEntry(name);
}

std::vector<NoteSummary> Database::Notes(uint16_t classMask) const
{
    return impl_->connection->Notes(classMask);
}

// ID 0 is refused as invalid. An ID with no stored note reports LNERR_NOTE_DELETED, so a deleted
// note and one never stored look the same to the caller.
Note Database::OpenNote(NOTEID id) const
{
    if (id == 0) Throw(LNERR_INVALID_NOTEID);
    const auto summary = impl_->connection->FindNote(id);
    if (!summary) Throw(LNERR_NOTE_DELETED);
    return Note(impl_->Load(*summary));
}

// Upper-cases the argument to match the form SetUnid stores, so lower-case UNIDs are found too. No
// length or hex check is made here.
std::optional<NoteSummary> Database::FindNoteByUnid(const std::string &unid) const
{
    std::string capitals = unid;
    for (char &c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return impl_->connection->FindNoteByUnid(capitals);
}

// The note starts with only its class set and an ID of 0. A non-empty flags string becomes a
// $Flags text item; an empty one adds none.
Note Database::NewNote(uint16_t noteClass, const std::string &flags)
{
    auto state = std::make_shared<NoteState>();
    state->connection = impl_->connection;
    state->summary.noteClass = noteClass;
    state->Open();
    if (!flags.empty()) state->SetItem(Item::Text("$Flags", flags));
    return Note(state);
}

Note Database::NewDesignNote(NoteKind kind)
{
    return NewNote(NoteClassOf(kind), DesignFlagsOf(kind));
}

std::vector<NoteSummary> Database::DesignNotesNamed(const std::string &nameOrAlias) const
{
    return lnimpl::DesignNotesNamed(*impl_->connection, lnimpl::text::FromAnsiOrUtf8(nameOrAlias));
}

// Document and Other are refused as invalid arguments before any look-up; other kinds are matched
// by name or alias through FindDesign.
std::optional<NoteSummary> Database::FindDesignNote(NoteKind kind,
                                                    const std::string &nameOrAlias) const
{
    if (kind == NoteKind::Document || kind == NoteKind::Other) Throw(LNERR_INVALID_ARGUMENT);
    return lnimpl::FindDesign(*impl_->connection, kind, lnimpl::text::FromAnsiOrUtf8(nameOrAlias));
}

// Scans every note of the filter class and returns the first whose class and flags KindOf classes
// as the database script. If several qualify, the one listed first wins.
std::optional<NoteSummary> Database::DatabaseScriptNote() const
{
    for (const auto &s : impl_->connection->Notes(NOTE_CLASS_FILTER))
        if (KindOf(s.noteClass, s.flags) == NoteKind::DatabaseScript) return s;
    return std::nullopt;
}

void Database::RebuildNameIndex()
{
    impl_->connection->Require(LNACCESSLEVEL_DESIGNER);
    impl_->connection->RebuildNameIndex();
}

// Deleting a document needs Editor access, and any other class needs Designer. The note is looked
// up first, so a missing one fails with LNERR_NOTE_DELETED before the access check.
void Database::DeleteNote(NOTEID id)
{
    if (id == 0) Throw(LNERR_INVALID_NOTEID);
    const auto summary = impl_->connection->FindNote(id);
    if (!summary) Throw(LNERR_NOTE_DELETED);
    impl_->connection->Require(summary->noteClass == NOTE_CLASS_DOCUMENT ? LNACCESSLEVEL_EDITOR
                                                                         : LNACCESSLEVEL_DESIGNER);
    impl_->connection->DeleteNote(id);
}

// No script note gives nothing at all; a script note without $DbScript gives an empty string,
// through Joined.
std::optional<std::string> Database::DatabaseScript() const
{
    const auto summary = DatabaseScriptNote();
    if (!summary) return std::nullopt;
    auto state = impl_->Load(*summary);
    return Joined(state->Find("$DbScript"));
}

void Database::SetDatabaseScript(const std::string &text, const std::string &unid)
{
    // The look-up and the create under one write lock: parallel writers update one script.
    lnimpl::WriteScope scope(*impl_->connection);
    const auto summary = DatabaseScriptNote();
    Note note = summary ? Note(impl_->Load(*summary)) : NewDesignNote(NoteKind::DatabaseScript);
    if (!summary) note.SetItem(Item::Text("$TITLE", kDatabaseScriptTitle));
    // Only a newly created note takes the given UNID, which SetUnid allows because its ID is still
    // 0. An existing script keeps its UNID.
    if (!summary && !unid.empty()) note.SetUnid(unid);
    note.SetItem(Item::Text("$DbScript", text));
    note.Save();
    scope.Commit();
}

// Goes through DeleteNote, so the Designer access check applies. False means no script note
// existed.
bool Database::RemoveDatabaseScript()
{
    const auto summary = DatabaseScriptNote();
    if (!summary) return false;
    DeleteNote(summary->id);
    return true;
}

// Looks in this database's cache first, then in the store, and only then creates a new note. Name
// and key are folded for the look-ups, but the items keep the caller's spelling. Example:
// ("Setup", "") and ("SETUP", "") share one cache slot and return the same note.
Note Database::ProfileDocument(const std::string &name, const std::string &userKey)
{
    if (name.empty()) Throw(LNERR_EMPTY_NAME);
    const std::string foldedName = lnimpl::text::FoldCase(lnimpl::text::FromAnsiOrUtf8(name));
    const std::string foldedKey = lnimpl::text::FoldCase(lnimpl::text::FromAnsiOrUtf8(userKey));
    auto &cached = impl_->profiles[{foldedName, foldedKey}];
    if (cached) return Note(cached);
    // A new one that another writer stores first is saved as that one (the store's rule).
    if (const auto summary = impl_->connection->FindProfile(foldedName, foldedKey)) {
        cached = impl_->Load(*summary);
        return Note(cached);
    }
    Note created = NewNote(NOTE_CLASS_DOCUMENT);
    created.SetItem(Item::Text("$ProfileName", name));
    created.SetItem(Item::Text("$ProfileKey", userKey));
    // The new note is cached before it is saved, so a second call returns this same note instead
    // of creating another.
    cached = created.state_;
    return created;
}

// Offers this database's connection under this object's address for as long as the object lives;
// the destructor withdraws it.
SharedConnection::SharedConnection(const Database &database)
{
    lnimpl::OfferConnection(this, database.impl_->connection);
}

SharedConnection::~SharedConnection() { lnimpl::WithdrawConnection(this); }

// The read transaction begun here spans the snapshot's lifetime. The destructor commits, falls
// back to a rollback, and swallows both failures so that destruction never throws.
Database::Snapshot::Snapshot(const Database &database) : connection_(database.impl_->connection)
{
    connection_->BeginRead();
}

Database::Snapshot::~Snapshot()
{
    try {
        connection_->Commit();
    } catch (LNSTATUS) {
        try {
            connection_->Rollback();
        } catch (LNSTATUS) {
            // The connection drops the transaction when it closes.
        }
    }
}

// Passes true to the unit-of-work state only for Undo::WholeUnit; any other value passes false.
Database::Transaction::Transaction(Database &database, Undo undo)
    : state_(std::make_unique<lnimpl::UnitOfWorkState>(database.impl_->connection,
                                                       undo == Undo::WholeUnit))
{}

Database::Transaction::~Transaction() = default;

void Database::Transaction::Commit() { state_->Commit(); }

}  // namespace notes::admin
