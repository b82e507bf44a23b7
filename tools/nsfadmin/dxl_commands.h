// The DXL commands: import-dxl SOURCE DB and export-dxl DB OUT [ELEMENT...].
#pragma once

#include "notes/admin.h"
#include "tools/command_line.h"

#include <ostream>
#include <string>

namespace nsfadmin {

// Creates or updates the database (arguments[1]) from a DXL file or project folder
// (arguments[0]); one line per note stored.
int importDxlCommand(const tools::CommandLine &line, std::ostream &out,
                     const std::string &userName);

// Writes the database's notes (or the design elements named) as one DXL document, or as
// per-element files when OUT is a folder (an existing one, or a name ending in '/').
int exportDxlCommand(const tools::CommandLine &line, std::ostream &out,
                     const notes::admin::Database &database);

}  // namespace nsfadmin
