// What the windows ask of the NotesUtilities pickers and the Domino objects: choose a
// database, open it, read what the labels show, list a database's forms.
#ifndef OUTFITTER_OUTFITTER_NOTES_DATABASES_H
#define OUTFITTER_OUTFITTER_NOTES_DATABASES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comlayer/ComLayer_TLB.h"
#include "notesapi/domino.h"
#include "outfitter/com_objects.h"

namespace outfitter {

struct PickedDatabase {
    std::string server;  // as the picker returned it ("Local" for the user's own machine)
    std::string path;
};

// The combined server-and-database picker; nothing when it did not return 0 (cancelled or
// failed). A failing call raises EOutfitterError.
std::optional<PickedDatabase> PickDatabase(INotesUtilities &utilities, const std::string &title);

// The database through the session, the "Local" rule applied to the server name.
ComRef<IDatabase> OpenDatabase(ISession &session, const PickedDatabase &picked);

std::string DatabaseTitle(IDatabase &database);
std::string DatabaseFileName(IDatabase &database);
// The replica ID with ":" after its eighth character.
std::string DatabaseReplicaId(IDatabase &database);
int CurrentAccessLevel(IDatabase &database);

struct FormRow {
    std::string name;
    std::string aliases;
    std::int32_t noteId = 0;
};

// The forms TavoGetForms lists, in its order; nothing when it did not return 0. An array
// that is not the announced rows of three columns raises EOutfitterError.
std::optional<std::vector<FormRow>> ListForms(INotesUtilities &utilities, const std::string &server,
                                              const std::string &path);

// The replica ID text with ":" after the eighth character (shorter texts unchanged).
std::string ReplicaIdText(const std::string &replicaId);

}  // namespace outfitter

#endif
