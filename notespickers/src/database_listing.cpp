#include "database_listing.h"

#include "database_access.h"
#include "notes_session.h"
#include "picker_text.h"

namespace pickers {

namespace {

constexpr std::size_t kTitleUnits = 512;
// Wider than a stored path may be, so that a longer one is seen and left out, not cut.
constexpr std::size_t kPathUnits = 1024;
// Databases and templates, sub-folders included.
constexpr LNINT kEveryDatabase = LNDBLIST_DATABASES | LNDBLIST_TEMPLATES | LNDBLIST_SUBDIRECTORIES;

}  // namespace

int BuildDatabaseStore(std::u16string_view serverName, DatabaseStore &store)
{
    try {
        LNDatabaseArray databases;
        if (Session().GetDatabases(&databases, NotesServerArgument(serverName), LNString(""),
                                   kEveryDatabase) != LNNOERROR)
            return -1;
        for (LNINT i = 0; i < databases.GetCount(); ++i) {
            const LNDatabase &database = databases[i];
            const std::u16string title = TranslateNotesText(database.GetTitle(), kTitleUnits);
            const std::u16string path = TranslateNotesText(database.GetFilepath(), kPathUnits);
            AddDatabaseEntry(store, path, title, EntryHint(title, path));  // left out when full
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // namespace pickers
