// reg query KEY [/s] and reg export KEY FILE [/y]: reading the suite's registry the way reg.exe
// reads Windows' registry.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/registry_export.h"
#include "com/registry_problem.h"
#include "com/text.h"
#include "com/winreg.h"
#include "suite_version.h"

namespace {

// Exit codes as printUsage documents them; a usage error also prints the usage text to stderr in
// main.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

void printUsage(FILE *out)
{
    std::fputs(
        "Usage: reg query KEY [/s]\n"
        "       reg export KEY FILE [/y]\n"
        "KEY starts with a root key: HKEY_CLASSES_ROOT (HKCR), HKEY_CURRENT_USER (HKCU) or\n"
        "HKEY_LOCAL_MACHINE (HKLM), e.g. HKCR\\CLSID.\n"
        "  query   prints the key's values and lists its subkeys; /s prints every key below it\n"
        "  export  writes the key and everything below it to FILE as a registry export\n"
        "          (\"Windows Registry Editor Version 5.00\", UTF-16); /y overwrites FILE\n"
        "The registry is the file named by COM_REGISTRY (default "
        "$XDG_CONFIG_HOME/outfitter/registry).\n"
        "Exit codes: 0 done, 1 the key is missing or the registry cannot be read or written, 2 "
        "usage error.\n",
        out);
}

// A parsed KEY argument: the predefined root handle, the root's full name for output, and the path
// below it in UTF-16, which is empty for the root itself.
struct KeyName {
    HKEY root;
    std::string rootName;  // the full name, as reg prints it
    std::u16string subKey;
};

// Splits at the first backslash, and only the root part is uppercased for matching, so the subkey
// keeps its case. Example: "hkcu\Software\" gives HKEY_CURRENT_USER with subkey "Software", and
// "HKLM" alone gives an empty subkey. Returns false, leaving key unset, for an unknown root.
bool parseKey(const std::string &text, KeyName &key)
{
    static const struct {
        const char *full;
        const char *shortName;
        HKEY root;
    } roots[] = {{"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
                 {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE}};
    const size_t slash = text.find('\\');
    std::string first = text.substr(0, slash);
    for (char &c : first)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto &root : roots) {
        if (first == root.full || first == root.shortName) {
            key.root = root.root;
            key.rootName = root.full;
            std::string rest = slash == std::string::npos ? "" : text.substr(slash + 1);
            // Trailing backslashes are dropped so "HKCR\CLSID\" and "HKCR\CLSID" name the same
            // key.
            while (!rest.empty() && rest.back() == '\\')
                rest.pop_back();
            key.subKey = com::utf8ToUtf16(rest);
            return true;
        }
    }
    return false;
}

std::string problemText(LONG rc)
{
    // A missing key gets a fixed message. Other codes prefer the registry's recorded reason and
    // fall back to the number.
    if (rc == ERROR_FILE_NOT_FOUND)
        return "The system was unable to find the specified registry key or value.";
    if (std::string detail = com::registryProblem(); !detail.empty()) return detail;
    return "The registry could not be read (error " + std::to_string(rc) + ").";
}

std::string typeName(DWORD type)
{
    switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    case REG_NONE: return "REG_NONE";
    // Types without a name print as REG_ followed by the number, e.g. REG_99.
    default: return "REG_" + std::to_string(type);
    }
}

std::string dataText(DWORD type, const std::vector<BYTE> &data)
{
    char buffer[32];
    // A four-byte DWORD is little endian: bytes 01 02 00 00 print as 0x201. The top byte is
    // widened to unsigned before the shift by 24.
    if (type == REG_DWORD && data.size() == 4) {
        std::snprintf(buffer, sizeof buffer, "0x%x",
                      data[0] | (data[1] << 8) | (data[2] << 16) | (unsigned(data[3]) << 24));
        return buffer;
    }
    // String data is read as little-endian UTF-16; an odd byte count falls through to hex.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && data.size() % 2 == 0) {
        std::u16string text(data.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // Stored terminators and any other trailing NULs are not printed.
        while (!text.empty() && text.back() == 0)
            text.pop_back();
        return com::utf16ToUtf8(text);
    }
    // Everything else, including REG_MULTI_SZ and REG_QWORD, prints as uppercase hex with no
    // separators, e.g. "0A1B".
    std::string hex;
    for (BYTE b : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        hex += buffer;
    }
    return hex;
}

// Prints one key's values; collects its subkeys' names. Returns a registry error or 0.
LONG printKey(HKEY root, const std::u16string &subKey, const std::string &shownName,
              std::vector<std::u16string> &children)
{
    HKEY key = nullptr;
    // An empty subkey opens the root handle itself.
    LONG rc = RegOpenKeyExW(root, subKey.empty() ? nullptr : subKey.c_str(), 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    // The key's name is printed only after the key opens, so a missing key prints nothing before
    // the error.
    std::printf("\n%s\n", shownName.c_str());
    WCHAR name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 16384, type = 0, size = 0;
        // This first call passes no data buffer, only to learn the value's size.
        rc = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) break;
        std::vector<BYTE> data(size);
        // The first call overwrote nameLength with the name's length. It must be reset to the
        // buffer size, or the second call may report the buffer too small.
        nameLength = 16384;
        rc = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data.data(), &size);
        if (rc != ERROR_SUCCESS) break;
        const std::string valueName =
            nameLength ? com::utf16ToUtf8(std::u16string_view(name, nameLength)) : "(Default)";
        std::printf("    %s    %s    %s\n", valueName.c_str(), typeName(type).c_str(),
                    dataText(type, data).c_str());
    }
    // Subkeys are gathered only when the value loop ended normally; any other error is returned as
    // it is.
    if (rc == ERROR_NO_MORE_ITEMS) {
        for (DWORD i = 0;; ++i) {
            DWORD nameLength = 256;
            rc = RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
            if (rc != ERROR_SUCCESS) break;
            children.emplace_back(name, nameLength);
        }
    }
    RegCloseKey(key);
    // Running out of items is the normal end of both loops and counts as success.
    return rc == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : rc;
}

LONG query(const KeyName &key, const std::u16string &subKey, const std::string &shownName,
           bool recursive)
{
    std::vector<std::u16string> children;
    if (LONG rc = printKey(key.root, subKey, shownName, children); rc != ERROR_SUCCESS) return rc;
    // Without /s the subkeys are listed by full name after one blank line, and none of them is
    // opened.
    if (!recursive) {
        if (!children.empty()) std::printf("\n");
        for (const auto &child : children)
            std::printf("%s\\%s\n", shownName.c_str(), com::utf16ToUtf8(child).c_str());
        return ERROR_SUCCESS;
    }
    for (const auto &child : children) {
        // Child paths are built on the UTF-16 subkey for opening and on the UTF-8 shown name for
        // printing. The walk is depth first and stops at the first error, leaving earlier output
        // printed.
        const std::u16string childKey = subKey.empty() ? child : subKey + u'\\' + child;
        if (LONG rc = query(key, childKey, shownName + "\\" + com::utf16ToUtf8(child), true);
            rc != ERROR_SUCCESS)
            return rc;
    }
    return ERROR_SUCCESS;
}

int runQuery(const std::vector<std::string> &args)
{
    KeyName key;
    bool recursive = false;
    // args[0] is the operation, so "query KEY" has two words and "query KEY /s" has three.
    if (args.size() == 3) {
        if (args[2] != "/s" && args[2] != "/S" && args[2] != "-s") {
            std::fprintf(stderr, "reg: unknown option %s\n", args[2].c_str());
            return kUsage;
        }
        recursive = true;
    } else if (args.size() != 2) {
        std::fprintf(stderr, "reg: query takes KEY and an optional /s\n");
        return kUsage;
    }
    if (!parseKey(args[1], key)) {
        std::fprintf(stderr, "reg: %s does not start with a root key (HKCR, HKCU, HKLM)\n",
                     args[1].c_str());
        return kUsage;
    }
    const std::string shown =
        key.rootName + (key.subKey.empty() ? "" : "\\" + com::utf16ToUtf8(key.subKey));
    const LONG rc = query(key, key.subKey, shown, recursive);
    if (rc != ERROR_SUCCESS) {
        // Flushing stdout first keeps the partial listing ahead of the error when both go to one
        // terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "ERROR: %s\n", problemText(rc).c_str());
        return kFailure;
    }
    return kOk;
}

int runExport(const std::vector<std::string> &args)
{
    bool overwrite = false;
    if (args.size() == 4 && (args[3] == "/y" || args[3] == "/Y" || args[3] == "-y")) {
        overwrite = true;
    } else if (args.size() != 3) {
        std::fprintf(stderr, "reg: export takes KEY, FILE and an optional /y\n");
        return kUsage;
    }
    KeyName key;
    if (!parseKey(args[1], key)) {
        std::fprintf(stderr, "reg: %s does not start with a root key (HKCR, HKCU, HKLM)\n",
                     args[1].c_str());
        return kUsage;
    }
    const std::string &file = args[2];
    std::error_code error;
    // If the existence check itself fails, the error code is set and exists returns false, so the
    // export goes ahead.
    if (!overwrite && std::filesystem::exists(file, error)) {
        std::fprintf(stderr, "ERROR: %s already exists; add /y to overwrite it.\n", file.c_str());
        return kFailure;
    }
    std::string bytes;
    // The whole export is built in memory before the file is opened, so a missing key leaves any
    // existing FILE untouched.
    if (LONG rc = com::exportRegistryKey(key.root, key.subKey, bytes); rc != ERROR_SUCCESS) {
        std::fprintf(stderr, "ERROR: %s\n", problemText(rc).c_str());
        return kFailure;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failed final write show up in the stream state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "ERROR: cannot write %s.\n", file.c_str());
        return kFailure;
    }
    std::printf("The operation completed successfully.\n");
    return kOk;
}

}  // namespace

int main(int argc, char **argv)
{
    if (suite::PrintedVersion(argc, argv, "reg")) return kOk;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && suite::IsHelpWord(args[0])) {
        printUsage(stdout);
        return kOk;
    }
    // Any call that reaches no operation keeps kUsage, which triggers the usage text below.
    int status = kUsage;
    // Only all-lowercase or all-uppercase operation words are accepted.
    if (!args.empty() && (args[0] == "query" || args[0] == "QUERY")) {
        status = runQuery(args);
    } else if (!args.empty() && (args[0] == "export" || args[0] == "EXPORT")) {
        status = runExport(args);
    } else if (args.empty()) {
        std::fprintf(stderr, "reg: no operation given\n");
    } else {
        std::fprintf(stderr, "reg: unknown operation %s\n", args[0].c_str());
    }
    if (status == kUsage) printUsage(stderr);
    return status;
}
