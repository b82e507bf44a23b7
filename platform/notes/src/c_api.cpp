// The Notes C functions: design-note look-up and the LotusScript compile check.
#include "impl.h"
#include "lotusscript_check.h"
#include "notesapi/nsfapi.h"

using namespace lnimpl;
using notes::admin::Item;
using notes::admin::ItemType;

namespace {

// The look-up only reads the file: besides a lock held too long and a damaged index, every
// failure of the store there is one of reading it.
STATUS LookUpStatus(LNSTATUS status)
{
    switch (status) {
    case LNERR_DATABASE_BUSY: return ERR_DATABASE_BUSY;
    case LNERR_NAME_INDEX_DAMAGED: return ERR_NAME_INDEX_DAMAGED;
    default: return ERR_STORAGE;
    }
}

}  // namespace

// Returns the first note in the order NotesNamed gives. A dead handle, a null or empty name, or a
// null out-pointer fails before anything is read. Store failures are mapped through LookUpStatus.
extern "C" STATUS NIFFindDesignNote(DBHANDLE hFile, const char *name, WORD noteClass,
                                    NOTEID *retNoteID)
{
    if (!IsLiveHandle(hFile, HandleKind::Database)) return ERR_INVALID_HANDLE;
    if (!name || !*name || !retNoteID) return ERR_INVALID_ARGUMENT;
    try {
        // The database handle is the Connection's own address, and the IsLiveHandle test above has
        // already confirmed it.
        const auto &connection = *reinterpret_cast<const Connection *>(hFile);
        const auto found = connection.NotesNamed(LNString(name).Utf8(), noteClass);
        if (!found.empty()) {
            *retNoteID = found.front().id;
            return NOERROR;
        }
    } catch (LNSTATUS status) {
        return LookUpStatus(status);
    }
    // Reached only when no note matched; *retNoteID is left as it was.
    return ERR_NOT_FOUND;
}

// Checks the first script item found, trying $DbScript, then $ScriptLib, then $LotusScript. The
// result is recorded on the note as $LSCompiled, 1 when it passes and 0 when it fails, and a
// failure also stores the message as $LSCompileError.
extern "C" STATUS NSFNoteLSCompile(DBHANDLE hDb, NOTEHANDLE hNote, DWORD)
{
    if (!IsLiveHandle(hDb, HandleKind::Database) || !IsLiveHandle(hNote, HandleKind::Note))
        return ERR_INVALID_HANDLE;
    auto &note = *reinterpret_cast<NoteState *>(hNote);
    const Item *script = nullptr;
    for (const char *itemName : {"$DbScript", "$ScriptLib", "$LotusScript"})
        if ((script = note.Find(itemName)) != nullptr) break;
    // A found item of a non-text type ends the search: the later names are not tried, and the call
    // fails.
    if (!script || (script->type != ItemType::Text && script->type != ItemType::TextList))
        return ERR_INVALID_ARGUMENT;
    std::string source;
    for (const auto &part : script->texts)
        source += part;
    const auto error = CheckLotusScript(source);
    note.SetItem(Item::Number("$LSCompiled", error ? 0 : 1));
    if (error) {
        note.SetItem(Item::Text("$LSCompileError", *error));
        return ERR_LSCOMPILE;
    }
    // Removes any error left by an earlier failed check, so a passing note carries none.
    note.RemoveItem("$LSCompileError");
    return NOERROR;
}
