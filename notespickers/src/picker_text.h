// The text rules of the picker library: UTF-16 arguments and results, ANSI control texts and
// Notes texts, every conversion bounded by the buffer it stands for and cut at a character
// boundary when longer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "notesapi/lncpp.h"
#include "win/winapi.h"

namespace pickers {

// A caller's NUL-terminated UTF-16 argument; null reads as the empty text.
std::u16string_view ArgumentText(LPCWSTR text);

// UTF-16 to the ANSI code page with composite-character checking, as it would land in a byte
// buffer of bufferBytes: at most bufferBytes - 1 bytes. A bufferBytes of 0 means no limit.
std::string ToAnsi(std::u16string_view text, std::size_t bufferBytes = 0);

// ANSI to UTF-16, at most units - 1 code units, never ending inside a surrogate pair.
std::u16string ToUtf16(std::string_view ansi, std::size_t units);

// text cut to at most units - 1 code units, never inside a surrogate pair.
std::u16string Bounded(std::u16string_view text, std::size_t units);

// Writes text, cut to units - 1 code units at a character boundary, and a terminating zero
// into buffer, which holds units code units.
void WriteBounded(std::u16string_view text, WCHAR *buffer, std::size_t units);

// A Notes text in UTF-16 as LNStringTranslate gives it into a buffer of units code units.
std::u16string TranslateNotesText(const LNString &text, std::size_t units);

// "Local" in any letter case names the workstation's own data directory.
bool IsLocalServer(std::string_view ansiServer);

// The server name the Notes API expects: empty for "Local".
std::string NotesServerName(std::string_view ansiServer);

}  // namespace pickers
