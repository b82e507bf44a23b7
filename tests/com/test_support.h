// Helpers for the COM runtime's tests: a private registry file per test, texts, BSTR and
// VARIANT holders, and the path of the test server module.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "com/oleauto.h"
#include "com/winreg.h"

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

// Points COM_REGISTRY at a file in a fresh temporary folder for the test's lifetime.
class TempRegistry {
public:
    TempRegistry()
    {
        char pattern[] = "/tmp/com-test-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        path_ = folder_ / "registry";
        ::setenv("COM_REGISTRY", path_.c_str(), 1);
    }
    ~TempRegistry()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path &path() const { return path_; }
    const std::filesystem::path &folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// The folder of the running test program, where the build puts the modules too.
inline std::filesystem::path binFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::u16string testServerPath()
{
    return wide((binFolder() / "ComTestServer.dll").string());
}

inline std::string readFile(const std::filesystem::path &path)
{
    std::string text;
    if (FILE *file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

inline void writeFile(const std::filesystem::path &path, const std::string &text)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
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
