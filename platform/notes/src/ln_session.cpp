// LNNotesSession: the workstation, its servers and their databases.
#include "connection_share.h"
#include "database_listing.h"
#include "impl.h"
#include "notesapi/lncpp.h"
#include "text.h"
#include "workstation.h"

using namespace lnimpl;

namespace {

const notes::admin::Workstation &Initialized(const std::unique_ptr<SessionState> &state)
{
    if (!state->workstation) Throw(LNERR_SESSION_NOT_INITIALIZED);
    return *state->workstation;
}

// An empty name means local and stays empty. A known server is replaced by its canonical name, and
// an unknown name is handed back as given.
std::string CanonicalServer(const notes::admin::Workstation &ws, const std::string &server)
{
    if (server.empty()) return {};
    const auto *entry = FindServer(ws, server);
    return entry ? entry->canonicalName : server;
}

}  // namespace

LNNotesSession::LNNotesSession() : state_(std::make_unique<SessionState>()) {}
LNNotesSession::~LNNotesSession() = default;

// A failed load clears any workstation left by an earlier call, so the session reads as
// uninitialized and keeps no stale settings. A null ini file is passed on as an empty path.
LNSTATUS LNNotesSession::Initialize(LNINT, int, char **, const char *iniFile)
{
    try {
        state_->workstation = std::make_shared<const notes::admin::Workstation>(
            notes::admin::LoadWorkstation(iniFile ? iniFile : ""));
    } catch (LNSTATUS s) {
        state_->workstation.reset();
        return s;
    }
    return LNNOERROR;
}

LNBOOL LNNotesSession::IsInitialized() const { return state_->workstation != nullptr; }

// Bindings made earlier hold their own reference to the workstation, so databases obtained before
// Term keep it.
LNSTATUS LNNotesSession::Term(LNINT)
{
    state_->workstation.reset();
    return LNNOERROR;
}

LNString LNNotesSession::GetUserName() const { return LNString(Initialized(state_).userName); }

LNSTATUS LNNotesSession::GetServerNames(LNText *names) const
{
    const auto &ws = Initialized(state_);
    if (!names) return LNERR_INVALID_ARGUMENT;
    LNText list;
    // Only servers marked as listed are added, in the workstation's order, each appended with
    // flags 1.
    for (const auto &server : ws.servers)
        if (server.listed) list.SetValue(LNString(server.canonicalName), 1);
    *names = list;
    return LNNOERROR;
}

LNString LNNotesSession::AbbreviateName(const LNString &name) const
{
    return LNString(notes::admin::AbbreviateName(name.Utf8()));
}

LNBOOL LNNotesSession::IsServerAvailable(const LNString &server) const
{
    const auto &ws = Initialized(state_);
    // A null server stands for the local data directory.
    if (server.IsNull()) return IsReadableFolder(ws.dataDirectory);
    const auto *entry = FindServer(ws, server.Utf8());
    return entry && IsReadableFolder(entry->dataRoot);
}

// Display paths are relative to the root, not to the listed folder. For example, listing "mail"
// under the root gives the prefix "mail/", so "a.nsf" shows as mail\a.nsf. Listing the root itself
// gives ".", and so no prefix. Only databases on a named server record the root, and the title
// found while listing is cached.
LNSTATUS LNNotesSession::GetDatabases(LNDatabaseArray *databases, const LNString &server,
                                      const LNString &directory, LNINT options) const
{
    const auto &ws = Initialized(state_);
    if (!databases) return LNERR_INVALID_ARGUMENT;
    databases->DeleteAll();
    try {
        const auto root = RootOf(ws, server.Utf8());
        const auto folder = FolderToList(ws, server.Utf8(), directory.Utf8());
        const std::string canonical = CanonicalServer(ws, server.Utf8());
        const bool confine = !server.IsNull();
        const auto inRoot = folder.lexically_relative(root).generic_string();
        const std::string prefix = inRoot == "." ? std::string() : inRoot + "/";
        for (auto &listed : ListDatabases(root, folder, options, confine)) {
            auto binding = std::make_shared<DatabaseBinding>();
            binding->workstation = state_->workstation;
            binding->server = canonical;
            binding->displayPath = WithBackslashes(prefix + listed.relativePath);
            binding->file = folder / listed.relativePath;
            if (confine) binding->root = root;
            binding->title = std::move(listed.title);
            LNDatabase db;
            db.binding_ = binding;
            databases->Append(db);
        }
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}

// The file must exist and, unless a shared connection already holds it, read as a database, with
// Busy and NotDatabase turned into statuses. db is assigned only at the end, so on every failure
// it keeps its old binding.
LNSTATUS LNNotesSession::GetDatabase(const LNString &path, LNDatabase *db,
                                     const LNString &server) const
{
    const auto &ws = Initialized(state_);
    if (!db) return LNERR_INVALID_ARGUMENT;
    try {
        auto binding = std::make_shared<DatabaseBinding>();
        binding->file = notes::admin::ResolveDatabasePath(ws, server.Utf8(), path.Utf8());
        // The path was checked just now; a server's file is checked again whenever it is
        // opened, against what is then opened, since links may change in between.
        if (!server.IsNull()) binding->root = RootOf(ws, server.Utf8());
        std::error_code ec;
        if (!std::filesystem::exists(binding->file, ec)) return LNERR_FILE_NOT_FOUND;
        // A connection shared for the file holds the title already: no second handle.
        if (const auto shared = OfferedConnection(binding->file, ws.userName, binding->root)) {
            binding->title = shared->Info("title");
        } else {
            switch (ReadTitle(binding->file, binding->title, binding->root)) {
            case TitleRead::Database: break;
            case TitleRead::Busy: return LNERR_DATABASE_BUSY;
            case TitleRead::NotDatabase: return LNERR_NOT_A_DATABASE;
            }
        }
        binding->workstation = state_->workstation;
        binding->server = CanonicalServer(ws, server.Utf8());
        binding->displayPath = WithBackslashes(path.Utf8());
        db->binding_ = binding;
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}
