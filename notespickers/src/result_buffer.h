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

// A result text written into a handed-out buffer, cut at a character boundary to fit.
void WriteResult(LPWSTR buffer, std::size_t units, std::u16string_view text);

}  // namespace pickers
