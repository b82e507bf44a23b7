// Module loading by bare name from the executable's folder, exports, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "test_support/program_folder.h"
#include "test_support/temp_folder.h"
#include "win/winapi.h"

namespace {

namespace fs = std::filesystem;

// The folder the loader searches for bare module names; the expected paths below are this folder,
// a "/" and the file name.
std::string ExecutableFolder() { return test_support::ProgramFolder().string(); }

// Runs each test from an empty temporary folder, so nothing can be found relative to the
// working directory by accident.
class WinModuleLoading : public testing::Test {
protected:
    // Saves the working directory before changing it, so TearDown can go back; folder_ is already
    // built when SetUp runs because members are constructed with the fixture.
    void SetUp() override
    {
        previous_ = fs::current_path();
        fs::current_path(folder_.Path());
    }

    // TearDown runs before the fixture's members are destroyed, so the working directory is
    // restored before folder_ goes away.
    void TearDown() override { fs::current_path(previous_); }

    fs::path previous_;
    test_support::TempFolder folder_{"win-modules"};
};

TEST_F(WinModuleLoading, BareNameIsFoundNextToTheExecutable)
{
    // WIN_TEST_MODULE is a bare file-name literal; the working directory is empty, so a successful
    // load shows the search went to the executable's folder.
    HMODULE module = LoadLibraryA(WIN_TEST_MODULE);
    ASSERT_NE(module, nullptr) << "last error " << GetLastError();

    using AnswerFn = int (*)();
    // GetProcAddress returns an untyped function pointer; it is cast to the export's int(void)
    // signature before calling.
    auto answer = reinterpret_cast<AnswerFn>(GetProcAddress(module, "WinTestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    char path[MAX_PATH];
    // The return value counts the characters written without the terminator, so std::string(path,
    // length) holds exactly the path.
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    EXPECT_EQ(std::string(path, length), ExecutableFolder() + "/" WIN_TEST_MODULE);
    // A module already loaded is found again by the same bare name and gives the same handle.
    EXPECT_EQ(GetModuleHandleA(WIN_TEST_MODULE), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(WinModuleLoading, WideNameLoadsTheSameModule)
{
    // Both loads return one handle; each load needs its own FreeLibrary, as done at the end.
    HMODULE narrow = LoadLibraryA(WIN_TEST_MODULE);
    // Placing u"" before the narrow literal makes the whole name a char16_t literal for the wide
    // call.
    HMODULE wide = LoadLibraryW(u"" WIN_TEST_MODULE);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide, narrow);
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(wide, path, MAX_PATH);
    // Only the length is checked: folder length, plus one for "/", plus the name's length.
    EXPECT_EQ(length,
              ExecutableFolder().size() + 1 + std::char_traits<char>::length(WIN_TEST_MODULE));
    EXPECT_TRUE(FreeLibrary(wide));
    EXPECT_TRUE(FreeLibrary(narrow));
}

TEST_F(WinModuleLoading, MissingExportFailsWithProcNotFound)
{
    HMODULE module = LoadLibraryA(WIN_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    // "malloc" is reachable through the module's dependencies but is not its export.
    for (const char *name : {"NoSuchExport", "malloc"}) {
        // Cleared first so the check below proves that GetProcAddress itself set the code.
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND}) << name;
    }
    SetLastError(0);
    // The value 1 in place of a name pointer asks for an export by ordinal; that lookup must fail
    // with the same code as a missing name.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(std::uintptr_t{1})), nullptr)
        << "an ordinal";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND});
    FreeLibrary(module);
}

TEST_F(WinModuleLoading, MissingModuleFailsWithModNotFound)
{
    // A bare name, an absolute path, a relative path and the empty name must all report
    // ERROR_MOD_NOT_FOUND.
    for (const char *name :
         {"NoSuchModule.dll", "/nonexistent/NoSuchModule.dll", "./NoSuchModule.dll", ""}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND}) << name;
    }
    SetLastError(0);
    // GetModuleHandleA only looks at modules already loaded, so a name never loaded fails with the
    // same code.
    EXPECT_EQ(GetModuleHandleA("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
}

TEST_F(WinModuleLoading, FileThatIsNoModuleFailsWithBadFormat)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the load.
    std::ofstream("Broken.dll") << "not an executable module\n";
    SetLastError(0);
    // The "./" makes it a path, which is used as given, so the loader reads this file and rejects
    // its contents instead of searching.
    EXPECT_EQ(LoadLibraryA("./Broken.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_BAD_EXE_FORMAT});
}

TEST_F(WinModuleLoading, PathsWithAFolderAreUsedAsGiven)
{
    // The copy exists only in the working directory, under a name the executable's folder does not
    // have.
    fs::copy_file(ExecutableFolder() + "/" WIN_TEST_MODULE, folder_.Path() / "Copy.dll");
    HMODULE module = LoadLibraryA("./Copy.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // The relative path is reported as the absolute path under the working directory.
    EXPECT_EQ(std::string(path, length), (fs::current_path() / "Copy.dll").string())
        << "an absolute path";
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("Copy.dll"), nullptr)
        << "bare names never look in the working directory";
    FreeLibrary(module);
}

TEST_F(WinModuleLoading, ExecutableModuleAndItsFileName)
{
    // A null name gives the executable's own module; the narrow and wide calls must agree.
    HMODULE executable = GetModuleHandleA(nullptr);
    ASSERT_NE(executable, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), executable);
    const std::string exe = test_support::ProgramFile().string();

    char path[MAX_PATH];
    // A null module also means the executable; the return is the path length without the
    // terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, MAX_PATH), exe.size());
    EXPECT_EQ(std::string(path), exe);
    EXPECT_EQ(GetModuleFileNameA(executable, path, MAX_PATH), exe.size());
    EXPECT_TRUE(FreeLibrary(executable)) << "releasing the executable's handle is harmless";
}

TEST_F(WinModuleLoading, ModuleFileNameTruncatesLikeWindows)
{
    const std::string exe = test_support::ProgramFile().string();
    // fit counts the terminator: for a 20-character path fit is 21.
    const DWORD fit = static_cast<DWORD>(exe.size() + 1);
    std::string buffer(fit + 4, 'x');

    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), fit), exe.size()) << "exactly enough room";
    SetLastError(0);
    // One place short, the call writes fit - 2 characters and a terminator, returns the buffer
    // size and sets ERROR_INSUFFICIENT_BUFFER: for a 20-character path and size 20, 19 characters
    // land and 20 is returned.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), fit - 1), fit - 1);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(std::string(buffer.c_str()), exe.substr(0, exe.size() - 1)) << "cut and terminated";

    WCHAR wide[4];
    SetLastError(0);
    // Four WCHARs hold three characters plus the terminator; the expectation widens each of the
    // first three bytes to one char16_t.
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, 4), 4u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(std::u16string(wide), std::u16string(exe.begin(), exe.begin() + 3));
    SetLastError(0);
    // A zero size writes nothing, returns 0 and still sets the error.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), 0), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
}

TEST_F(WinModuleLoading, ModulesShareTheCallersLastError)
{
    HMODULE module = LoadLibraryA(WIN_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    using SetErrorFn = void (*)(DWORD);
    auto setError =
        reinterpret_cast<SetErrorFn>(GetProcAddress(module, "WinTestModuleSetLastError"));
    ASSERT_NE(setError, nullptr);
    // The export calls SetLastError from the shared platform library, so the value lands in this
    // thread's last error.
    setError(1234);
    EXPECT_EQ(GetLastError(), 1234u);
    FreeLibrary(module);
}

TEST(WinLastError, IsKeptPerThread)
{
    SetLastError(11);
    // Starts at 99 so that a value the thread never wrote cannot pass as 0.
    DWORD seenByOtherThread = 99;
    // A new thread starts with last error 0, and its SetLastError(22) must leave this thread's 11
    // untouched.
    std::thread([&] {
        seenByOtherThread = GetLastError();
        SetLastError(22);
    }).join();
    EXPECT_EQ(seenByOtherThread, 0u);
    EXPECT_EQ(GetLastError(), 11u);
}

TEST(WinFreeLibrary, NullHandleFails)
{
    // A null handle makes both FreeLibrary and GetProcAddress report ERROR_INVALID_HANDLE.
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(nullptr, "GetLastError"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

}  // namespace
