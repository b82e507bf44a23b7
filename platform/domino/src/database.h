// A database object: the database held open through the administration API for the object's
// whole life, and the profile documents handed out from it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "com/auto_object.h"
#include "failures.h"
#include "notes/admin.h"
#include "notesapi/domino.h"

namespace domino {

class Database final : public com::AutoObject<IDatabase> {
public:
    Database(ITypeInfo *info, com::ModuleUsage &usage, notes::admin::Database database,
             std::string server, std::string path);

    HRESULT STDMETHODCALLTYPE get_Title(BSTR *Title) override;
    HRESULT STDMETHODCALLTYPE get_CurrentAccessLevel(LONG *CurrentAccessLevel) override;
    HRESULT STDMETHODCALLTYPE get_FileName(BSTR *FileName) override;
    HRESULT STDMETHODCALLTYPE get_FilePath(BSTR *FilePath) override;
    HRESULT STDMETHODCALLTYPE get_Server(BSTR *Server) override;
    HRESULT STDMETHODCALLTYPE get_ReplicaID(BSTR *ReplicaID) override;
    HRESULT STDMETHODCALLTYPE get_IsOpen(VARIANT_BOOL *IsOpen) override;
    HRESULT STDMETHODCALLTYPE GetProfileDocument(BSTR ProfileName, BSTR UniqueKey,
                                                 IDocument **Document) override;

    // What a failure while doing `action` to this database reports.
    Attempt attempt(std::string action, REFIID iid) const;
    notes::admin::Database &store() { return database_; }
    // A document object of this database ends: the next fetch makes a new one.
    void forgetProfile(IDocument *document);

private:
    HRESULT text(BSTR *out, std::string (Database::*read)() const);
    std::string title() const { return database_.Title(); }
    std::string fileName() const { return database_.FileName(); }
    std::string filePath() const;
    std::string server() const { return server_; }
    std::string replicaId() const { return database_.ReplicaId(); }

    notes::admin::Database database_;
    std::string server_;
    std::string path_;
    // Living profile document objects by name and key; each holds a reference to this object,
    // so these are not references (they forget themselves as they end).
    std::map<std::pair<std::string, std::string>, IDocument *> profiles_;  // folded
};

// Opens the database and hands out its object.
HRESULT openDatabase(const notes::admin::Workstation &workstation, const std::string &server,
                     const std::string &path, IDatabase **out);

}  // namespace domino
