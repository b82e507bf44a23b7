/*
 * Turns a caller's UTF-16 text into ANSI Notes arguments and opens a database through the
 * library's session, throwing the LNSTATUS of any failed call; the database is bound first, then
 * opened, and the destructor closes it.
 */
#include "database_access.h"

#include "notes_session.h"
#include "picker_text.h"

namespace pickers {

namespace {

constexpr std::size_t kServerBytes = 512;
constexpr std::size_t kPathBytes = 1024;

}  // namespace

LNString NotesArgument(std::u16string_view text, std::size_t bufferBytes)
{
    return LNString(ToAnsi(text, bufferBytes));
}

LNString NotesServerArgument(std::u16string_view server)
{
    return LNString(NotesServerName(ToAnsi(server, kServerBytes)));
}

void CheckNotes(LNSTATUS status)
{
    if (status != LNNOERROR) throw status;
}

OpenedDatabase::OpenedDatabase(std::u16string_view server, std::u16string_view path)
{
    CheckNotes(Session().GetDatabase(NotesArgument(path, kPathBytes), &database_,
                                     NotesServerArgument(server)));
    CheckNotes(database_.Open());
}

OpenedDatabase::~OpenedDatabase() { database_.Close(); }

}  // namespace pickers
