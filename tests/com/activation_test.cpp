// Activation from the registry through a real shared library: registration, creation by
// CLSID and ProgID, the failures a client sees, and unloading through DllCanUnloadNow.
#include <gmock/gmock.h>

#include "server_fixture.h"

using namespace comtest;

namespace {

// The registry key of the test class under HKEY_CLASSES_ROOT; its CLSID is the one the other tests
// create.
const std::string kClassKey = "CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}";

using ActivationTest = ServerTest;

// These entries are read before this test registers anything, so the fixture's setup must already
// have registered the server.
TEST_F(ActivationTest, RegistrationWritesTheClassProgIdAndTypeLibEntries)
{
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey), "TestUtilities Object");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32"),
              narrow(testServerPath()));
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", u"ThreadingModel"),
              "Apartment");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\ProgID"),
              "ComTestServer.TestUtilities");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\Version"), "1.0");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\TypeLib"),
              "{5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, "ComTestServer.TestUtilities\\Clsid"),
              "{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT,
                          "TypeLib\\{5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}\\1.0\\409\\win32"),
              narrow(testServerPath()));

    // The registry is held in the file at registry.path(). Identical bytes after a second
    // DllRegisterServer show that it rewrote the same entries and added none.
    const std::string before = readFile(registry.path());
    ASSERT_EQ(callServerExport(testServerPath(), "DllRegisterServer"), S_OK);
    EXPECT_EQ(readFile(registry.path()), before) << "registering twice leaves the same entries";

    ASSERT_EQ(callServerExport(testServerPath(), "DllUnregisterServer"), S_OK);
    // After unregistering, none of the four keys is left: not the class, the ProgID, the type
    // library or the interface.
    for (const char *key :
         {"CLSID\\{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}", "ComTestServer.TestUtilities",
          "TypeLib\\{5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}",
          "Interface\\{5E1A0C11-7B2D-4C3E-9F41-0A1B2C3D4E50}"}) {
        EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, key)) << key;
    }
}

TEST_F(ActivationTest, CreatesByClsidAndByProgId)
{
    ITestUtilities *object = create();
    ASSERT_NE(object, nullptr);
    // Combine joins the two strings with "|" and reports the joined length: "a|bc" is 1 + 1 + 2 =
    // 4 characters.
    Bstr joined, first("a"), second("bc");
    LONG length = 0;
    ASSERT_EQ(object->Combine(joined.out(), first.get(), second.get(), &length), S_OK);
    EXPECT_EQ(joined.text(), "a|bc");
    EXPECT_EQ(length, 4);

    IDispatch *dispatch = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch)), S_OK);
    // The IDispatch pointer is the same pointer as the ITestUtilities one, so the object answers
    // IDispatch with its own interface.
    EXPECT_EQ(static_cast<IDispatch *>(object), dispatch);
    dispatch->Release();
    object->Release();

    // The ProgID is resolved to the CLSID through the registry, and the class is then created by
    // that CLSID for IUnknown.
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(kTestProgId, &clsid), S_OK);
    IUnknown *unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void **>(&unknown)),
              S_OK);
    unknown->Release();
}

TEST_F(ActivationTest, AServerInAFolderWithASpaceRegistersAndActivates)
{
    // A path with a space in it must be written to InprocServer32 as it stands and still load.
    // GetModuleHandleW then shows that the copy, not the original, was loaded.
    const auto folder = registry.folder() / "My Servers";
    std::filesystem::create_directories(folder);
    const auto copy = folder / "ComTestServer.dll";
    std::filesystem::copy_file(binFolder() / "ComTestServer.dll", copy);
    ASSERT_EQ(callServerExport(wide(copy.string()), "DllRegisterServer"), S_OK);
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32"), copy.string());
    ITestUtilities *object = create();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(GetModuleHandleW(wide(copy.string()).c_str()), nullptr);
    object->Release();
}

TEST_F(ActivationTest, ReportsTheFailuresAClientSees)
{
    // A class whose module is missing, and one whose module is no COM server.
    auto registerPath = [](const char *clsid, const std::string &path) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CLASSES_ROOT,
                        wide(std::string("CLSID\\") + clsid + "\\InprocServer32").c_str(), 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const auto data = wide(path);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * 2));
        RegCloseKey(key);
    };
    registerPath("{00000000-0000-0000-0000-0000000000A1}",
                 (registry.folder() / "Gone.dll").string());
    // The registered library exists but is not a COM server, so loading it succeeds and the lookup
    // of DllGetClassObject fails.
    registerPath("{00000000-0000-0000-0000-0000000000A2}",
                 (binFolder() / "libplatform_win.so").string());
    // The A3 class gets a key of its own with no InprocServer32 below it.
    HKEY bare = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-0000-0000-0000-0000000000A3}", 0, nullptr,
                    0, KEY_ALL_ACCESS, nullptr, &bare, nullptr);
    RegCloseKey(bare);

    const struct {
        const char *what;
        const char16_t *clsid;
        DWORD context;
        const IID *iid;
        HRESULT expected;
    } cases[] = {
        {"unregistered class", u"{00000000-0000-0000-0000-0000000000FF}", CLSCTX_INPROC_SERVER,
         &IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"class without InprocServer32", u"{00000000-0000-0000-0000-0000000000A3}",
         CLSCTX_INPROC_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"module missing", u"{00000000-0000-0000-0000-0000000000A1}", CLSCTX_INPROC_SERVER,
         &IID_IUnknown, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"module without DllGetClassObject", u"{00000000-0000-0000-0000-0000000000A2}",
         CLSCTX_INPROC_SERVER, &IID_IUnknown, CO_E_ERRORINDLL},
        {"only a local server asked for", u"{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}",
         CLSCTX_LOCAL_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"interface not offered", u"{5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}", CLSCTX_INPROC_SERVER,
         &IID_ITypeLib, E_NOINTERFACE},
    };
    for (const auto &c : cases) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromString(c.clsid, &clsid), NOERROR);
        // The out pointer starts non-null so that the check below proves each failure sets it to
        // nullptr.
        void *object = reinterpret_cast<void *>(1);
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, c.context, *c.iid, &object), c.expected)
            << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }

    void *object = nullptr;
    auto *outer =
        reinterpret_cast<IUnknown *>(&registry);  // never called: aggregation is refused first
    // Asking for an aggregated object fails with CLASS_E_NOAGGREGATION, even though the class is
    // registered and the call is otherwise valid.
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestUtilities, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        CLASS_E_NOAGGREGATION);
}

TEST_F(ActivationTest, NeedsAnInitialisedApartment)
{
    // The fixture's apartment is closed first, so creation fails with CO_E_NOTINITIALIZED until
    // one is opened again.
    CoUninitialize();
    void *object = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestUtilities, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        CO_E_NOTINITIALIZED);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // A second initialisation in the same model gives S_FALSE and still counts; asking for the
    // multithreaded model in an apartment-threaded thread is refused with RPC_E_CHANGED_MODE and
    // does not count.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // This one CoUninitialize matches the S_FALSE call, which leaves the thread initialised once,
    // as the fixture expects.
    CoUninitialize();
}

TEST_F(ActivationTest, ADamagedRegistryIsAReadFailureNotAMissingClass)
{
    // The registry file is overwritten with unreadable text, and the lookup must report
    // REGDB_E_READREGDB instead of REGDB_E_CLASSNOTREG.
    writeFile(registry.path(), "garbage\n");
    void *object = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestUtilities, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        REGDB_E_READREGDB);
}

TEST_F(ActivationTest, ClassObjectExportRefusesOtherClasses)
{
    HMODULE module = LoadLibraryW(testServerPath().c_str());
    ASSERT_NE(module, nullptr);
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
    void *factory = reinterpret_cast<void *>(1);
    // IID_IDispatch is passed as the class ID, a class this server does not serve, and the out
    // pointer must come back null.
    EXPECT_EQ(getClassObject(IID_IDispatch, IID_IClassFactory, &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    FreeLibrary(module);
}

// Gets the server's class factory; on failure the EXPECT records it, and nullptr is returned.
IClassFactory *classObject()
{
    IClassFactory *factory = nullptr;
    EXPECT_EQ(CoGetClassObject(CLSID_TestUtilities, CLSCTX_INPROC_SERVER, nullptr,
                               IID_IClassFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    return factory;
}

TEST_F(ActivationTest, EveryRequestGetsTheOneFactoryAndAHeldFactoryKeepsTheServer)
{
    IClassFactory *first = classObject();
    IClassFactory *second = classObject();
    ASSERT_NE(first, nullptr);
    // Both requests return the same factory pointer, and each request adds one reference to it.
    EXPECT_EQ(first, second) << "the factory is made once, when the module is loaded";

    first->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(serverLoaded()) << "a client still holds the factory";
    second->Release();
    // The extra Release must not push the count below zero, or the server would be kept loaded or
    // be freed too early.
    second->Release();  // one too many: must not count below what clients hold
    CoFreeUnusedLibraries();
    EXPECT_FALSE(serverLoaded());
}

TEST_F(ActivationTest, AnUnlockWithoutALockDoesNotPinTheServer)
{
    IClassFactory *factory = classObject();
    ASSERT_NE(factory, nullptr);
    // An unlock with no lock held must not be counted; the TRUE and FALSE that follow then
    // balance, so the server can unload.
    factory->LockServer(FALSE);
    factory->LockServer(TRUE);
    factory->LockServer(FALSE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(serverLoaded());
}

TEST_F(ActivationTest, ServerUnloadsOnlyWhenNothingUsesIt)
{
    ITestUtilities *object = create();
    ASSERT_TRUE(serverLoaded());
    CoFreeUnusedLibraries();
    EXPECT_TRUE(serverLoaded()) << "an object is alive";
    object->Release();

    IClassFactory *factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestUtilities, CLSCTX_INPROC_SERVER, nullptr,
                               IID_IClassFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    // The lock keeps the server loaded after the factory's last reference is gone, until a
    // LockServer(FALSE) comes on a factory fetched again.
    factory->LockServer(TRUE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(serverLoaded()) << "the server is locked";

    ASSERT_EQ(CoGetClassObject(CLSID_TestUtilities, CLSCTX_INPROC_SERVER, nullptr,
                               IID_IClassFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(serverLoaded());

    // A new request loads it again, and closing the last apartment lets it go.
    object = create();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(serverLoaded());
    object->Release();
    // Closing the thread's only apartment unloads the server, although CoFreeUnusedLibraries is
    // not called here.
    CoUninitialize();
    EXPECT_FALSE(serverLoaded());
    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // balanced again for TearDown
}

}  // namespace
