// Identifiers: the well-known interface IDs, the braced text form and ProgID look-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "com/oaidl.h"
#include "com/winreg.h"
#include "registry_values.h"

extern "C" {
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
}

namespace {

// Returns the value of one hex digit in either case, or -1 for any other character, which makes
// parseBraced fail.
int hexValue(OLECHAR c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either letter case, nothing before or after.
bool parseBraced(LPCOLESTR text, GUID &guid)
{
    // Each 'x' in the pattern takes one hex digit, and every other character must match exactly;
    // the loop stops at a NUL before the pattern ends, so a short text is never read past its end.
    static constexpr char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    BYTE bytes[16] = {};
    int nibble = 0;
    for (size_t i = 0; i < sizeof pattern - 1; ++i) {
        if (!text[i]) return false;
        if (pattern[i] != 'x') {
            if (text[i] != pattern[i]) return false;
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0) return false;
        // Two digits fill one byte, high digit first: for "{12345678-..." bytes[0] becomes 0x12
        // and bytes[3] becomes 0x78.
        bytes[nibble / 2] = static_cast<BYTE>(bytes[nibble / 2] * 16 + v);
        ++nibble;
    }
    // Any character after the closing brace makes the text invalid.
    if (text[sizeof pattern - 1]) return false;
    // The first eight bytes appear big-endian in the text, so "12345678" gives Data1 0x12345678;
    // Data4 keeps the last eight bytes in text order.
    guid.Data1 =
        (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return true;
}

}  // namespace

extern "C" {

BOOL WINAPI IsEqualGUID(REFGUID rguid1, REFGUID rguid2) { return rguid1 == rguid2; }

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // The buffer must hold CHARS_IN_GUID characters; a smaller one gets 0 and is left untouched.
    if (!lpsz || cchMax < CHARS_IN_GUID) return 0;
    char text[CHARS_IN_GUID + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  rguid.Data1, rguid.Data2, rguid.Data3, rguid.Data4[0], rguid.Data4[1],
                  rguid.Data4[2], rguid.Data4[3], rguid.Data4[4], rguid.Data4[5], rguid.Data4[6],
                  rguid.Data4[7]);
    // The digits are upper case, and each ASCII char widens to one OLECHAR.
    for (int i = 0; i < CHARS_IN_GUID; ++i)
        lpsz[i] = static_cast<OLECHAR>(text[i]);
    return CHARS_IN_GUID;
}

HRESULT WINAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR *lplpsz)
{
    if (!lplpsz) return E_INVALIDARG;
    *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc(CHARS_IN_GUID * sizeof(OLECHAR)));
    if (!*lplpsz) return E_OUTOFMEMORY;
    StringFromGUID2(rclsid, *lplpsz, CHARS_IN_GUID);
    return S_OK;
}

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid)
{
    if (!lpiid) return E_INVALIDARG;
    // A null text gives IID_NULL with success, while an empty or malformed text is E_INVALIDARG.
    if (!lpsz) {
        *lpiid = IID_NULL;
        return S_OK;
    }
    return parseBraced(lpsz, *lpiid) ? S_OK : E_INVALIDARG;
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid) return E_INVALIDARG;
    // Null and empty both give CLSID_NULL here, unlike IIDFromString, where only null does.
    if (!lpsz || !*lpsz) {
        *pclsid = CLSID_NULL;
        return S_OK;
    }
    if (lpsz[0] == u'{') return parseBraced(lpsz, *pclsid) ? NOERROR : CO_E_CLASSSTRING;
    // As on Windows, a text that is not a braced CLSID is taken for a ProgID.
    const HRESULT hr = CLSIDFromProgID(lpsz, pclsid);
    // Every ProgID failure, registry read errors included, is reported as CO_E_CLASSSTRING.
    return SUCCEEDED(hr) ? hr : CO_E_CLASSSTRING;
}

HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
{
    if (!lpszProgID || !lpclsid) return E_INVALIDARG;
    *lpclsid = CLSID_NULL;
    // The CLSID is read from the unnamed value of the key ProgID\Clsid under HKEY_CLASSES_ROOT;
    // for "App.Doc" the key read is "App.Doc\Clsid". The result stays CLSID_NULL on every failure
    // because it was cleared first.
    std::u16string path(lpszProgID);
    path += u"\\Clsid";
    std::u16string text;
    const LONG rc = com::detail::readStringValue(HKEY_CLASSES_ROOT, path.c_str(), nullptr, text);
    if (rc == ERROR_FILE_NOT_FOUND) return CO_E_CLASSSTRING;
    if (rc != ERROR_SUCCESS) return REGDB_E_READREGDB;
    return parseBraced(text.c_str(), *lpclsid) ? S_OK : CO_E_CLASSSTRING;
}

// A zero-byte request still allocates one byte, so a successful call never returns null and
// callers can take null to mean out of memory.
LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }
void WINAPI CoTaskMemFree(LPVOID pv) { std::free(pv); }

}  // extern "C"
