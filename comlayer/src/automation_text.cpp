/*
 * Converts between the picker library's UTF-16 buffers and BSTRs: buffers are read up to a
 * terminator or the unit limit, and an empty text becomes a null BSTR.
 */
#include "automation_text.h"

#include <cstring>
#include <new>

namespace comlayer {

std::u16string BufferText(const void *buffer, size_t units)
{
    std::u16string text;
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    for (size_t i = 0; bytes && i < units; ++i) {
        char16_t unit;
        // Copying each unit byte-wise allows unaligned buffers; a null buffer yields empty text.
        std::memcpy(&unit, bytes + i * sizeof unit, sizeof unit);
        if (unit == u'\0') break;
        text.push_back(unit);
    }
    return text;
}

BSTR NewBstr(std::u16string_view text)
{
    if (text.empty()) return nullptr;
    BSTR result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!result) throw std::bad_alloc();
    return result;
}

}  // namespace comlayer
