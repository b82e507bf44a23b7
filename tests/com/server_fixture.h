// A test with a private registry, an initialised apartment and the test server registered
// through its own DllRegisterServer.
#pragma once

#include "test_server/test_server.h"
#include "test_support.h"

namespace comtest {

// Calls one of the server's registration exports the way regsvr does.
inline HRESULT callServerExport(const std::u16string &path, const char *name)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    auto proc = GetProcAddress(module, name);
    const HRESULT hr =
        proc ? reinterpret_cast<LPFNREGISTERSERVER>(reinterpret_cast<void (*)()>(proc))() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(callServerExport(testServerPath(), "DllRegisterServer"), S_OK);
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    ITestUtilities *create()
    {
        ITestUtilities *object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestUtilities, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITestUtilities, reinterpret_cast<void **>(&object)),
                  S_OK);
        return object;
    }

    static bool serverLoaded() { return GetModuleHandleW(testServerPath().c_str()) != nullptr; }

    TempRegistry registry;
};

}  // namespace comtest
