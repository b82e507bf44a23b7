// The database-script step of the transfer: loads the suite's global library in the target's
// database script and calls the suite's open and close routines from it.
#ifndef OUTFITTER_DESIGNGRAFT_DATABASE_SCRIPT_H
#define OUTFITTER_DESIGNGRAFT_DATABASE_SCRIPT_H

namespace designgraft {

// 0 done, or stopped by a Notes failure (logged); -1 another failure (logged).
int UpdateDatabaseScript();

}  // namespace designgraft

#endif
