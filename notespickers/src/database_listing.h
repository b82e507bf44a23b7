// Reads the databases and templates of a server (or of "Local") into a database store.
#pragma once

#include <string_view>

#include "database_store.h"

namespace pickers {

// Fills a store the caller has reset: every database and template, sub-folders included,
// with its title, path and hint. 0, or -1 when the server's list cannot be read (entries
// stored before a failure stay).
int BuildDatabaseStore(std::u16string_view serverName, DatabaseStore &store);

// The hint of an entry: its size (never known), title and path on three lines.
std::u16string EntryHint(std::u16string_view title, std::u16string_view filePath);

}  // namespace pickers
