// Helpers for the COM runtime's tests: a private registry file per test, texts, BSTR and
// VARIANT holders, and the path of the test server module.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "com/oleauto.h"
#include "com/winreg.h"
#include "test_support/files.h"
#include "test_support/program_folder.h"
#include "test_support/temp_registry.h"

namespace comtest {

inline std::u16string wide(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline std::string narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

inline std::string narrow(BSTR text)
{
    return text ? narrow(std::u16string_view(text, SysStringLen(text))) : "";
}

// Owns a BSTR for the length of a test.
class Bstr {
public:
    explicit Bstr(std::string_view ascii = {})
        : value_(ascii.empty()
                     ? nullptr
                     : SysAllocStringLen(wide(ascii).c_str(), static_cast<UINT>(ascii.size())))
    {}
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    BSTR get() const { return value_; }
    BSTR *out() { return &value_; }
    std::string text() const { return narrow(value_); }

private:
    BSTR value_;
};

// Clears a VARIANT when the test ends.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    Variant(const Variant &) = delete;
    Variant &operator=(const Variant &) = delete;
};

// The shared temporary registry, under the names the COM tests use.
class TempRegistry : public test_support::TempRegistry {
public:
    const std::filesystem::path &path() const { return Path(); }
    const std::filesystem::path &folder() const { return Folder(); }
};

// The folder of the running test program, where the build puts the modules too.
inline std::filesystem::path binFolder() { return test_support::ProgramFolder(); }

inline std::u16string testServerPath()
{
    return wide((binFolder() / "ComTestServer.dll").string());
}

inline std::string readFile(const std::filesystem::path &path)
{
    return test_support::ReadFile(path);
}

inline void writeFile(const std::filesystem::path &path, const std::string &text)
{
    test_support::WriteFile(path, text);
}

// Reads a REG_SZ value; the empty optional-like "<missing>" when it is not there.
inline std::string stringValue(HKEY root, std::string_view subKey, const char16_t *name = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, wide(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    WCHAR buffer[512] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG rc =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return "<missing>";
    return narrow(std::u16string_view(buffer));
}

// A key path `depth` levels deep ("k\\k\\...\\k"), for the registry's depth limit.
inline std::string nestedKeyPath(size_t depth)
{
    std::string path;
    for (size_t i = 0; i < depth; ++i)
        path += i ? "\\k" : "k";
    return path;
}

inline bool keyExists(HKEY root, std::string_view subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, wide(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

}  // namespace comtest
