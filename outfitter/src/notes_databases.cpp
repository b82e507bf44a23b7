/*
 * Wraps the NotesUtilities pickers and the Domino database reads in plain C++ calls. Each COM call
 * goes through CheckCom, so a failed HRESULT becomes EOutfitterError, while a non-zero result code
 * from a picker or the form listing gives an empty optional instead. Strings go in as OwnedBstr
 * and come back as ANSI text. ListForms checks the returned array's type, rank and bounds before
 * reading any element, and each element's type as it reads it.
 */
#include "outfitter/notes_databases.h"

#include "outfitter/globals.h"

namespace outfitter {

namespace {

// Shared by the three text reads: the getter is an IDatabase member with a BSTR out-parameter, and
// `what` names the step in any error.
std::string ReadText(IDatabase &database, HRESULT (STDMETHODCALLTYPE IDatabase::*getter)(BSTR *),
                     const char *what)
{
    OwnedBstr text;
    CheckCom((database.*getter)(text.Receive()), what);
    return text.Ansi();
}

// One element of the forms array, of the type the listing promises.
void ReadFormElement(SAFEARRAY *array, LONG row, LONG column, VARTYPE expected,
                     OwnedVariant &element)
{
    LONG indices[2] = {row, column};
    // Receive clears the element's previous value before the array copies into it.
    CheckCom(SafeArrayGetElement(array, indices, element.Receive()), "Reading the form list");
    if (element.Get().vt != expected) {
        throw EOutfitterError("The form list holds an element of the wrong type.");
    }
}

void RequireBounds(SAFEARRAY *array, UINT dimension, LONG count)
{
    LONG lower = 0;
    LONG upper = -1;
    CheckCom(SafeArrayGetLBound(array, dimension, &lower), "Reading the form list");
    CheckCom(SafeArrayGetUBound(array, dimension, &upper), "Reading the form list");
    // The bounds must be exactly 0 to count - 1: five rows need 0 to 4, and the column dimension 0
    // to 2.
    if (lower != 0 || upper != count - 1) {
        throw EOutfitterError("The form list does not have the announced size.");
    }
}

}  // namespace

std::optional<PickedDatabase> PickDatabase(INotesUtilities &utilities, const std::string &title)
{
    OwnedBstr server;
    OwnedBstr path;
    OwnedBstr dialogTitle(title);
    // Starts non-zero, so a call that leaves it untouched counts as no choice.
    LONG result = -1;
    CheckCom(utilities.TavoComboGetDatabase(server.Receive(), path.Receive(), dialogTitle.Get(),
                                            &result),
             "Selecting a database");
    if (result != 0) {
        return std::nullopt;
    }
    return PickedDatabase{server.Ansi(), path.Ansi()};
}

ComRef<IDatabase> OpenDatabase(ISession &session, const PickedDatabase &picked)
{
    // ServerForNotes applies the "Local" rule before the name reaches GetDatabase.
    OwnedBstr server(ServerForNotes(picked.server));
    OwnedBstr path(picked.path);
    ComRef<IDatabase> database;
    CheckCom(session.GetDatabase(server.Get(), path.Get(), VARIANT_FALSE, database.Receive()),
             "Opening the database " + picked.path);
    // A call that succeeds without returning an object is treated as a failure too.
    if (!database) {
        throw EOutfitterError("The database " + picked.path + " could not be opened.");
    }
    return database;
}

std::string DatabaseTitle(IDatabase &database)
{
    return ReadText(database, &IDatabase::get_Title, "Reading the database title");
}

std::string DatabaseFileName(IDatabase &database)
{
    return ReadText(database, &IDatabase::get_FileName, "Reading the database file name");
}

std::string DatabaseReplicaId(IDatabase &database)
{
    return ReplicaIdText(
        ReadText(database, &IDatabase::get_ReplicaID, "Reading the database replica ID"));
}

std::string ReplicaIdText(const std::string &replicaId)
{
    // Eight characters or fewer come back unchanged; "ABCDEFGHIJ" becomes "ABCDEFGH:IJ".
    if (replicaId.size() <= 8) {
        return replicaId;
    }
    return replicaId.substr(0, 8) + ":" + replicaId.substr(8);
}

int CurrentAccessLevel(IDatabase &database)
{
    LONG level = 0;
    CheckCom(database.get_CurrentAccessLevel(&level), "Reading the access level");
    return static_cast<int>(level);
}

std::optional<std::vector<FormRow>> ListForms(INotesUtilities &utilities, const std::string &server,
                                              const std::string &path)
{
    OwnedBstr serverName(server);
    OwnedBstr databaseName(path);
    OwnedVariant forms;
    LONG count = 0;
    LONG result = -1;
    CheckCom(utilities.TavoGetForms(serverName.Get(), databaseName.Get(), forms.Receive(), &count,
                                    &result),
             "Listing the forms of " + path);
    if (result != 0) {
        return std::nullopt;
    }
    std::vector<FormRow> rows;
    // With no rows announced the result is an empty list, and the array is not examined.
    if (count <= 0) {
        return rows;
    }
    const VARIANT &value = forms.Get();
    // Must be a two-dimensional array of VARIANTs before any bound or element is read.
    if (value.vt != (VT_ARRAY | VT_VARIANT) || value.parray == nullptr ||
        SafeArrayGetDim(value.parray) != 2) {
        throw EOutfitterError("The form list is not a two-dimensional array.");
    }
    RequireBounds(value.parray, 1, count);
    RequireBounds(value.parray, 2, 3);
    for (LONG row = 0; row < count; ++row) {
        OwnedVariant name;
        OwnedVariant aliases;
        OwnedVariant noteId;
        ReadFormElement(value.parray, row, 0, VT_BSTR, name);
        ReadFormElement(value.parray, row, 1, VT_BSTR, aliases);
        ReadFormElement(value.parray, row, 2, VT_I4, noteId);
        // AnsiOf turns a null BSTR into an empty string, so a missing name or alias text reads as
        // empty.
        rows.push_back(FormRow{AnsiOf(name.Get().bstrVal), AnsiOf(aliases.Get().bstrVal),
                               static_cast<std::int32_t>(noteId.Get().lVal)});
    }
    return rows;
}

}  // namespace outfitter
