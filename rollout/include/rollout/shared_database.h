// A database held open for a sequence of steps, its connection offered to every open of it in
// this process: the plan, the backup, the engine, the settings and the closing check of a
// target then read and write through one connection, and a worker reads the template through
// one connection for all its targets.
#pragma once

#include <optional>

#include "notes/admin.h"
#include "rollout/targets.h"

namespace rollout {

class SharedDatabase {
public:
    // Holds nothing when the name does not reach its file or the database cannot be opened:
    // the step that opens it next reports why, as it would without this.
    SharedDatabase(const notes::admin::Workstation &workstation, const DatabaseName &name);

    // The database held open; null when there is none.
    notes::admin::Database *Get() { return database_ ? &*database_ : nullptr; }

private:
    std::optional<notes::admin::Database> database_;
    std::optional<notes::admin::SharedConnection> share_;
};

// The reads of a held database, by anyone sharing its connection, under one lock and one state
// of the file while this lives (nothing when no database is held). Never held across a write
// that must be durable on its own: such a write would wait for this to end.
class SharedRead {
public:
    explicit SharedRead(SharedDatabase &database);

private:
    std::optional<notes::admin::Database::Snapshot> snapshot_;
};

}  // namespace rollout
