// BSTR: the characters are preceded by their length in bytes and followed by a NUL; the
// caller owns what it is handed and frees it with SysFreeString. A null BSTR is the empty text.
#include <cstdlib>
#include <cstring>

#include "com/oleauto.h"

namespace {

// Eight bytes in front keep the characters 8-byte aligned; the length sits just before them.
constexpr size_t kPrefix = 8;
constexpr UINT kMaxBytes = 0x7FFFFFF0u;

BSTR allocateBytes(const void *source, UINT bytes)
{
    if (bytes > kMaxBytes) return nullptr;
    auto *block = static_cast<BYTE *>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const DWORD length = bytes;
    std::memcpy(block + kPrefix - sizeof(DWORD), &length, sizeof length);
    if (source) {
        std::memcpy(block + kPrefix, source, bytes);
    } else {
        std::memset(block + kPrefix, 0, bytes);
    }
    std::memset(block + kPrefix + bytes, 0, sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(block + kPrefix);
}

BYTE *blockOf(BSTR text) { return reinterpret_cast<BYTE *>(text) - kPrefix; }

}  // namespace

extern "C" {

BSTR WINAPI SysAllocString(const OLECHAR *psz)
{
    if (!psz) return nullptr;
    size_t length = 0;
    while (psz[length])
        ++length;
    if (length > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return allocateBytes(psz, static_cast<UINT>(length * sizeof(OLECHAR)));
}

BSTR WINAPI SysAllocStringLen(const OLECHAR *strIn, UINT ui)
{
    if (ui > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return allocateBytes(strIn, ui * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len) { return allocateBytes(psz, len); }

INT WINAPI SysReAllocString(BSTR *pbstr, const OLECHAR *psz)
{
    if (!pbstr) return FALSE;
    BSTR fresh = SysAllocString(psz);
    if (psz && !fresh) return FALSE;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

void WINAPI SysFreeString(BSTR bstrString)
{
    if (bstrString) std::free(blockOf(bstrString));
}

UINT WINAPI SysStringByteLen(BSTR bstr)
{
    if (!bstr) return 0;
    DWORD length = 0;
    std::memcpy(&length, blockOf(bstr) + kPrefix - sizeof(DWORD), sizeof length);
    return length;
}

UINT WINAPI SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

}  // extern "C"
