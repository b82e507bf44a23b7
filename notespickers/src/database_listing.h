// Reads the databases and templates of a server (or of "Local") into a database store.
#pragma once

#include <string_view>

#include "database_store.h"

namespace pickers {

// Fills a store the caller has reset: every database and template, sub-folders included,
// with its title, path and hint. 0, or -1 when the server's list cannot be read (entries
// stored before a failure stay).
int BuildDatabaseStore(std::u16string_view serverName, DatabaseStore &store);

}  // namespace pickers
