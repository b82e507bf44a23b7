// LNDatabase and LNUnitOfWork.
#include "impl.h"
#include "notes/same_items.h"
#include "notes/subform_target.h"
#include "notesapi/lncpp.h"

using namespace lnimpl;
using notes::admin::NoteSummary;

namespace {

// Every LNDatabase member that needs a file comes through here, so a database object never given a
// binding by the session throws LNERR_DATABASE_NOT_BOUND instead of dereferencing a null binding.
DatabaseBinding &Bound(const std::shared_ptr<DatabaseBinding> &binding)
{
    if (!binding) Throw(LNERR_DATABASE_NOT_BOUND);
    return *binding;
}

// Joins the bound check with the binding's Open(), so callers get a Connection reference or a
// thrown status, never a null.
Connection &OpenConnection(const std::shared_ptr<DatabaseBinding> &binding)
{
    return Bound(binding).Open();
}

// Makes a new NoteState for a found note. It copies the binding's current connection pointer and
// keeps the binding, so LNNote::GetDatabase can rebuild an LNDatabase from it. Each call gives a
// separate state, so two LNNote objects fetched for the same note do not share open items.
std::shared_ptr<NoteState> Bind(const std::shared_ptr<DatabaseBinding> &binding,
                                const NoteSummary &summary)
{
    auto state = std::make_shared<NoteState>();
    state->connection = binding->connection;
    state->binding = binding;
    state->summary = summary;
    return state;
}

}  // namespace

namespace lnimpl {

// The kind-generic operations; LNDatabase's member functions name the kind.
struct DesignAccess {
    // Failures come back two ways. An unbound database throws from OpenConnection, and this
    // happens before the null out pointer is checked. A null out pointer, an empty name, a damaged
    // file or index, and a miss are returned as status codes. On success the out note is rebound
    // to the found note, replacing its earlier state.
    static LNSTATUS Get(const std::shared_ptr<DatabaseBinding> &binding, DesignKind kind,
                        const LNString &name, LNNote *out)
    {
        Connection &c = OpenConnection(binding);
        if (!out) return LNERR_INVALID_ARGUMENT;
        if (name.IsNull()) return LNERR_EMPTY_NAME;
        std::optional<NoteSummary> found;
        try {
            found = FindDesign(c, kind, name.Utf8());
        } catch (LNSTATUS s) {
            // FindDesign reports damage by throwing; here the throw becomes the return status, so
            // callers of Get see a status and not an exception.
            return s;  // a damaged file or name index
        }
        if (!found) return NotFoundStatus;
        static_cast<LNNote *>(out)->state_ = Bind(binding, *found);
        return LNNOERROR;
    }

    // Unlike Get, this lets every thrown status escape, including one from a damaged file, and an
    // empty name goes to FindDesign unchanged.
    static LNBOOL Exists(const std::shared_ptr<DatabaseBinding> &binding, DesignKind kind,
                         const LNString &name)
    {
        return FindDesign(OpenConnection(binding), kind, name.Utf8()).has_value();
    }

    // The access needed follows the source note's class: a document needs Editor, and any other
    // class needs Designer. For example, copying a form with Editor access throws from Require
    // before anything is copied. The copy is bound to this database's connection. store decides
    // whether it is saved at once, and out, when given, is pointed at the copy.
    static LNSTATUS Create(const std::shared_ptr<DatabaseBinding> &binding, const LNNote &source,
                           LNNote *out, bool store)
    {
        Connection &c = OpenConnection(binding);
        const auto &sourceState = source.state_;
        if (!sourceState) Throw(LNERR_NOTE_NOT_BOUND);
        c.Require(sourceState->summary.noteClass == NOTE_CLASS_DOCUMENT ? LNACCESSLEVEL_EDITOR
                                                                        : LNACCESSLEVEL_DESIGNER);
        auto copy = CopyNote(*sourceState, binding->connection, binding);
        if (store) copy->Save();
        if (out) out->state_ = copy;
        return LNNOERROR;
    }

    // Reports every failure by throwing, a miss included. The Designer check comes before the
    // lookup, so a user below Designer is refused before any name is looked up.
    static LNSTATUS Delete(const std::shared_ptr<DatabaseBinding> &binding, DesignKind kind,
                           const LNString &name)
    {
        Connection &c = OpenConnection(binding);
        if (name.IsNull()) Throw(LNERR_EMPTY_NAME);
        c.Require(LNACCESSLEVEL_DESIGNER);
        const auto found = FindDesign(c, kind, name.Utf8());
        if (!found) Throw(NotFoundStatus);
        c.DeleteNote(found->id);
        return LNNOERROR;
    }

    // Id 0 is refused outright. The found note must suit the out object's class through
    // AcceptsNote: a plain LNNote accepts any note, while an LNForm accepts only what KindOf calls
    // a form. On a mismatch LNERR_WRONG_NOTE_CLASS is thrown and out keeps its old state.
    static LNSTATUS GetNote(const std::shared_ptr<DatabaseBinding> &binding, NOTEID id, LNNote *out)
    {
        Connection &c = OpenConnection(binding);
        if (!out) Throw(LNERR_INVALID_ARGUMENT);
        if (id == 0) Throw(LNERR_INVALID_NOTEID);
        const auto found = c.FindNote(id);
        if (!found) Throw(LNERR_NOTE_DELETED);
        if (!out->AcceptsNote(found->noteClass, found->flags)) Throw(LNERR_WRONG_NOTE_CLASS);
        out->state_ = Bind(binding, *found);
        return LNNOERROR;
    }

    // The items of an open note, for comparing notes.
    static const std::vector<notes::admin::Item> &OpenItems(const LNNote &note)
    {
        if (!note.state_) Throw(LNERR_NOTE_NOT_BOUND);
        note.state_->RequireOpen();
        return note.state_->items;
    }
};

}  // namespace lnimpl

// Both notes must be bound and open; otherwise the throw from OpenItems escapes to the caller.
LNBOOL LNHaveSameItems(const LNNote &first, const LNNote &second)
{
    return notes::admin::SameItems(DesignAccess::OpenItems(first), DesignAccess::OpenItems(second));
}

std::optional<std::string> LNWhySubformCannotBeAppended(const LNForm &form)
{
    return notes::admin::WhySubformCannotBeAppended(DesignAccess::OpenItems(form));
}

// The copies share one binding, so opening or closing through one copy is seen by every other
// copy.
LNDatabase::LNDatabase() = default;
LNDatabase::LNDatabase(const LNDatabase &other) = default;
LNDatabase &LNDatabase::operator=(const LNDatabase &other) = default;
LNDatabase::~LNDatabase() = default;

// A second call on an already open binding returns at once without reopening. Each real open reads
// the title again from dbinfo, replacing the one that was stored when the database was listed or
// looked up. If either step throws, the status is returned instead.
LNSTATUS LNDatabase::Open(LNINT)
{
    if (!binding_) return LNERR_DATABASE_NOT_BOUND;
    if (binding_->connection) return LNNOERROR;
    try {
        binding_->connection =
            Connection::Open(binding_->file, binding_->workstation->userName, binding_->root);
        binding_->title = binding_->connection->Info("title");
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}

LNBOOL LNDatabase::IsOpen() const { return binding_ && binding_->connection; }

// Only the binding's connection pointer is reset. NoteStates made by Bind copied that pointer when
// they were made, so they are not reached by this reset.
LNSTATUS LNDatabase::Close()
{
    if (binding_) binding_->connection.reset();
    return LNNOERROR;
}

// Needs a binding but not an open connection: the title is the one cached at listing, lookup or
// the last Open.
LNString LNDatabase::GetTitle() const { return LNString(Bound(binding_).title); }
LNString LNDatabase::GetFilepath() const { return LNString(Bound(binding_).displayPath); }
LNString LNDatabase::GetFilename() const
{
    return LNString(Bound(binding_).file.filename().string());
}
LNString LNDatabase::GetServer() const { return LNString(Bound(binding_).server); }
// Unlike the title, the replica ID is read live, so the database must be open.
LNString LNDatabase::GetReplicaID() const
{
    return LNString(OpenConnection(binding_).Info("replica_id"));
}
LNINT LNDatabase::GetAccessLevel() const { return OpenConnection(binding_).AccessLevel(); }

// The handle is the address of the Connection, so it has meaning only while that Connection object
// lives.
DBHANDLE LNDatabase::GetDatabaseHandle(LNINT) const
{
    return reinterpret_cast<DBHANDLE>(&OpenConnection(binding_));
}

// The array is emptied first, so after a caught status it may hold the forms appended before the
// failure. Notes of the form class are sorted again by KindOf, and only those it reports as
// DesignKind::Form are kept.
LNSTATUS LNDatabase::GetForms(LNFormArray *forms) const
{
    Connection &c = OpenConnection(binding_);
    if (!forms) return LNERR_INVALID_ARGUMENT;
    forms->DeleteAll();
    try {
        for (const auto &summary : c.Notes(NOTE_CLASS_FORM))
            if (KindOf(summary.noteClass, summary.flags) == DesignKind::Form) {
                LNForm form;
                static_cast<LNNote &>(form).state_ = Bind(binding_, summary);
                forms->Append(form);
            }
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}

LNSTATUS LNDatabase::GetFormXYZ(const LNString &name, LNForm *form) const
{
    return DesignAccess::Get(binding_, DesignKind::Form, name, form);
}
LNBOOL LNDatabase::FormExists(const LNString &name) const
{
    return DesignAccess::Exists(binding_, DesignKind::Form, name);
}
LNSTATUS LNDatabase::GetSubform(const LNString &name, LNSubform *subform) const
{
    return DesignAccess::Get(binding_, DesignKind::Subform, name, subform);
}
LNBOOL LNDatabase::SubformExists(const LNString &name) const
{
    return DesignAccess::Exists(binding_, DesignKind::Subform, name);
}
LNSTATUS LNDatabase::GetAgent(const LNString &name, LNAgent *agent) const
{
    return DesignAccess::Get(binding_, DesignKind::Agent, name, agent);
}
LNBOOL LNDatabase::AgentExists(const LNString &name) const
{
    return DesignAccess::Exists(binding_, DesignKind::Agent, name);
}
// Only library type 0 is served. Any other type is refused before the binding is touched, so even
// an unbound database gets LNERR_INVALID_ARGUMENT here.
LNSTATUS LNDatabase::GetScriptLibrary(const LNString &name, LNScriptLibrary *library,
                                      LNINT libraryType) const
{
    if (libraryType != 0) return LNERR_INVALID_ARGUMENT;
    return DesignAccess::Get(binding_, DesignKind::ScriptLibrary, name, library);
}
// Because of the short circuit, a nonzero type answers false without opening the database.
LNBOOL LNDatabase::ScriptLibraryExists(const LNString &name, LNINT libraryType) const
{
    return libraryType == 0 && DesignAccess::Exists(binding_, DesignKind::ScriptLibrary, name);
}

LNSTATUS LNDatabase::CreateForm(const LNForm &source, LNForm *newForm)
{
    return DesignAccess::Create(binding_, source, newForm, true);
}
LNSTATUS LNDatabase::CreateSubform(const LNSubform &source, LNSubform *newSubform)
{
    return DesignAccess::Create(binding_, source, newSubform, true);
}
LNSTATUS LNDatabase::CreateAgent(const LNAgent &source, LNAgent *newAgent)
{
    return DesignAccess::Create(binding_, source, newAgent, newAgent == nullptr);
}
LNSTATUS LNDatabase::CreateScriptLibrary(const LNScriptLibrary &source, LNScriptLibrary *newLibrary)
{
    return DesignAccess::Create(binding_, source, newLibrary, true);
}
LNSTATUS LNDatabase::CreateNote(const LNNote &source, LNNote *newNote)
{
    return DesignAccess::Create(binding_, source, newNote, true);
}

LNSTATUS LNDatabase::DeleteFormXYZ(const LNString &name)
{
    return DesignAccess::Delete(binding_, DesignKind::Form, name);
}
LNSTATUS LNDatabase::DeleteSubform(const LNString &name)
{
    return DesignAccess::Delete(binding_, DesignKind::Subform, name);
}
LNSTATUS LNDatabase::DeleteAgent(const LNString &name)
{
    return DesignAccess::Delete(binding_, DesignKind::Agent, name);
}
// Unlike GetScriptLibrary, a nonzero type is thrown here rather than returned.
LNSTATUS LNDatabase::DeleteScriptLibrary(const LNString &name, LNINT libraryType)
{
    if (libraryType != 0) Throw(LNERR_INVALID_ARGUMENT);
    return DesignAccess::Delete(binding_, DesignKind::ScriptLibrary, name);
}

LNSTATUS LNDatabase::GetNote(NOTEID noteId, LNNote *note) const
{
    return DesignAccess::GetNote(binding_, noteId, note);
}

// Bound throws for an unbound database before any UnitOfWorkState is made.
LNUnitOfWork::LNUnitOfWork(LNDatabase &database)
    : state_(std::make_unique<UnitOfWorkState>(Bound(database.binding_).connection))
{}

LNUnitOfWork::~LNUnitOfWork() = default;

void LNUnitOfWork::Commit() { state_->Commit(); }
