// The Reg* functions over the registry file. A key handle remembers the key's place (root and
// path), so every call sees the file as it is now, also after other processes changed it.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "com/winreg.h"
#include "registry_store.h"
#include "wide_text.h"
#include "win/text_codecs.h"

using namespace com::registry;
using com::detail::wideView;

namespace {

// What a handle stands for: a root and the names from it down to the key, not a pointer into a
// tree, so a handle stays usable across every re-reading of the registry files.
struct KeyPlace {
    Root root;
    std::vector<std::u16string> path;
};

std::mutex handlesMutex;
// Every handle given out and not yet closed; an HKEY that is not a root is the address of one of
// these KeyPlace objects.
std::set<KeyPlace *> liveHandles;

// The three predefined roots need no registration. Any other value is accepted only if it is in
// liveHandles, so a closed or made-up handle yields nullopt instead of being dereferenced; a copy
// is returned, so a concurrent RegCloseKey cannot free what the caller goes on using.
std::optional<KeyPlace> placeOf(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT) return KeyPlace{Root::ClassesRoot, {}};
    if (key == HKEY_CURRENT_USER) return KeyPlace{Root::CurrentUser, {}};
    if (key == HKEY_LOCAL_MACHINE) return KeyPlace{Root::LocalMachine, {}};
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto *place = reinterpret_cast<KeyPlace *>(key);
    if (!liveHandles.count(place)) return std::nullopt;
    return *place;
}

HKEY newHandle(KeyPlace place)
{
    // The object is created before the lock is taken, which keeps the allocation out of the locked
    // section.
    auto *handle = new KeyPlace(std::move(place));
    std::lock_guard<std::mutex> lock(handlesMutex);
    liveHandles.insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

// Runs a registry operation, turning store failures into their error codes and keeping the
// reason for RegGetStoreProblemA.
template <class Operation>
LONG guarded(Operation &&operation)
{
    // Exceptions other than StoreError and bad_alloc pass through to the caller.
    try {
        return operation();
    } catch (const StoreError &e) {
        rememberProblem(e.what());
        return e.code();
    } catch (const std::bad_alloc &) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The sub-key path below a handle's key, checked the way Windows checks it.
LONG subPath(const KeyPlace &base, const WCHAR *subKey, std::vector<std::u16string> &out)
{
    // Example: a handle at Software with the sub-key "A\B" gives the path Software, A, B;
    // keyPathFault checks the whole joined path, not just the added part.
    const auto parts = splitKeyPath(wideView(subKey));
    if (!parts) return ERROR_BAD_PATHNAME;
    out = base.path;
    out.insert(out.end(), parts->begin(), parts->end());
    return keyPathFault(out) ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// The key a handle stands for in a freshly read tree; null when it was deleted meanwhile.
Key *keyIn(const Tree &tree, const KeyPlace &place) { return tree.find(place.root, place.path); }

// A null name is the empty name.
std::u16string ansiToWide(LPCSTR text)
{
    return text ? win::text::AnsiToUtf16(text) : std::u16string();
}

bool isTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Copies data out the way RegQueryValueEx does: size only, or data and size, or
// ERROR_MORE_DATA with the size needed.
LONG copyOut(const std::vector<BYTE> &data, BYTE *buffer, LPDWORD bufferSize)
{
    // A null size with a null buffer only asks whether the value exists, and succeeds; a buffer
    // without a size cannot be filled and is rejected.
    if (!bufferSize) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(data.size());
    if (buffer) {
        // Example: with 10 bytes of data and *bufferSize 4, the result is ERROR_MORE_DATA with
        // *bufferSize set to 10 and nothing copied; a retry with 10 copies it all.
        if (*bufferSize < size) {
            *bufferSize = size;
            return ERROR_MORE_DATA;
        }
        if (size) std::memcpy(buffer, data.data(), size);
    }
    *bufferSize = size;
    return ERROR_SUCCESS;
}

LONG createKey(HKEY hKey, const WCHAR *subKey, PHKEY result, LPDWORD disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto base = placeOf(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> path;
    if (LONG rc = subPath(*base, subKey, path); rc != ERROR_SUCCESS) return rc;
    bool createdAny = false;
    LONG rc = guarded([&] {
        return modifyTree([&](Tree &tree, bool &changed) -> LONG {
            // The base key is looked up in the tree just read under the lock; if it was deleted
            // meanwhile, the call fails instead of recreating it.
            Key *key = keyIn(tree, *base);
            if (!key) return ERROR_KEY_DELETED;
            // The walk starts below the base's depth, so only the added names are looked up or
            // created, each inside the one before.
            for (size_t i = base->path.size(); i < path.size(); ++i) {
                bool created = false;
                key = &key->childOrCreate(path[i], created);
                createdAny = createdAny || created;
            }
            // The file is rewritten only when at least one key was created; opening keys that
            // already exist leaves it untouched.
            changed = createdAny;
            return ERROR_SUCCESS;
        });
    });
    if (rc != ERROR_SUCCESS) return rc;
    // A handle for the whole path from the root is returned in both cases.
    if (disposition) *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = newHandle(KeyPlace{base->root, std::move(path)});
    return ERROR_SUCCESS;
}

LONG openKey(HKEY hKey, const WCHAR *subKey, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto base = placeOf(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> path;
    if (LONG rc = subPath(*base, subKey, path); rc != ERROR_SUCCESS) return rc;
    return guarded([&]() -> LONG {
        // The held pointer keeps this tree alive while it is used, even if another thread makes
        // readTree load a newer one.
        const auto held = readTree();
        const Tree &tree = *held;
        // Checking the base first tells a deleted base key (ERROR_KEY_DELETED) apart from a
        // missing sub-key (ERROR_FILE_NOT_FOUND).
        if (!keyIn(tree, *base)) return ERROR_KEY_DELETED;
        if (!tree.find(base->root, path)) return ERROR_FILE_NOT_FOUND;
        *result = newHandle(KeyPlace{base->root, std::move(path)});
        return ERROR_SUCCESS;
    });
}

LONG setValue(HKEY hKey, std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    const auto place = placeOf(hKey);
    if (!place) return ERROR_INVALID_HANDLE;
    if (valueNameFault(name)) return ERROR_INVALID_PARAMETER;
    return guarded([&] {
        return modifyTree([&](Tree &tree, bool &changed) -> LONG {
            Key *key = keyIn(tree, *place);
            if (!key) return ERROR_KEY_DELETED;
            // changed takes what Key::setValue returns, so the file is written only when that
            // reports a change.
            changed = key->setValue(name, type, std::move(data));
            return ERROR_SUCCESS;
        });
    });
}

// Reads a value; `value` receives a copy so the tree can go.
LONG findValue(HKEY hKey, std::u16string_view name, Value &value)
{
    const auto place = placeOf(hKey);
    if (!place) return ERROR_INVALID_HANDLE;
    return guarded([&]() -> LONG {
        const auto held = readTree();
        const Tree &tree = *held;
        const Key *key = keyIn(tree, *place);
        if (!key) return ERROR_KEY_DELETED;
        const Value *found = key->value(name);
        if (!found) return ERROR_FILE_NOT_FOUND;
        value = *found;
        return ERROR_SUCCESS;
    });
}

LONG deleteKey(HKEY hKey, const WCHAR *subKey)
{
    const auto base = placeOf(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> path;
    if (LONG rc = subPath(*base, subKey, path); rc != ERROR_SUCCESS) return rc;
    // path includes the base's own path, so it is empty only when the handle is a root and the
    // sub-key adds nothing, as in RegDeleteKeyW(HKEY_CURRENT_USER, L"").
    if (path.empty()) return ERROR_ACCESS_DENIED;  // a root key cannot go
    return guarded([&] {
        return modifyTree([&](Tree &tree, bool &changed) -> LONG {
            if (!keyIn(tree, *base)) return ERROR_KEY_DELETED;
            Key *key = tree.find(base->root, path);
            if (!key) return ERROR_FILE_NOT_FOUND;
            if (key->hasChildren()) return ERROR_ACCESS_DENIED;  // as Windows: leaves only
            // The parent must exist because the key was just found under it; the key is removed
            // from it by its last name.
            std::vector<std::u16string> parentPath(path.begin(), path.end() - 1);
            tree.find(base->root, parentPath)->removeChild(path.back());
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

// Copies a name into a caller's buffer of *length characters (with room for the NUL).
LONG copyName(std::u16string_view name, LPWSTR buffer, LPDWORD length)
{
    if (!buffer || !length) return ERROR_INVALID_PARAMETER;
    // *length must exceed the name's size to leave room for the NUL: "Abc" needs 4, and on success
    // *length becomes 3, the count without the NUL. On ERROR_MORE_DATA nothing is written and
    // *length stays as it was.
    if (*length <= name.size()) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Both query calls: the value's type, then its data as the caller's character set wants it.
template <class Convert>
LONG queryValue(HKEY hKey, std::u16string_view name, LPDWORD lpType, BYTE *lpData, LPDWORD lpcbData,
                Convert convert)
{
    // This is rejected before the look-up, so such a call fails whether or not the value exists.
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Value value;
    if (LONG rc = findValue(hKey, name, value); rc != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = value.type;
    // The conversion runs on the copy before copyOut, so the size that is checked and reported is
    // that of the converted bytes.
    convert(value);
    return copyOut(value.data, lpData, lpcbData);
}

}  // namespace

extern "C" {

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, const void *,
                            PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return createKey(hKey, lpSubKey, phkResult, lpdwDisposition);
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, const void *,
                            PHKEY phkResult, LPDWORD lpdwDisposition)
{
    const auto wide = ansiToWide(lpSubKey);
    // A null sub-key is passed on as null rather than as the empty text held in wide.
    return createKey(hKey, lpSubKey ? wide.c_str() : nullptr, phkResult, lpdwDisposition);
}

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    return openKey(hKey, lpSubKey, phkResult);
}

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    const auto wide = ansiToWide(lpSubKey);
    return openKey(hKey, lpSubKey ? wide.c_str() : nullptr, phkResult);
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE *lpData,
                           DWORD cbData)
{
    // The data are copied into the vector here, so the store never holds on to the caller's
    // buffer.
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> data(lpData, lpData + cbData);
    return setValue(hKey, wideView(lpValueName), dwType, std::move(data));
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE *lpData,
                           DWORD cbData)
{
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> data;
    if (isTextType(dwType)) {
        // The ANSI bytes become the UTF-16 the registry keeps; a missing terminator stays missing.
        data = unitBytes(win::text::AnsiToUtf16({reinterpret_cast<LPCSTR>(lpData), cbData}));
    } else {
        data.assign(lpData, lpData + cbData);
    }
    // A null value name becomes the empty name.
    return setValue(hKey, ansiToWide(lpValueName), dwType, std::move(data));
}

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, BYTE *lpData,
                             LPDWORD lpcbData)
{
    // The W call hands out the stored bytes unchanged.
    return queryValue(hKey, wideView(lpValueName), lpType, lpData, lpcbData, [](Value &) {});
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, BYTE *lpData,
                             LPDWORD lpcbData)
{
    return queryValue(hKey, ansiToWide(lpValueName), lpType, lpData, lpcbData, [](Value &value) {
        // Only the three text types are converted, and other types keep their bytes; so for REG_SZ
        // the A call's size counts ANSI bytes while the W call's counts UTF-16 bytes.
        if (!isTextType(value.type)) return;
        const std::string ansi = win::text::Utf16ToAnsi(unitsOf(value.data));
        value.data.assign(ansi.begin(), ansi.end());
    });
}

LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    const auto place = placeOf(hKey);
    if (!place) return ERROR_INVALID_HANDLE;
    return guarded([&] {
        return modifyTree([&](Tree &tree, bool &changed) -> LONG {
            Key *key = keyIn(tree, *place);
            if (!key) return ERROR_KEY_DELETED;
            // changed is false when there was no such value, which both skips the write and gives
            // ERROR_FILE_NOT_FOUND.
            changed = key->removeValue(wideView(lpValueName));
            return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
    });
}

LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    // A null sub-key is refused here, before deleteKey would see it.
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return deleteKey(hKey, lpSubKey);
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    const auto wide = ansiToWide(lpSubKey);
    return deleteKey(hKey, wide.c_str());
}

LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                          LPWSTR lpClass, LPDWORD lpcchClass, void *lpftLastWriteTime)
{
    const auto place = placeOf(hKey);
    if (!place) return ERROR_INVALID_HANDLE;
    return guarded([&]() -> LONG {
        const auto held = readTree();
        const Tree &tree = *held;
        const Key *key = keyIn(tree, *place);
        if (!key) return ERROR_KEY_DELETED;
        // Each call rereads the tree, so keys added or removed between calls can shift the indices
        // a caller walks from 0 up to ERROR_NO_MORE_ITEMS.
        const auto children = key->children();
        if (dwIndex >= children.size()) return ERROR_NO_MORE_ITEMS;
        if (LONG rc = copyName(children[dwIndex]->name(), lpName, lpcchName); rc != ERROR_SUCCESS) {
            return rc;
        }
        // Keys have no class or write time here: the class comes back empty and the time as eight
        // zero bytes, the size of a FILETIME.
        if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
        if (lpcchClass) *lpcchClass = 0;
        if (lpftLastWriteTime) std::memset(lpftLastWriteTime, 0, 8);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD, LPDWORD lpType, BYTE *lpData, LPDWORD lpcbData)
{
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    const auto place = placeOf(hKey);
    if (!place) return ERROR_INVALID_HANDLE;
    return guarded([&]() -> LONG {
        const auto held = readTree();
        const Tree &tree = *held;
        const Key *key = keyIn(tree, *place);
        if (!key) return ERROR_KEY_DELETED;
        // The same index rule holds as for RegEnumKeyExW; the name is copied before the data, so a
        // short name buffer ends the call with ERROR_MORE_DATA before any data are written.
        if (dwIndex >= key->values().size()) return ERROR_NO_MORE_ITEMS;
        const Value &value = key->values()[dwIndex];
        if (LONG rc = copyName(value.name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) {
            return rc;
        }
        if (lpType) *lpType = value.type;
        return copyOut(value.data, lpData, lpcbData);
    });
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    // Closing a predefined root does nothing and succeeds.
    if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) {
        return ERROR_SUCCESS;
    }
    auto *place = reinterpret_cast<KeyPlace *>(hKey);
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        // Erasing under the lock makes a second close of the same handle fail with
        // ERROR_INVALID_HANDLE; the delete can follow outside the lock because no other thread
        // reaches the object once it is out of the set.
        if (!liveHandles.erase(place)) return ERROR_INVALID_HANDLE;
    }
    delete place;
    return ERROR_SUCCESS;
}

DWORD WINAPI RegGetStoreProblemA(LPSTR buffer, DWORD size)
{
    // The text is kept per thread, so this reports the last store failure on the calling thread.
    const std::string &problem = lastProblem();
    if (buffer && size) {
        // The full length is returned even when the buffer is short: a 50-character problem with
        // size 20 copies 19 characters and a NUL and returns 50, and a second call with size 51
        // gets it all.
        const size_t n = std::min<size_t>(problem.size(), size - 1);
        std::memcpy(buffer, problem.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<DWORD>(problem.size());
}

}  // extern "C"
