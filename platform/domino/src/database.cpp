/*
 * Serves a database opened through the administration API as an automation object, keeping the
 * server and path as given. Readers run through guarded with an Attempt naming the action, server
 * and path, so failure sentences carry them. Profile documents are cached by case-folded name and
 * key without holding references. Each document removes its own entry through forgetProfile as it
 * ends, so a later fetch returns the living object or makes a new one.
 */
#include "database.h"

#include <algorithm>

#include "document.h"
#include "type_library.h"
#include "values.h"
#include "win/case_folding.h"

namespace domino {

Database::Database(ITypeInfo *info, com::ModuleUsage &usage, notes::admin::Database database,
                   std::string server, std::string path)
    : AutoObject(info, usage), database_(std::move(database)), server_(std::move(server)),
      path_(std::move(path))
{}

Attempt Database::attempt(std::string action, REFIID iid) const
{
    return Attempt{std::move(action), server_, path_, iid};
}

// Folders separated by backslashes, as the Notes client shows database paths.
std::string Database::filePath() const
{
    // E.g. "apps/sales.nsf" is shown as "apps\sales.nsf", while path_ keeps the form the database
    // was opened with.
    std::string shown = path_;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

// Shared by the text getters, where read names a private member reader. *out is nulled first so it
// stays null when the reader fails.
HRESULT Database::text(BSTR *out, std::string (Database::*read)() const)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return guarded(attempt("Cannot read", IID_IDatabase), [&] {
        *out = newBstr((this->*read)());
        return S_OK;
    });
}

HRESULT Database::get_Title(BSTR *Title) { return text(Title, &Database::title); }
HRESULT Database::get_FileName(BSTR *FileName) { return text(FileName, &Database::fileName); }
HRESULT Database::get_FilePath(BSTR *FilePath) { return text(FilePath, &Database::filePath); }
HRESULT Database::get_Server(BSTR *Server) { return text(Server, &Database::server); }
HRESULT Database::get_ReplicaID(BSTR *ReplicaID) { return text(ReplicaID, &Database::replicaId); }

HRESULT Database::get_CurrentAccessLevel(LONG *CurrentAccessLevel)
{
    if (!CurrentAccessLevel) return E_POINTER;
    return guarded(attempt("Cannot read the access level of", IID_IDatabase), [&] {
        *CurrentAccessLevel = database_.AccessLevel();
        return S_OK;
    });
}

HRESULT Database::get_IsOpen(VARIANT_BOOL *IsOpen)
{
    if (!IsOpen) return E_POINTER;
    *IsOpen = VARIANT_TRUE;  // the object exists only over an open database
    return S_OK;
}

HRESULT Database::GetProfileDocument(BSTR ProfileName, BSTR UniqueKey, IDocument **Document)
{
    if (!Document) return E_POINTER;
    *Document = nullptr;
    const auto nameText = textOf(ProfileName), keyText = textOf(UniqueKey);
    // textOf yields nothing for text with an embedded NUL. The message names the profile name when
    // that failed, otherwise the key.
    if (!nameText || !keyText)
        return fail(attempt("Cannot get a profile document of", IID_IDatabase),
                    std::string("the ") + (nameText ? "unique key" : "profile name") +
                        " holds a NUL character",
                    E_INVALIDARG);
    const std::string &name = *nameText, &key = *keyText;
    const Attempt failure =
        attempt("Cannot get the profile document \"" + name + "\" of", IID_IDatabase);
    // An empty key is allowed, but an empty profile name is not.
    if (name.empty()) return fail(failure, "the profile name is empty", E_INVALIDARG);
    const auto folded = std::make_pair(win::text::FoldCase(name), win::text::FoldCase(key));
    // A hit adds a reference for the caller, since the map holds none of its own.
    if (auto found = profiles_.find(folded); found != profiles_.end()) {
        found->second->AddRef();
        *Document = found->second;
        return S_OK;
    }
    return guarded(failure, [&] {
        HRESULT hr = makeDocument(this, database_.ProfileDocument(name, key),
                                  "the profile document \"" + name + "\"", Document);
        // Only a successfully made document is cached under the folded pair, so "Setup" and
        // "SETUP" with the same key share one object.
        if (SUCCEEDED(hr)) profiles_[folded] = *Document;
        return hr;
    });
}

void Database::forgetProfile(IDocument *document)
{
    // Removes every entry that points at this document, compared by pointer.
    std::erase_if(profiles_, [document](const auto &entry) { return entry.second == document; });
}

HRESULT openDatabase(const notes::admin::Workstation &workstation, const std::string &server,
                     const std::string &path, IDatabase **out)
{
    // An empty path fails before any lookup, and the message mentions the server only when one was
    // given.
    if (path.empty()) {
        const Attempt unnamed{"Cannot open a database" + (server.empty() ? "" : " on " + server),
                              {},
                              {},
                              IID_ISession};
        return fail(unnamed, "no file path was given", E_INVALIDARG);
    }
    const Attempt failure{"Cannot open", server, path, IID_ISession};
    return guarded(failure, [&] {
        const auto file = notes::admin::ResolveDatabasePath(workstation, server, path);
        auto database = notes::admin::Database::Open(file, workstation.userName);
        return makeObject<Database>(IID_IDatabase, out, std::move(database), server, path);
    });
}

}  // namespace domino
