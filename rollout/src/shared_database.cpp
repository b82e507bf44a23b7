#include "rollout/shared_database.h"

namespace rollout {

SharedDatabase::SharedDatabase(const notes::admin::Workstation &workstation,
                               const DatabaseName &name)
{
    try {
        // A name Notes reads as another file is refused before it is opened.
        CheckNotesNameReachesFile(workstation, name);
        database_.emplace(notes::admin::Database::Open(workstation, name.server, name.path));
        share_.emplace(*database_);
    } catch (const TargetError &) {
        // The step that opens it next says why.
    } catch (LNSTATUS) {
        // Likewise.
    }
}

SharedRead::SharedRead(SharedDatabase &database)
{
    try {
        if (database.Get()) snapshot_.emplace(*database.Get());
    } catch (LNSTATUS) {
        // Read without it: each read then takes the lock on its own.
    }
}

}  // namespace rollout
