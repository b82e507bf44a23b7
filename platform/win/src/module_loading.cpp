// Modules are ELF shared objects; an HMODULE is the dlopen handle. A bare file name is looked
// up next to the executable first (where the suite keeps its modules), then along the
// system's own search path. File names are UTF-8 on this system: the ANSI and UTF-16 entry
// points convert.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "win/text_codecs.h"
#include "win/winapi.h"

namespace {

constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;

std::string ExecutablePath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ExecutableFolder()
{
    const std::string exe = ExecutablePath();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string{} : exe.substr(0, slash);
}

bool IsFile(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasFolder(const std::string &name) { return name.find('/') != std::string::npos; }

// The full, normalised path, as Windows reports a module's file.
std::string Absolute(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Where a module name points: the file to open, and whether that file is known to exist
// (a bare name that is not next to the executable is left to the system search).
struct Candidate {
    std::string path;
    bool exists;
};

Candidate Resolve(const std::string &name)
{
    if (HasFolder(name)) {
        std::string path = Absolute(name);
        const bool exists = IsFile(path);
        return {std::move(path), exists};
    }
    std::string besideExecutable = ExecutableFolder() + '/' + name;
    if (IsFile(besideExecutable)) return {std::move(besideExecutable), true};
    return {name, false};
}

void *ExecutableHandle()
{
    static void *handle = dlopen(nullptr, RTLD_NOW);
    return handle;
}

HMODULE Load(const std::string &name)
{
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const Candidate candidate = Resolve(name);
    if (HasFolder(candidate.path) && !candidate.exists) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void *handle = dlopen(candidate.path.c_str(), kOpenFlags);
    if (!handle) SetLastError(candidate.exists ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(handle);
}

// A module that is already loaded, without taking a reference (as on Windows).
HMODULE FindLoaded(const std::string &name)
{
    const Candidate candidate = Resolve(name);
    void *handle =
        name.empty() ? nullptr : dlopen(candidate.path.c_str(), kOpenFlags | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle);  // drops only the reference RTLD_NOLOAD just added
    return static_cast<HMODULE>(handle);
}

link_map *LinkMapOf(void *handle)
{
    link_map *map = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// GetProcAddress finds only the module's own exports, not those of its dependencies.
bool DefinedIn(void *handle, void *symbol)
{
    Dl_info info{};
    link_map *symbolMap = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void **>(&symbolMap), RTLD_DL_LINKMAP))
        return false;
    return symbolMap && symbolMap == LinkMapOf(handle);
}

// The module's file as the system knows it; the executable's map carries no name.
bool ModulePath(HMODULE module, std::string &path)
{
    if (!module || module == ExecutableHandle()) {
        path = ExecutablePath();
        return true;
    }
    link_map *map = LinkMapOf(module);
    if (!map) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    path = (map->l_name && *map->l_name) ? map->l_name : ExecutablePath();
    return true;
}

// Windows' rule: a result that does not fit is cut to nSize - 1 characters plus the
// terminator, and the full buffer size is returned with ERROR_INSUFFICIENT_BUFFER.
template <typename Char>
DWORD CopyTruncated(const std::basic_string<Char> &text, Char *buffer, DWORD nSize)
{
    if (nSize == 0 || !buffer) {
        SetLastError(nSize == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (text.size() < nSize) {
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = Char{};
        return static_cast<DWORD>(text.size());
    }
    std::copy_n(text.begin(), nSize - 1, buffer);
    buffer[nSize - 1] = Char{};
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
}

std::string FileNameFromUtf16(LPCWSTR name) { return *win::text::Utf16ToUtf8(name); }

}  // namespace

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(win::text::AnsiToUtf8(lpLibFileName));
}

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(FileNameFromUtf16(lpLibFileName));
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (!hModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Values below 0x10000 are export ordinals on Windows; modules here have none.
    if (reinterpret_cast<std::uintptr_t>(lpProcName) <= 0xFFFF) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void *symbol = dlsym(hModule, lpProcName);
    if (!symbol || !DefinedIn(hModule, symbol)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (!hLibModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (hLibModule == ExecutableHandle()) return TRUE;
    if (dlclose(hLibModule) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName) return static_cast<HMODULE>(ExecutableHandle());
    return FindLoaded(win::text::AnsiToUtf8(lpModuleName));
}

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName) return static_cast<HMODULE>(ExecutableHandle());
    return FindLoaded(FileNameFromUtf16(lpModuleName));
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    std::string path;
    if (!ModulePath(hModule, path)) return 0;
    return CopyTruncated(win::text::Utf8ToAnsi(path), lpFilename, nSize);
}

extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    std::string path;
    if (!ModulePath(hModule, path)) return 0;
    return CopyTruncated(*win::text::Utf8ToUtf16(path), lpFilename, nSize);
}
