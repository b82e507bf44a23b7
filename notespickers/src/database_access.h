// Opens a database named by a caller's UTF-16 server and path through the library's session,
// and closes it on every path.
#pragma once

#include <string_view>

#include "notesapi/lncpp.h"

namespace pickers {

class OpenedDatabase {
public:
    // "Local" (any case) or an empty server is the workstation. Throws the status when the
    // database cannot be bound or opened.
    OpenedDatabase(std::u16string_view server, std::u16string_view path);
    ~OpenedDatabase();
    OpenedDatabase(const OpenedDatabase &) = delete;
    OpenedDatabase &operator=(const OpenedDatabase &) = delete;

    const LNDatabase &Get() const { return database_; }

private:
    LNDatabase database_;
};

// Converts a caller's text the way a Notes argument is built: ANSI, cut to bufferBytes - 1.
LNString NotesArgument(std::u16string_view text, std::size_t bufferBytes);
// A caller's server name as the Notes classes take it: "Local" (any case) becomes the empty
// name of the workstation.
LNString NotesServerArgument(std::u16string_view server);
// Throws the status of a failed Notes call.
void CheckNotes(LNSTATUS status);

}  // namespace pickers
