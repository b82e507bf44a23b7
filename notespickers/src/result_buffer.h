// Result buffers: fixed, zero-filled global memory that an export hands to its caller before
// anything can fail. From then on the caller owns the block and frees it with GlobalFree.
#pragma once

#include <cstddef>
#include <string_view>

#include "win/winapi.h"

namespace pickers {

// Server names, database paths and form names: 513 code units.
constexpr std::size_t kNameBufferUnits = 513;
// The alias text of the chosen form: 1,025 code units.
constexpr std::size_t kAliasBufferUnits = 1025;

// One text result buffer of `units` code units, stored through `out` at once. False when
// `out` is null or the block could not be allocated (`*out` is then null).
bool HandOutTextBuffer(LPWSTR *out, std::size_t units);

// A zero-filled block of `bytes` bytes, or null.
void *AllocateResultBlock(std::size_t bytes);

// A result text written into a handed-out buffer of blockUnits code units. Text and
// terminator take at most blockUnits - 1 units, so the block always ends in a zero unit;
// a longer text is cut at a character boundary.
void WriteResult(LPWSTR buffer, std::size_t blockUnits, std::u16string_view text);
// The same for the ANSI text of a control.
void WriteControlText(LPWSTR buffer, std::size_t blockUnits, std::string_view ansi);

}  // namespace pickers
