// A document of a database: changes stay in memory until Save stores them in one transaction.
#pragma once

#include <string>

#include "database.h"

namespace domino {

// A document object over `note` of `database`, which it keeps alive. `name` names the
// document in failure sentences ("the profile document \"Tavo Nastavitve\"").
HRESULT makeDocument(Database *database, notes::admin::Note note, std::string name,
                     IDocument **out);

}  // namespace domino
