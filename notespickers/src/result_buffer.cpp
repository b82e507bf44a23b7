/*
 * Hands out fixed, zero-filled GPTR global blocks as result buffers and writes bounded texts into
 * them.
 */
#include "result_buffer.h"

#include "picker_text.h"

namespace pickers {

void *AllocateResultBlock(std::size_t bytes) { return GlobalAlloc(GPTR, bytes); }

bool HandOutTextBuffer(LPWSTR *out, std::size_t units)
{
    if (!out) return false;
    *out = static_cast<LPWSTR>(AllocateResultBlock(units * sizeof(WCHAR)));
    return *out != nullptr;
}

void WriteResult(LPWSTR buffer, std::size_t units, std::u16string_view text)
{
    WriteBounded(text, buffer, units);
}

}  // namespace pickers
