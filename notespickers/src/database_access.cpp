#include "database_access.h"

#include "notes_session.h"
#include "picker_text.h"

namespace pickers {

namespace {

constexpr std::size_t kServerBytes = 512;
constexpr std::size_t kPathBytes = 1024;

void Check(LNSTATUS status)
{
    if (status != LNNOERROR) throw status;
}

}  // namespace

LNString NotesArgument(std::u16string_view text, std::size_t bufferBytes)
{
    return LNString(ToAnsi(text, bufferBytes));
}

OpenedDatabase::OpenedDatabase(std::u16string_view server, std::u16string_view path)
{
    const LNString notesServer(NotesServerName(ToAnsi(server, kServerBytes)));
    Check(Session().GetDatabase(NotesArgument(path, kPathBytes), &database_, notesServer));
    Check(database_.Open());
}

OpenedDatabase::~OpenedDatabase() { database_.Close(); }

}  // namespace pickers
