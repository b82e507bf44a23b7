#include "registry_values.h"

#include <vector>

#include "com/objbase.h"
#include "registry_tree.h"

namespace com::detail {

LONG readStringValue(HKEY root, const WCHAR *subKey, const WCHAR *name, std::u16string &text)
{
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(root, subKey, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    DWORD type = 0;
    DWORD size = 0;
    rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return rc;
    data.resize(size);
    const auto plain = registry::plainString(data);
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || !plain) return ERROR_FILE_NOT_FOUND;
    text = *plain;
    return ERROR_SUCCESS;
}

LONG writeStringValue(HKEY root, const std::u16string &subKey, const WCHAR *name,
                      const std::u16string &text)
{
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return rc;
}

LONG deleteTree(HKEY root, const std::u16string &subKey)
{
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<std::u16string> children;
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        rc = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS) break;
        children.emplace_back(name, length);
    }
    RegCloseKey(key);
    if (rc != ERROR_NO_MORE_ITEMS) return rc;
    for (const auto &child : children) {
        rc = deleteTree(root, subKey + u'\\' + child);
        if (rc != ERROR_SUCCESS) return rc;
    }
    rc = RegDeleteKeyW(root, subKey.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

std::u16string guidText(const GUID &guid)
{
    WCHAR text[CHARS_IN_GUID];
    StringFromGUID2(guid, text, CHARS_IN_GUID);
    return std::u16string(text, CHARS_IN_GUID - 1);
}

} // namespace com::detail
