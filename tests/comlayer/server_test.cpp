// ComLayer.ocx as an in-process server: its registry entries (through the registry API and
// `reg query`), registering twice, unregistering everything, the class-object export, unloading
// only when no object and no lock remain, and the type library that clients bind to.
#include <gmock/gmock.h>

#include "test_support/program_folder.h"
#include "test_support/program_run.h"
#include "utilities_fixture.h"

using namespace comlayer_test;
using ::testing::HasSubstr;

namespace {

// This is the CLSID key of the class, relative to HKEY_CLASSES_ROOT. The GUID text inside it is
// also expected under the ProgID's Clsid key.
const std::string kClassKey = "CLSID\\{758131E3-DA5A-11D4-B100-A67911E79565}";
// This is the library identifier. It is expected both as the class's TypeLib value and as the name
// of the TypeLib key that unregistering must remove.
const std::string kLibid = "{758131E0-DA5A-11D4-B100-A67911E79565}";

using ServerTest = UtilitiesTest;

// Callers pass a null name where they expect the key's default (unnamed) value and a value name
// such as ThreadingModel otherwise.
std::string Value(const std::string &key, const char16_t *name = nullptr)
{
    return comtest::stringValue(HKEY_CLASSES_ROOT, key, name);
}

// Runs the reg tool from the program folder with the given arguments and returns its exit code and
// captured output.
test_support::ProgramRun Reg(const std::vector<std::string> &arguments)
{
    return test_support::RunProgram(test_support::ProgramFolder() / "reg", arguments);
}

// The fixture's SetUp has already called DllRegisterServer once. This test checks each value it
// wrote, then registers again and compares the registry file.
TEST_F(ServerTest, RegistersExactlyTheClassAndProgIdEntries)
{
    // The registered server and type-library paths must equal the module path exactly as
    // ComLayerPath gives it.
    const std::string path = comtest::narrow(ComLayerPath());
    struct Entry {
        std::string key;
        const char16_t *name;
        std::string data;
    };
    // Each row holds a key, a value name (null for the default value) and the expected data. The
    // ProgID appears under the class and as its own key, which points back through Clsid.
    const Entry entries[] = {
        {kClassKey, nullptr, "NotesUtilities Object"},
        {kClassKey + "\\InprocServer32", nullptr, path},
        {kClassKey + "\\InprocServer32", u"ThreadingModel", "Apartment"},
        {kClassKey + "\\ProgID", nullptr, "ComLayer.NotesUtilities"},
        {"ComLayer.NotesUtilities", nullptr, "NotesUtilities Object"},
        {"ComLayer.NotesUtilities\\Clsid", nullptr, "{758131E3-DA5A-11D4-B100-A67911E79565}"},
        {kClassKey + "\\Version", nullptr, "1.0"},
        {kClassKey + "\\TypeLib", nullptr, kLibid},
        {"TypeLib\\" + kLibid + "\\1.0\\409\\win32", nullptr, path},
    };
    // The key is streamed into the failure message so that a mismatch names its entry.
    for (const Entry &entry : entries)
        EXPECT_EQ(Value(entry.key, entry.name), entry.data) << entry.key;
    EXPECT_FALSE(comtest::keyExists(HKEY_CLASSES_ROOT, "ComLayer.NotesUtilities\\CurVer"))
        << "no version-independent ProgID";

    // The /s switch lists the class key with all its subkeys, so one query covers InprocServer32,
    // ProgID and TypeLib together.
    const auto query = Reg({"query", "HKCR\\" + kClassKey, "/s"});
    EXPECT_EQ(query.exitCode, 0) << query.err;
    EXPECT_THAT(query.out, HasSubstr("NotesUtilities Object"));
    // The expected spacing follows reg's output layout: value name, four spaces, type, four
    // spaces, data.
    EXPECT_THAT(query.out, HasSubstr("ThreadingModel    REG_SZ    Apartment"));
    EXPECT_THAT(query.out, HasSubstr(path));
    EXPECT_THAT(query.out, HasSubstr("ComLayer.NotesUtilities"));
    EXPECT_THAT(query.out, HasSubstr(kLibid));

    // This snapshot of the private registry's backing file is taken before the second
    // registration. Identical contents afterwards mean the second call wrote no difference.
    const std::string before = comtest::readFile(registry.path());
    ASSERT_EQ(CallRegistrationExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(comtest::readFile(registry.path()), before) << "registering twice changes nothing";
}

// The test starts registered by SetUp. One unregister call must remove the class, ProgID, type
// library and Interface keys together.
TEST_F(ServerTest, UnregisteringRemovesEveryKeyItWroteAndMayBeRepeated)
{
    ASSERT_EQ(CallRegistrationExport("DllUnregisterServer"), S_OK);
    // The Interface key is checked here too, although the registration test never reads it.
    for (const std::string &key :
         {kClassKey, std::string("ComLayer.NotesUtilities"), "TypeLib\\" + kLibid,
          std::string("Interface\\{758131E1-DA5A-11D4-B100-A67911E79565}")}) {
        EXPECT_FALSE(comtest::keyExists(HKEY_CLASSES_ROOT, key)) << key;
    }
    // reg query exits non-zero for a missing key, which confirms the removal through a second
    // reader of the registry.
    EXPECT_NE(Reg({"query", "HKCR\\" + kClassKey}).exitCode, 0);
    EXPECT_NE(Reg({"query", "HKCR\\ComLayer.NotesUtilities"}).exitCode, 0);

    // Keys that are gone already are no failure.
    EXPECT_EQ(CallRegistrationExport("DllUnregisterServer"), S_OK);
    // With nothing registered, CoCreateInstance cannot resolve the class and must fail with
    // REGDB_E_CLASSNOTREG.
    void *object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_NotesUtilities, nullptr, CLSCTX_INPROC_SERVER,
                               IID_INotesUtilities, &object),
              REGDB_E_CLASSNOTREG);
}

// There are no short (8.3) paths here: a path with a space is registered as it is.
TEST_F(ServerTest, AModuleInAFolderWithASpaceIsRegisteredUnderThatPath)
{
    namespace fs = std::filesystem;
    // The space in the folder name is the point of this test. The folder sits under the private
    // registry's folder.
    const fs::path folder = registry.folder() / "My Servers";
    fs::create_directories(folder);
    // Only the module itself is copied. The libraries it links at load time are linked in beside
    // it below.
    fs::copy_file(test_support::ProgramFolder() / "ComLayer.ocx", folder / "ComLayer.ocx");
    // What it links at load time is found beside it.
    for (const auto &entry : fs::directory_iterator(test_support::ProgramFolder())) {
        const fs::path name = entry.path().filename();
        // Shared objects and NotesPickers.dll are symlinked, so the copy loads the same
        // dependencies as the original.
        if (name.extension() == ".so" || name == "NotesPickers.dll")
            fs::create_symlink(entry.path(), folder / name);
    }
    const std::string copy = (folder / "ComLayer.ocx").string();
    // The copy registers itself through its own export, so both registered paths must be the
    // spaced path unchanged.
    ASSERT_EQ(CallRegistrationExport("DllRegisterServer", comtest::wide(copy)), S_OK);
    EXPECT_EQ(Value(kClassKey + "\\InprocServer32"), copy);
    EXPECT_EQ(Value("TypeLib\\" + kLibid + "\\1.0\\409\\win32"), copy);

    // A real method call after registration shows that the object created from the spaced path
    // works: the database holds exactly one form.
    auto db = CreateDatabase("orders.nsf");
    AddForm(db, "Memo");
    INotesUtilities *object = Create();
    ASSERT_NE(object, nullptr);
    // A module handle for the copy's path shows that COM loaded the registered copy.
    EXPECT_NE(GetModuleHandleW(comtest::wide(copy).c_str()), nullptr);
    Bstr path("orders.nsf");
    Variant forms;
    // result starts at -5 so a call that never writes it cannot pass the zero check. count must
    // come back as 1, for the single form Memo added above.
    LONG count = 0, result = -5;
    EXPECT_EQ(object->TavoGetForms(nullptr, path.get(), &forms, &count, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(count, 1);
    object->Release();
}

// The module's exports, bound from a loaded copy.
class ServerExportsTest : public ServerTest {
protected:
    // The base SetUp runs first, so COM is initialised and the module registered before the extra
    // load. Each assert stops the test if the load or an export lookup fails.
    void SetUp() override
    {
        ServerTest::SetUp();
        // LoadLibrary counts references, so the FreeLibrary in TearDown drops only this fixture's
        // own reference.
        module = LoadLibraryW(ComLayerPath().c_str());
        ASSERT_NE(module, nullptr);
        // GetProcAddress returns FARPROC. Casting through a plain function pointer first avoids a
        // warning about converting between unrelated function types.
        getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
        canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
        ASSERT_NE(getClassObject, nullptr);
        ASSERT_NE(canUnloadNow, nullptr);
    }
    void TearDown() override
    {
        // module stays null if loading failed, and then no FreeLibrary is attempted.
        if (module) FreeLibrary(module);
        ServerTest::TearDown();
    }

    HMODULE module = nullptr;
    LPFNGETCLASSOBJECT getClassObject = nullptr;
    LPFNCANUNLOADNOW canUnloadNow = nullptr;
};

TEST_F(ServerExportsTest, HandsOutItsOneFactoryForItsOwnClassOnly)
{
    // The out pointer starts non-null so the check below proves the export clears it when it
    // refuses.
    void *refused = reinterpret_cast<void *>(1);
    // A CLSID that is not the module's class (here an interface ID) is refused with
    // CLASS_E_CLASSNOTAVAILABLE.
    EXPECT_EQ(getClassObject(IID_IDispatch, IID_IClassFactory, &refused),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(refused, nullptr);
    refused = reinterpret_cast<void *>(1);
    // The right class with an interface the factory lacks gives E_NOINTERFACE and also clears the
    // out pointer.
    EXPECT_EQ(getClassObject(CLSID_NotesUtilities, IID_IDispatch, &refused), E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);

    IClassFactory *first = nullptr, *second = nullptr;
    ASSERT_EQ(
        getClassObject(CLSID_NotesUtilities, IID_IClassFactory, reinterpret_cast<void **>(&first)),
        S_OK);
    ASSERT_EQ(
        getClassObject(CLSID_NotesUtilities, IID_IUnknown, reinterpret_cast<void **>(&second)),
        S_OK);
    // Seen as IUnknown, both requests return the same object: one factory, not one per call.
    EXPECT_EQ(static_cast<IUnknown *>(first), static_cast<IUnknown *>(second));

    // Every creation makes a new object.
    INotesUtilities *one = nullptr, *two = nullptr;
    ASSERT_EQ(first->CreateInstance(nullptr, IID_INotesUtilities, reinterpret_cast<void **>(&one)),
              S_OK);
    ASSERT_EQ(first->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void **>(&two)), S_OK);
    // INotesUtilities derives from IDispatch, so distinct IDispatch pointers mean two distinct
    // objects.
    EXPECT_NE(static_cast<IDispatch *>(one), static_cast<IDispatch *>(two));
    one->Release();
    two->Release();
    first->Release();
    second->Release();
}

// canUnloadNow must answer S_FALSE while any factory reference, live object or server lock
// remains, and S_OK once all are gone.
TEST_F(ServerExportsTest, MayUnloadOnlyWithoutObjectsFactoryReferencesAndLocks)
{
    // Straight after SetUp no object, factory reference or lock exists yet.
    EXPECT_EQ(canUnloadNow(), S_OK);
    IClassFactory *factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_NotesUtilities, IID_IClassFactory,
                             reinterpret_cast<void **>(&factory)),
              S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a client holds the factory";
    INotesUtilities *object = nullptr;
    ASSERT_EQ(
        factory->CreateInstance(nullptr, IID_INotesUtilities, reinterpret_cast<void **>(&object)),
        S_OK);
    // The lock is taken before the factory is released, so only the object and the lock remain as
    // holders.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "an object and a lock";
    object->Release();
    // The object is gone, but the lock alone still prevents unloading.
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a lock";

    // A fresh factory reference is needed to call LockServer(FALSE), because the first one was
    // released.
    ASSERT_EQ(getClassObject(CLSID_NotesUtilities, IID_IClassFactory,
                             reinterpret_cast<void **>(&factory)),
              S_OK);
    // The unlock comes before the new object is created, so from here on the object is the only
    // holder.
    factory->LockServer(FALSE);
    ASSERT_EQ(
        factory->CreateInstance(nullptr, IID_INotesUtilities, reinterpret_cast<void **>(&object)),
        S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "an object";
    object->Release();
    // With the factory released, the lock undone and the object released, nothing holds the
    // server.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

// Only the name is requested; the other out pointers are null. A failed lookup is recorded as a
// test failure rather than stopping the test.
std::string NameOf(ITypeInfo *info, MEMBERID member)
{
    Bstr name;
    EXPECT_EQ(info->GetDocumentation(member, name.out(), nullptr, nullptr, nullptr), S_OK);
    return name.text();
}

// Returns the doc string of the type itself (MEMBERID_NIL). It is expected to be empty for the
// enum, which has no help text.
std::string HelpOf(ITypeInfo *info)
{
    Bstr help;
    EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, nullptr, help.out(), nullptr, nullptr), S_OK);
    return help.text();
}

// Early-bound clients call through the function table, late-bound ones by DISPID: both
// orders must be the published ones.
TEST_F(ServerTest, TypeLibraryInTheModuleFilePublishesTheBoundIdentities)
{
    ITypeLib *library = nullptr;
    // LoadTypeLib on the module path reads the library stored in the module file itself, not a
    // registered copy.
    ASSERT_EQ(LoadTypeLib(ComLayerPath().c_str(), &library), S_OK);
    TLIBATTR *attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, LIBID_ComLayer);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    // LCID 1033 is hex 409, the locale key under which the registration test expects the win32
    // path.
    EXPECT_EQ(attributes->lcid, 1033u);
    library->ReleaseTLibAttr(attributes);
    Bstr name, help;
    // An index of -1 asks for the library's own name and doc string rather than those of one of
    // its types.
    ASSERT_EQ(library->GetDocumentation(-1, name.out(), help.out(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), "ComLayer");
    EXPECT_EQ(help.text(), "Tavo - Notes/Domino Utilities (database)");

    struct TypeSeen {
        TYPEKIND kind;
        GUID guid;
        std::string name;
        std::string help;
    };
    // The rows follow the library's own index order, which GetTypeInfo(i) uses.
    const TypeSeen types[] = {
        {TKIND_INTERFACE, IID_INotesUtilities, "INotesUtilities",
         "Dispatch interface for NotesUtilities Object"},
        {TKIND_COCLASS, CLSID_NotesUtilities, "NotesUtilities", "NotesUtilities Object"},
        {TKIND_ENUM, GUID_Tavo_LNITEM_TYPE, "Tavo_LNITEM_TYPE", ""},
    };
    // The count is asserted first, so extra types fail the test and the loop cannot index past the
    // library.
    ASSERT_EQ(library->GetTypeInfoCount(), std::size(types));
    for (UINT i = 0; i < std::size(types); ++i) {
        ITypeInfo *info = nullptr;
        ASSERT_EQ(library->GetTypeInfo(i, &info), S_OK);
        TYPEATTR *attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->typekind, types[i].kind) << types[i].name;
        EXPECT_EQ(attr->guid, types[i].guid) << types[i].name;
        EXPECT_EQ(NameOf(info, MEMBERID_NIL), types[i].name);
        EXPECT_EQ(HelpOf(info), types[i].help);
        info->ReleaseTypeAttr(attr);
        info->Release();
    }

    ITypeInfo *utilities = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_INotesUtilities, &utilities), S_OK);
    // The methods are listed in function-table order: GetFuncDesc(i) must describe the i-th name.
    const char *methods[] = {"TavoComboGetDatabase", "TavoGetDatabase",   "TavoGetServer",
                             "TavoGetDBForm",        "TavoGetFormFields", "TavoGetForms"};
    const SHORT parameters[] = {4, 4, 3, 7, 6, 5};
    for (UINT i = 0; i < std::size(methods); ++i) {
        FUNCDESC *function = nullptr;
        ASSERT_EQ(utilities->GetFuncDesc(i, &function), S_OK);
        EXPECT_EQ(NameOf(utilities, function->memid), methods[i]);
        // DISPIDs start at 1 in the same order: TavoComboGetDatabase is 1 and TavoGetForms is 6.
        EXPECT_EQ(function->memid, static_cast<MEMBERID>(i + 1)) << methods[i];
        // oVft is a byte offset into the vtable. IUnknown's three slots and IDispatch's four come
        // first, so TavoComboGetDatabase is slot 7 and TavoGetForms slot 12. With 8-byte pointers
        // that puts them at bytes 56 and 96.
        EXPECT_EQ(function->oVft, static_cast<SHORT>((7 + i) * sizeof(void *))) << methods[i];
        // The counts include out parameters. TavoGetForms has five, matching the five arguments
        // passed in the spaced-path test.
        EXPECT_EQ(function->cParams, parameters[i]) << methods[i];
        utilities->ReleaseFuncDesc(function);
    }
    utilities->Release();

    ITypeInfo *fieldTypes = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(GUID_Tavo_LNITEM_TYPE, &fieldTypes), S_OK);
    // The constants are listed by rising value, each equal to its index: 0 for UNKNOWN up to 10
    // for TIME.
    const char *constants[] = {
        "TAVO_LNFIELDTYPE_UNKNOWN", "TAVO_LNFIELDTYPE_FORMULA",  "TAVO_LNFIELDTYPE_KEYWORDS",
        "TAVO_LNFIELDTYPE_NAMES",   "TAVO_LNFIELDTYPE_AUTHORS",  "TAVO_LNFIELDTYPE_READERS",
        "TAVO_LNFIELDTYPE_NUMBER",  "TAVO_LNFIELDTYPE_PASSWORD", "TAVO_LNFIELDTYPE_RICH_TEXT",
        "TAVO_LNFIELDTYPE_TEXT",    "TAVO_LNFIELDTYPE_TIME"};
    for (UINT i = 0; i < std::size(constants); ++i) {
        VARDESC *constant = nullptr;
        ASSERT_EQ(fieldTypes->GetVarDesc(i, &constant), S_OK);
        EXPECT_EQ(NameOf(fieldTypes, constant->memid), constants[i]);
        // lpvarValue is asserted non-null before use, since lVal is read through it below.
        ASSERT_NE(constant->lpvarValue, nullptr);
        EXPECT_EQ(constant->lpvarValue->lVal, static_cast<LONG>(i)) << constants[i];
        fieldTypes->ReleaseVarDesc(constant);
    }
    fieldTypes->Release();
    library->Release();
}

}  // namespace
