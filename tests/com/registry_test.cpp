// The registry file: what callers see through the Reg* functions, what lands in the file,
// and the failure paths (damaged file, deleted keys, bad handles, concurrent writers).
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "test_support.h"
#include "test_support/environment_variable.h"
#include "test_support/forked_writers.h"

using namespace comtest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Every test gets the registry fixture and three helpers over the wide Reg* calls. A failed create
// is recorded through EXPECT, so the test goes on and later steps report their own failures.
class RegistryTest : public ::testing::Test {
protected:
    // Opens or creates root\path, parents included, with full access. It returns the handle the
    // call gave back, or nullptr if it gave none, and the caller must close it.
    HKEY create(HKEY root, std::string_view path, DWORD *disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, wide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Copies the view into a std::u16string so that a terminator follows the text, and passes the
    // byte count including that terminator: "abcdef" gives (6 + 1) * 2 = 14 bytes.
    static LONG setString(HKEY key, const char16_t *name, std::u16string_view text)
    {
        const std::u16string data(text);
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
    }
    // Stores the four bytes of value as REG_DWORD.
    static LONG setDword(HKEY key, const char16_t *name, DWORD value)
    {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
                              sizeof value);
    }

    // The registry.path() and registry.folder() calls give the file and folder the Reg* calls work
    // on, which the tests read directly.
    TempRegistry registry;
};

TEST_F(RegistryTest, ValuesSurviveInTheFileAndReadBackFromAFreshOpen)
{
    DWORD disposition = 0;
    // The whole three-level path is made in one call, and the disposition reports whether its last
    // key was new.
    HKEY key =
        create(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32",
               &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // A null name sets the key's default value, which the file writes as "@".
    ASSERT_EQ(setString(key, nullptr, u"/opt/servers/My Server.dll"), ERROR_SUCCESS);
    ASSERT_EQ(setString(key, u"ThreadingModel", u"Apartment"), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, u"Count", 42), ERROR_SUCCESS);
    RegCloseKey(key);

    // The layout is checked on the raw text: a header line, then a bracketed section per key with
    // its root spelled out, and one line per value. A DWORD is written as eight hex digits, so 42
    // becomes 0000002a.
    const std::string file = readFile(registry.path());
    EXPECT_THAT(file, HasSubstr("DbOutfitter Registry Version 1\n"));
    EXPECT_THAT(
        file,
        HasSubstr(
            "[HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32]\n"
            "@=\"/opt/servers/My Server.dll\"\n"
            "\"ThreadingModel\"=\"Apartment\"\n"
            "\"Count\"=dword:0000002a\n"));

    // Names ignore letter case on the way back.
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT,
                          "clsid\\{00000000-0000-0000-0000-000000000001}\\inprocserver32",
                          u"threadingmodel"),
              "Apartment");
    // Creating a key that exists opens it, and reports REG_OPENED_EXISTING_KEY instead of failing.
    key = create(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32",
                 &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    DWORD value = 0, size = sizeof value, type = 0;
    // "COUNT" finds the value set as "Count", because value names ignore case too.
    EXPECT_EQ(
        RegQueryValueExW(key, u"COUNT", nullptr, &type, reinterpret_cast<BYTE *>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 42u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, FileIsOwnerOnlyAndLeavesNoTemporaryFiles)
{
    // One write makes the file exist; only its mode and the folder's contents are checked.
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Outfitter"));
    struct stat st {};
    ASSERT_EQ(::stat(registry.path().c_str(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(registry.folder())) {
        names.push_back(entry.path().filename().string());
    }
    // The folder holds only the file and its lock file, so no temporary copy from the write is
    // left behind.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("registry", "registry.lock"));
}

TEST_F(RegistryTest, TextsThatNeedEscapingOrHoldControlCharactersRoundTrip)
{
    HKEY key = create(HKEY_LOCAL_MACHINE, "Software\\Quotes");
    // Quotes, a backslash and two non-ASCII characters, all of which the file must escape or
    // encode.
    const std::u16string tricky = u"say \"hi\" C:\\path \u00e9\u20ac";
    // A newline inside the text must not end the value's line in the file; the read-back below
    // shows the text survives.
    const std::u16string lines = u"first\nsecond";
    ASSERT_EQ(setString(key, u"Tricky", tricky), ERROR_SUCCESS);
    ASSERT_EQ(setString(key, u"Lines", lines), ERROR_SUCCESS);
    const BYTE binary[] = {0, 1, 0xFF};
    ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    RegCloseKey(key);

    // In the file, quotes and backslashes each get a backslash in front, and non-ASCII characters
    // are written as their UTF-8 bytes.
    EXPECT_THAT(readFile(registry.path()),
                HasSubstr("\"Tricky\"=\"say \\\"hi\\\" C:\\\\path \xC3\xA9\xE2\x82\xAC\""));
    // Binary data is written as comma-separated lower-case hex bytes.
    EXPECT_THAT(readFile(registry.path()), HasSubstr("\"Blob\"=hex:00,01,ff"));

    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quotes", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const auto &[name, expected] :
         {std::pair{u"Tricky", tricky}, std::pair{u"Lines", lines}}) {
        WCHAR buffer[64] = {};
        DWORD size = sizeof buffer;
        ASSERT_EQ(
            RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(buffer), expected);
        // The size reported counts the terminator: "first\nsecond" has 12 characters, so 26 bytes.
        EXPECT_EQ(size, (expected.size() + 1) * sizeof(WCHAR));
    }
    BYTE back[8] = {};
    DWORD size = sizeof back;
    ASSERT_EQ(RegQueryValueExW(key, u"Blob", nullptr, nullptr, back, &size), ERROR_SUCCESS);
    // Binary values keep their exact length, with no terminator added.
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(back[2], 0xFF);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryReportsSizesAndMoreData)
{
    HKEY key = create(HKEY_CURRENT_USER, "Sizes");
    ASSERT_EQ(setString(key, u"Name", u"abcdef"), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    // With a null buffer the call only reports the size needed: (6 + 1) * 2 = 14 bytes.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 14u);
    BYTE small[4];
    size = sizeof small;
    // A 4-byte buffer is too small, so the call fails with ERROR_MORE_DATA and still reports the
    // full 14 bytes.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // A buffer given without a size pointer is refused.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, small, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AnsiFunctionsConvertWindows1252Texts)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Caf\xE9", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const char text[] = "na\xEFve \x80";
    ASSERT_EQ(
        RegSetValueExA(key, "Word", 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof text),
        ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Caf\u00e9", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR wideText[16] = {};
    DWORD size = sizeof wideText;
    ASSERT_EQ(
        RegQueryValueExW(key, u"Word", nullptr, nullptr, reinterpret_cast<BYTE *>(wideText), &size),
        ERROR_SUCCESS);
    // The code-page bytes come back as the UTF-16 text the registry keeps, the euro sign included.
    EXPECT_EQ(std::u16string(wideText), u"na\u00efve \u20ac");
    char ansi[16] = {};
    size = sizeof ansi;
    ASSERT_EQ(
        RegQueryValueExA(key, "Word", nullptr, nullptr, reinterpret_cast<BYTE *>(ansi), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(ansi, text);
    // The ANSI size is again in code-page bytes, terminator included: seven characters plus one
    // gives 8.
    EXPECT_EQ(size, sizeof text);
    RegCloseKey(key);

    // Opened and deleted by their ANSI names too.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Caf\xE9", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The name without the accent is a different key, and the failed open leaves the out handle
    // null.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Cafe", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // The ANSI delete folds the upper-case spelling to the same key.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "CAF\xC9"), ERROR_SUCCESS);  // case folded
    // The check uses the UTF-8 spelling of the name, and finds the key gone.
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Caf\xC3\xA9"));
    // Deleting it a second time finds nothing.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Caf\xE9"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DeleteValueRemovesOneValueOfTheKey)
{
    HKEY key = create(HKEY_CURRENT_USER, "Values");
    ASSERT_EQ(setString(key, u"Kept", u"k"), ERROR_SUCCESS);
    ASSERT_EQ(setString(key, u"Gone", u"g"), ERROR_SUCCESS);
    ASSERT_EQ(setString(key, nullptr, u"default"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"gone"), ERROR_SUCCESS);  // names ignore case
    // After the case-folded delete, the original spelling finds nothing either.
    EXPECT_EQ(RegDeleteValueW(key, u"Gone"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, nullptr), ERROR_SUCCESS);  // the default value
    EXPECT_EQ(RegQueryValueExW(key, u"Gone", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(stringValue(HKEY_CURRENT_USER, "Values", u"Kept"), "k");
    DWORD count = 0;
    WCHAR name[16];
    DWORD length = 16;
    // Each call overwrites length with the length of the name it returned, so length is reset to
    // the buffer size before every call. Counting stops at the first index past the last value.
    while ((length = 16, RegEnumValueW(key, count, name, &length, nullptr, nullptr, nullptr,
                                       nullptr)) == ERROR_SUCCESS)
        ++count;
    // Only "Kept" is left, since "Gone" and the default value were both deleted.
    EXPECT_EQ(count, 1u);
    RegDeleteKeyW(HKEY_CURRENT_USER, u"Values");
    // A handle outlives its deleted key: calls through it report ERROR_KEY_DELETED.
    EXPECT_EQ(RegDeleteValueW(key, u"Kept"), ERROR_KEY_DELETED);
    // A handle value that was never opened gives ERROR_INVALID_HANDLE instead.
    EXPECT_EQ(RegDeleteValueW(reinterpret_cast<HKEY>(0x1234), u"Kept"), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationListsSubkeysInNameOrderAndValuesInSetOrder)
{
    HKEY key = create(HKEY_CLASSES_ROOT, "Parent");
    for (const char *child : {"beta", "Alpha", "gamma"})
        RegCloseKey(create(key, child));
    setString(key, u"z", u"1");
    setString(key, u"a", u"2");
    std::vector<std::string> children;
    WCHAR name[256];
    DWORD length = 256;
    // length goes in as the buffer size in characters and comes back as the name's length without
    // its terminator, so it is reset on every round.
    for (DWORD i = 0; (length = 256, RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr,
                                                   nullptr)) == ERROR_SUCCESS;
         ++i) {
        children.push_back(narrow(std::u16string_view(name, length)));
    }
    // Subkeys come back in name order ignoring case, not in creation order: "beta" was made first
    // but comes second.
    EXPECT_THAT(children, ::testing::ElementsAre("Alpha", "beta", "gamma"));
    // Two characters cannot hold "Alpha", so the call reports ERROR_MORE_DATA.
    length = 2;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    std::vector<std::string> values;
    for (DWORD i = 0; (length = 256, RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr,
                                                   nullptr)) == ERROR_SUCCESS;
         ++i) {
        values.push_back(narrow(std::u16string_view(name, length)));
    }
    // Values come back in the order they were set, so "z" comes before "a".
    EXPECT_THAT(values, ::testing::ElementsAre("z", "a"));
    RegCloseKey(key);
}

// Names fold by the suite's one rule (ASCII, Latin-1, Latin Extended-A) and sort by their
// capitals, as Windows sorts them: '_' after the letters.
TEST_F(RegistryTest, KeyNamesFoldLatinLettersAndSortByCapitals)
{
    HKEY parent = create(HKEY_CURRENT_USER, "Names");
    // The four names start with a capital C caron, an underscore, a plain letter, and a capital
    // Greek sigma.
    for (const char16_t *child : {u"\u010Crka", u"_first", u"zeta", u"\u03A3igma"}) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(parent, child, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    HKEY found = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"\u010Drka", 0, KEY_READ, &found),
              ERROR_SUCCESS);  // small c caron
    RegCloseKey(found);
    EXPECT_EQ(RegOpenKeyExW(parent, u"\u03C3igma", 0, KEY_READ, &found),
              ERROR_FILE_NOT_FOUND);  // Greek does not fold
    std::vector<std::u16string> children;
    WCHAR name[256];
    DWORD length = 256;
    for (DWORD i = 0; (length = 256, RegEnumKeyExW(parent, i, name, &length, nullptr, nullptr,
                                                   nullptr, nullptr)) == ERROR_SUCCESS;
         ++i) {
        children.emplace_back(name, length);
    }
    // Comparing the capitals by code, 'Z' (0x5A) precedes '_' (0x5F), and both precede C caron
    // (U+010C) and capital sigma (U+03A3).
    EXPECT_EQ(children,
              (std::vector<std::u16string>{u"zeta", u"_first", u"\u010Crka", u"\u03A3igma"}));
    RegCloseKey(parent);
}

TEST_F(RegistryTest, DeleteRemovesLeavesOnlyAndHandlesNoticeDeletedKeys)
{
    HKEY parent = create(HKEY_CLASSES_ROOT, "Gone");
    HKEY child = create(parent, "Child");
    // A key that still has a subkey cannot be deleted; only leaves can.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Gone"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(parent, u"Child"), ERROR_SUCCESS);
    // The child's handle is still open, yet writes through it report the key as deleted.
    EXPECT_EQ(setString(child, u"x", u"y"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyW(parent, u"Child"), ERROR_FILE_NOT_FOUND);
    // With its child gone, the parent is a leaf and can be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Gone"), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "Gone"));
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, BadHandlesAndPathsAreRefused)
{
    HKEY key = create(HKEY_CURRENT_USER, "Handles");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Once closed, a handle is invalid, so closing it again or writing through it fails.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setString(key, u"a", u"b"), ERROR_INVALID_HANDLE);
    HKEY out = nullptr;
    // A leading backslash, or an empty part between two backslashes, makes a bad path.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Leading", 0, KEY_READ, &out),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &out, nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Nowhere", 0, KEY_READ, &out),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(out, nullptr);
    // An empty path names the root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, NamesThatWouldBreakTheFileAreRefused)
{
    HKEY out = nullptr;
    // A newline in a key or value name would break the file's one-line-per-entry layout, so such
    // names are refused.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"line\nbreak", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &out, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY key = create(HKEY_CURRENT_USER, "Names");
    EXPECT_EQ(setString(key, u"two\nlines", u"x"), ERROR_INVALID_PARAMETER);
    // A lone high surrogate has no UTF-8 form to write to the file, so it is refused too.
    const char16_t lone[] = {u'a', 0xD800, 0};
    EXPECT_EQ(setString(key, lone, u"x"), ERROR_INVALID_PARAMETER);
    // The value name is written quoted and escaped, so brackets, a quote and "@" do not clash with
    // section headers or the default-value marker.
    EXPECT_EQ(setString(key, u"]\"[odd] name@", u"x"), ERROR_SUCCESS)
        << "brackets and quotes are fine";
    RegCloseKey(key);
    EXPECT_EQ(stringValue(HKEY_CURRENT_USER, "Names", u"]\"[odd] name@"), "x");
}

// A key path of exactly `length` characters, in parts within the limit of one part.
std::string keyPathOfLength(size_t length)
{
    // Each full part is 254 'p's and a backslash, 255 characters. Parts are added while more than
    // 255 characters remain, and the last part takes the rest. For 32767, 128 full parts make
    // 32640, which leaves 127.
    std::string path;
    while (length - path.size() > 255)
        path += std::string(254, 'p') + '\\';
    return path + std::string(length - path.size(), 'p');
}

TEST_F(RegistryTest, KeysAndValueNamesKeepWindowsLimits)
{
    // At 512 levels the key is as deep as keys may go, so even a one-level child made through its
    // handle is refused.
    HKEY deepest = create(HKEY_CURRENT_USER, nestedKeyPath(512));
    HKEY out = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(deepest, u"one", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
        ERROR_INVALID_PARAMETER)
        << "the depth counts from the root, not from the handle";
    RegCloseKey(deepest);

    HKEY key = create(HKEY_CURRENT_USER, "Values");
    // Value names may have 16383 characters but not 16384, and the ANSI call keeps the same limit.
    EXPECT_EQ(setDword(key, wide(std::string(16383, 'v')).c_str(), 1), ERROR_SUCCESS);
    EXPECT_EQ(setDword(key, wide(std::string(16384, 'v')).c_str(), 1), ERROR_INVALID_PARAMETER);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(key, std::string(16384, 'v').c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE *>(&one), sizeof one),
              ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    // The longest allowed value name is stored and reads back.
    EXPECT_EQ(RegQueryValueExW(key, wide(std::string(16383, 'v')).c_str(), nullptr, nullptr,
                               nullptr, &size),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Each case is tried through the wide create under one root and the ANSI create under another.
    // It must succeed exactly at each limit and fail one step past it: 512 levels, 255 characters
    // a part, 32767 characters a path.
    const struct {
        const char *what;
        std::string path;
        LONG expected;
    } cases[] = {
        {"512 levels", nestedKeyPath(512), ERROR_SUCCESS},
        {"513 levels", nestedKeyPath(513), ERROR_INVALID_PARAMETER},
        {"a name of 255 characters", std::string(255, 'n'), ERROR_SUCCESS},
        {"a name of 256 characters", std::string(256, 'n'), ERROR_INVALID_PARAMETER},
        {"a path of 32767 characters", keyPathOfLength(32767), ERROR_SUCCESS},
        {"a path of 32768 characters", keyPathOfLength(32768), ERROR_INVALID_PARAMETER},
    };
    for (const auto &c : cases) {
        HKEY made = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(c.path).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &made, nullptr),
                  c.expected)
            << c.what;
        // Only a handle that came back is closed, since a refused create leaves made null.
        if (made) RegCloseKey(made);
        made = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &made, nullptr),
                  c.expected)
            << c.what << " (ANSI)";
        if (made) RegCloseKey(made);
        // Every call reads the file again, so what was made at the limits also reads back.
        EXPECT_EQ(keyExists(HKEY_CURRENT_USER, c.path), c.expected == ERROR_SUCCESS) << c.what;
    }
}

// One damaged file: the test's name, the file's exact text, and a phrase the problem report must
// contain.
struct DamagedCase {
    const char *name;
    std::string text;
    const char *reason;
};

std::string storeWith(const std::string &section, const std::string &values = "")
{
    return "DbOutfitter Registry Version 1\n\n[" + section + "]\n" + values;
}

// gtest shows each case by its name, not by its possibly huge or binary text.
void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class DamagedRegistryTest : public RegistryTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

// Opening and creating on a damaged file both fail with ERROR_BADDB. The problem text names the
// damage, and the file still holds exactly the text it had.
TEST_P(DamagedRegistryTest, IsReportedAndNeverOverwritten)
{
    writeFile(registry.path(), GetParam().text);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_BADDB);
    char problem[512];
    RegGetStoreProblemA(problem, sizeof problem);
    EXPECT_THAT(problem, HasSubstr("is damaged"));
    EXPECT_THAT(problem, HasSubstr(GetParam().reason));
    EXPECT_EQ(readFile(registry.path()), GetParam().text);
}

// Each case breaks one thing: the header, an unclosed quote, the root name, a value before any
// section, a DWORD's digits, an empty file, one of the API's limits, or a name with a control
// character, an encoded surrogate or bad UTF-8. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRegistryTest,
    ::testing::Values(
        DamagedCase{"NotARegistry", "hello\n", "line 1"},
        DamagedCase{
            "Truncated",
            "DbOutfitter Registry Version 1\n\n[HKEY_CLASSES_ROOT\\CLSID]\n@=\"unfinished\n",
            "line 4"},
        DamagedCase{"UnknownRoot", "DbOutfitter Registry Version 1\n\n[HKEY_NOWHERE\\A]\n",
                    "unknown root key"},
        DamagedCase{"ValueOutsideKey", "DbOutfitter Registry Version 1\n\"a\"=\"b\"\n",
                    "before the first"},
        DamagedCase{"BadDword",
                    "DbOutfitter Registry Version 1\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:12\n",
                    "eight hex digits"},
        DamagedCase{"Empty", "", "does not start with"},
        // The reader keeps the API's limits and refuses the names the API refuses.
        DamagedCase{"TooDeep", storeWith("HKEY_CURRENT_USER\\" + nestedKeyPath(600)),
                    "line 3: a key nested deeper than 512 levels"},
        DamagedCase{"KeyNameTooLong", storeWith("HKEY_CURRENT_USER\\" + std::string(256, 'n')),
                    "a key name longer than 255 characters"},
        DamagedCase{"KeyPathTooLong", storeWith("HKEY_CURRENT_USER\\" + keyPathOfLength(32768)),
                    "a key path longer than 32767 characters"},
        DamagedCase{"ValueNameTooLong",
                    storeWith("HKEY_CURRENT_USER\\A",
                              "\"" + std::string(16384, 'v') + "\"=dword:00000001\n"),
                    "line 4: a value name longer than 16383 characters"},
        DamagedCase{"ControlCharacterInKeyName", storeWith("HKEY_CURRENT_USER\\a\tb"),
                    "characters the registry refuses"},
        DamagedCase{"ControlCharacterInValueName",
                    storeWith("HKEY_CURRENT_USER\\A", "\"a\x01z\"=\"x\"\n"),
                    "characters the registry refuses"},
        DamagedCase{"EncodedSurrogateInKeyName", storeWith("HKEY_CURRENT_USER\\a\xED\xA0\x80"),
                    "characters the registry refuses"},
        DamagedCase{"MalformedUtf8InValueName",
                    storeWith("HKEY_CURRENT_USER\\A", "\"\xC3\"=\"x\"\n"),
                    "characters the registry refuses"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ConcurrentWritersFromSeveralProcessesLoseNothing)
{
    // Four processes each write 25 values into their own key at the same time, and each key must
    // end up holding all 25, so no writer's update was lost to another's.
    constexpr int kProcesses = 4;
    constexpr int kWrites = 25;
    // Each child returns 0 only if every create and every set succeeded.
    test_support::RunForkedTogether(kProcesses, [&](int p) {
        int failures = 0;
        for (int i = 0; i < kWrites; ++i) {
            HKEY key = nullptr;
            const auto path = wide("Writers\\P" + std::to_string(p));
            failures += RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS;
            const auto name = wide("V" + std::to_string(i));
            failures += setDword(key, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
            RegCloseKey(key);
        }
        return failures ? 1 : 0;
    });
    for (int p = 0; p < kProcesses; ++p) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, wide("Writers\\P" + std::to_string(p)).c_str(),
                                0, KEY_READ, &key),
                  ERROR_SUCCESS);
        DWORD count = 0;
        WCHAR name[32];
        DWORD length = 32;
        while ((length = 32, RegEnumValueW(key, count, name, &length, nullptr, nullptr, nullptr,
                                           nullptr)) == ERROR_SUCCESS)
            ++count;
        EXPECT_EQ(count, static_cast<DWORD>(kWrites)) << "process " << p;
        RegCloseKey(key);
    }
}

// A reader keeps the parsed registry between calls; a value another process changed in the
// meantime (to one of the same size, twice, so the file keeps its length) is still seen.
TEST_F(RegistryTest, ChangesByAnotherProcessAreSeenBetweenCalls)
{
    HKEY key = create(HKEY_CURRENT_USER, "Shared");
    ASSERT_EQ(setDword(key, u"Round", 1), ERROR_SUCCESS);
    const auto read = [&] {
        DWORD value = 0, size = sizeof value;
        EXPECT_EQ(RegQueryValueExW(key, u"Round", nullptr, nullptr,
                                   reinterpret_cast<BYTE *>(&value), &size),
                  ERROR_SUCCESS);
        return value;
    };
    ASSERT_EQ(read(), 1u);
    for (DWORD round = 2; round <= 5; ++round) {
        test_support::RunForkedTogether(1, [&](int) {
            // The child writes 99 and then the round's number. Both are four-byte DWORDs, so the
            // file keeps its length, and the reader must notice the change by something other than
            // the file's size.
            const bool written = setDword(key, u"Round", 99) == ERROR_SUCCESS &&
                                 setDword(key, u"Round", round) == ERROR_SUCCESS;
            return written ? 0 : 1;
        });
        // After the child finishes, the read must give the new round, not the value from an
        // earlier parse.
        EXPECT_EQ(read(), round);
        WCHAR name[16];
        DWORD length = 16, type = 0;
        // Enumeration sees the rewritten value with its type unchanged.
        ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    }
    // And a key another process deleted is gone for this one's handle.
    test_support::RunForkedTogether(1, [&](int) {
        return RegDeleteKeyW(HKEY_CURRENT_USER, u"Shared") == ERROR_SUCCESS ? 0 : 1;
    });
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(
        RegQueryValueExW(key, u"Round", nullptr, nullptr, reinterpret_cast<BYTE *>(&value), &size),
        ERROR_KEY_DELETED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DefaultLocationFollowsXdgConfigHome)
{
    // With COM_REGISTRY unset, the file's location comes from XDG_CONFIG_HOME.
    const test_support::ScopedEnvironmentVariable noRegistry("COM_REGISTRY", nullptr);
    const test_support::ScopedEnvironmentVariable config("XDG_CONFIG_HOME",
                                                         registry.folder().c_str());
    RegCloseKey(create(HKEY_CURRENT_USER, "Here"));
    EXPECT_TRUE(std::filesystem::exists(registry.folder() / "outfitter" / "registry"));
    struct stat st {};
    ASSERT_EQ(::stat((registry.folder() / "outfitter").c_str(), &st), 0);
    // The folder made beneath XDG_CONFIG_HOME is owner-only (0700).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, MachineRegistriesLieBeneathTheUsersOwn)
{
    using test_support::ScopedEnvironmentVariable;
    const std::filesystem::path first = registry.folder() / "first";
    const std::filesystem::path second = registry.folder() / "second";
    // Points COM_REGISTRY at the registry file under the given folder and writes one string value
    // there, building a machine registry in that folder.
    const auto writeMachine = [&](const std::filesystem::path &folder, const char16_t *name,
                                  std::u16string_view text) {
        const ScopedEnvironmentVariable store("COM_REGISTRY",
                                              (folder / "outfitter" / "registry").c_str());
        HKEY key = create(HKEY_CLASSES_ROOT, "Suite.Object");
        EXPECT_EQ(setString(key, name, text), ERROR_SUCCESS);
        RegCloseKey(key);
    };
    // "Shared" goes into both machine registries with different texts; "OnlySecond" goes into the
    // second only.
    writeMachine(second, u"Shared", u"second");
    writeMachine(second, u"OnlySecond", u"second");
    writeMachine(first, u"Shared", u"first");

    const ScopedEnvironmentVariable noRegistry("COM_REGISTRY", nullptr);
    const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", (registry.folder() / "user").c_str());
    // For a value both folders hold, the first folder in XDG_CONFIG_DIRS wins, and a value only
    // the later one has is still found. A relative entry sits between the two.
    const std::string dirs = first.string() + ":relative:" + second.string();
    const ScopedEnvironmentVariable machine("XDG_CONFIG_DIRS", dirs.c_str());
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, "Suite.Object", u"Shared"), "first");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, "Suite.Object", u"OnlySecond"), "second");

    // The user's value wins; the change goes to the user's file, never to a machine one.
    HKEY key = create(HKEY_CLASSES_ROOT, "Suite.Object");
    EXPECT_EQ(setString(key, u"Shared", u"mine"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, "Suite.Object", u"Shared"), "mine");
    EXPECT_THAT(readFile(first / "outfitter" / "registry"), Not(HasSubstr("mine")));
    EXPECT_THAT(readFile(registry.folder() / "user" / "outfitter" / "registry"), HasSubstr("mine"));

    // COM_REGISTRY names the one registry there is: no machine registry beneath it.
    const ScopedEnvironmentVariable alone("COM_REGISTRY", registry.path().c_str());
    // With COM_REGISTRY naming the user's file alone, the second folder's value is no longer
    // found.
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, "Suite.Object", u"OnlySecond"), "<missing>");
}

TEST_F(RegistryTest, RelativeXdgConfigHomeIsIgnored)
{
    const test_support::ScopedEnvironmentVariable noRegistry("COM_REGISTRY", nullptr);
    // Because XDG_CONFIG_HOME is relative, the file goes under HOME's .config folder instead.
    const test_support::ScopedEnvironmentVariable home("HOME", registry.folder().c_str());
    const test_support::ScopedEnvironmentVariable config("XDG_CONFIG_HOME", "relative");
    RegCloseKey(create(HKEY_CURRENT_USER, "Here"));
    EXPECT_TRUE(std::filesystem::exists(registry.folder() / ".config" / "outfitter" / "registry"));
}

}  // namespace
