/*
 * Helpers built on the Win32-style registry calls: read a string value, write a REG_SZ value
 * (creating its key as needed), delete a key with all its subkeys, and format a GUID as text. Each
 * helper opens its own key handle, closes it before returning and passes through the API's error
 * codes.
 */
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
    // A first query with no buffer gets the size, and the second one fills a buffer of that size.
    rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return rc;
    // Shrinks to the byte count the second query reported.
    data.resize(size);
    const auto plain = registry::plainString(data);
    // Any other type, or data that is not one NUL-terminated text, is reported as a missing value.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || !plain) return ERROR_FILE_NOT_FOUND;
    text = *plain;
    return ERROR_SUCCESS;
}

LONG writeStringValue(HKEY root, const std::u16string &subKey, const WCHAR *name,
                      const std::u16string &text)
{
    HKEY key = nullptr;
    LONG rc =
        RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return rc;
}

namespace {

// The names of the subkeys of `subKey` below `root`.
LONG childNames(HKEY root, const std::u16string &subKey, std::vector<std::u16string> &names)
{
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    WCHAR name[registry::kMaxKeyNameLength + 1];
    for (DWORD i = 0;; ++i) {
        // The length is reset on each call, because RegEnumKeyExW writes back the characters it
        // copied; the buffer has room for the longest key name plus its NUL.
        DWORD length = registry::kMaxKeyNameLength + 1;
        rc = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    // Running out of subkeys is the normal end of the loop; any other error is passed on.
    return rc == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : rc;
}

}  // namespace

// Leaves first, with a list of keys still to visit instead of recursion, so a deep tree cannot
// exhaust the stack.
LONG deleteTree(HKEY root, const std::u16string &subKey)
{
    std::vector<std::u16string> pending{subKey};
    while (!pending.empty()) {
        const std::u16string path = pending.back();
        std::vector<std::u16string> children;
        LONG rc = childNames(root, path, children);
        if (rc == ERROR_FILE_NOT_FOUND) {  // gone already
            pending.pop_back();
            continue;
        }
        if (rc != ERROR_SUCCESS) return rc;
        // A key is deleted only when it has no subkeys left. Otherwise it stays on the list under
        // its children and is enumerated again after they are gone.
        if (children.empty()) {
            rc = RegDeleteKeyW(root, path.c_str());
            // A key that has already gone counts as deleted.
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return rc;
            pending.pop_back();
        }
        for (const auto &child : children)
            pending.push_back(path + u'\\' + child);
    }
    return ERROR_SUCCESS;
}

std::u16string guidText(const GUID &guid)
{
    WCHAR text[CHARS_IN_GUID];
    StringFromGUID2(guid, text, CHARS_IN_GUID);
    // CHARS_IN_GUID counts the terminating NUL, which the result leaves out.
    return std::u16string(text, CHARS_IN_GUID - 1);
}

}  // namespace com::detail
