#include "result_buffer.h"

#include "picker_text.h"
#include "win/text_codecs.h"

namespace pickers {

void *AllocateResultBlock(std::size_t bytes) { return GlobalAlloc(GPTR, bytes); }

bool HandOutTextBuffer(LPWSTR *out, std::size_t units)
{
    if (!out) return false;
    *out = static_cast<LPWSTR>(AllocateResultBlock(units * sizeof(WCHAR)));
    return *out != nullptr;
}

void WriteResult(LPWSTR buffer, std::size_t blockUnits, std::u16string_view text)
{
    WriteBounded(text, buffer, blockUnits - 1);
}

void WriteControlText(LPWSTR buffer, std::size_t blockUnits, std::string_view ansi)
{
    WriteResult(buffer, blockUnits, win::text::AnsiToUtf16(ansi));
}

}  // namespace pickers
