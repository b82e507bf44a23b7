// Type libraries: the model and its text form, the validation, ITypeLib/ITypeInfo content,
// loading from a module file and registration under HKCR\TypeLib.
#include <gmock/gmock.h>

#include "com/typelib_model.h"
#include "test_server/test_server.h"
#include "test_support.h"

using namespace comtest;
using namespace com::typelib;
using ::testing::HasSubstr;

namespace {

// kLibid's text form {758131E0-DA5A-11D4-B100-A67911E79565} is the key that the registration tests
// look for under HKCR\TypeLib.
const GUID kLibid = {0x758131E0, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
const GUID kIid = {0x758131E1, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
const GUID kClsid = {0x758131E3, 0xDA5A, 0x11D4, {0xB1, 0x00, 0xA6, 0x79, 0x11, 0xE7, 0x95, 0x65}};
const GUID kEnum = {0x683DC321, 0xE4A2, 0x11D4, {0xB1, 0x00, 0xCE, 0x4D, 0x1D, 0x22, 0xFC, 0x7A}};

// A library shaped like the suite's automation server, built in code.
Library utilitiesLibrary()
{
    // The types are added in the order interface, coclass, enum, so GetTypeInfo(1) and
    // GetTypeInfo(2) below reach the coclass and the enum.
    Library library;
    library.name = "ComLayer";
    library.libid = kLibid;
    library.lcid = 1033;
    library.help = "Tavo - Notes/Domino Utilities (database)";
    library.imports = {"stdole2.tlb"};
    Type utilities;
    utilities.name = "INotesUtilities";
    utilities.guid = kIid;
    utilities.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    utilities.help = "Dispatch interface for NotesUtilities Object";
    // Each entry is a name, a DISPID, its parameters and a help text. The DISPIDs 3 and 6 are not
    // consecutive, which shows that vtable slots follow the order of declaration while member IDs
    // follow the DISPIDs.
    utilities.methods = {
        {"TavoGetServer",
         3,
         {{"SelectedServer", VT_BYREF | VT_BSTR, PARAMFLAG_FOUT},
          {"DialogTitle", VT_BSTR, PARAMFLAG_FIN},
          {"ReturnValue", VT_BYREF | VT_I4, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
         ""},
        {"TavoGetForms",
         6,
         {{"ServerName", VT_BSTR, PARAMFLAG_FIN},
          {"DatabaseName", VT_BSTR, PARAMFLAG_FIN},
          {"Forms", VT_BYREF | VT_VARIANT, PARAMFLAG_FOUT},
          {"FormCount", VT_BYREF | VT_I4, PARAMFLAG_FOUT},
          {"ReturnValue", VT_BYREF | VT_I4, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
         ""},
    };
    Type coclass;
    coclass.kind = TKIND_COCLASS;
    coclass.name = "NotesUtilities";
    coclass.guid = kClsid;
    coclass.flags = TYPEFLAG_FCANCREATE;
    coclass.help = "NotesUtilities Object";
    // The implemented interface is referred to by name, and the name is resolved against the
    // library's own types; an unknown name is refused, as the UnknownInterface case shows.
    coclass.implemented = {{"INotesUtilities", IMPLTYPEFLAG_FDEFAULT}};
    Type fieldTypes;
    fieldTypes.kind = TKIND_ENUM;
    fieldTypes.name = "Tavo_LNITEM_TYPE";
    fieldTypes.guid = kEnum;
    // The second constant's value, 10, is the one that GetVarDesc(1) must return.
    fieldTypes.constants = {{"TAVO_LNFIELDTYPE_UNKNOWN", 0}, {"TAVO_LNFIELDTYPE_TIME", 10}};
    library.types = {utilities, coclass, fieldTypes};
    return library;
}

struct ReleaseTypeLib {
    // std::unique_ptr does not call its deleter for a null pointer, so an empty TypeLibPtr is
    // never released.
    void operator()(ITypeLib *library) const { library->Release(); }
};
using TypeLibPtr = std::unique_ptr<ITypeLib, ReleaseTypeLib>;

TypeLibPtr load(const Library &model)
{
    ITypeLib *library = nullptr;
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failed
    // creation is recorded and the test goes on with whatever pointer came back.
    EXPECT_EQ(createTypeLib(model, &library), S_OK);
    return TypeLibPtr(library);
}

TEST(TypeLibModel, TextFormRoundTrips)
{
    const std::string text = toText(utilitiesLibrary());
    EXPECT_THAT(text, HasSubstr("interface INotesUtilities : IDispatch\n"));
    EXPECT_THAT(text, HasSubstr("    param out,retval long* ReturnValue\n"));
    EXPECT_THAT(text, HasSubstr("  implements default INotesUtilities\n"));
    // A second pass through fromText and toText gives the same text, so the text form is
    // canonical: two spaces indent a type's members and four indent parameters.
    EXPECT_EQ(toText(fromText(text)), text);
}

struct BadText {
    const char *name;
    const char *text;
    const char *message;
};

// gtest prints this name for a failing case instead of the struct's raw bytes.
void PrintTo(const BadText &c, std::ostream *os) { *os << c.name; }

class TypeLibValidation : public ::testing::TestWithParam<BadText> {};

TEST_P(TypeLibValidation, RefusesWithAClearMessage)
{
    try {
        fromText(GetParam().text);
        // Reached only when fromText accepts the text. An exception of another type is not caught
        // and also fails the test.
        FAIL() << "accepted";
    } catch (const FormatError &e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

#define LIB "library L\n  uuid {5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}\n"
#define ITF "interface I : IDispatch\n  uuid {5E1A0C11-7B2D-4C3E-9F41-0A1B2C3D4E50}\n"
// The lambda names each case after BadText::name, so those names must stay valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeLibValidation,
    ::testing::Values(
        BadText{"NoLibrary", "interface I\n", "line 1: the text must begin with a library line"},
        BadText{"UnknownType", LIB ITF "method 1 M\n param in lnog x\n",
                "line 6: unknown type \"lnog\""},
        BadText{"RetvalNotLast",
                LIB ITF "method 1 M\n param out,retval long* r\n param in long x\n",
                "retval must be the last parameter"},
        BadText{"OutByValue", LIB ITF "method 1 M\n param out long r\n",
                "an out parameter must be a pointer"},
        BadText{"DuplicateDispid", LIB ITF "method 1 A\nmethod 1 B\n", "uses DISPID 1 twice"},
        BadText{"DuplicateNameIgnoringCase", LIB ITF "method 1 Name\nmethod 2 NAME\n",
                "two methods named"},
        BadText{"UnknownInterface",
                LIB "coclass C\n uuid {5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}\n implements X\n",
                "which the library does not define"},
        BadText{"BadGuid", "library L\n  uuid {nope}\n", "is no GUID in braces"},
        BadText{"MissingUuid", LIB "interface I : IDispatch\n", "I has no uuid"},
        BadText{"UnclosedQuote", LIB "  helpstring \"open\n", "without its closing quote"},
        BadText{"PropertyWithoutValue", LIB ITF "propget 1 Title\n param in long x\n",
                "a property getter without its retval parameter"},
        BadText{"UnknownInterfaceParameter", LIB ITF "method 1 M\n param in IFoo* other\n",
                "IFoo is no interface of the library"},
        BadText{"InterfaceByValueOnly", LIB ITF "method 1 M\n param in I*** other\n",
                "unknown type \"I***\""}),
    [](const auto &info) { return std::string(info.param.name); });
#undef LIB
#undef ITF

// Read-only properties and interface-typed parameters, as the Domino objects declare them:
// an interface may be named before its declaration, and one deriving from IUnknown travels as
// VT_UNKNOWN.
constexpr char kObjectsText[] = R"(library Objects
  uuid {5E1A0C20-7B2D-4C3E-9F41-0A1B2C3D4E50}
interface IParent : IDispatch
  uuid {5E1A0C21-7B2D-4C3E-9F41-0A1B2C3D4E50}
  flags dual
  propget 1 Title
    param out,retval BSTR* Title
  method 2 Open
    param in IPlain* Helper
    param out,retval IChild** Child
interface IChild : IDispatch
  uuid {5E1A0C22-7B2D-4C3E-9F41-0A1B2C3D4E50}
interface IPlain : IUnknown
  uuid {5E1A0C23-7B2D-4C3E-9F41-0A1B2C3D4E50}
)";

TEST(TypeLibModel, PropertiesAndInterfaceParametersRoundTrip)
{
    const Library model = fromText(kObjectsText);
    const Method &title = model.types[0].methods[0];
    EXPECT_EQ(title.kind, INVOKE_PROPERTYGET);
    const Method &open = model.types[0].methods[1];
    EXPECT_EQ(open.kind, INVOKE_FUNC);
    // IPlain derives from IUnknown, so an in IPlain* parameter becomes VT_UNKNOWN with no
    // VT_BYREF. The interface's name is kept in interfaceName so that it can be written back out.
    EXPECT_EQ(open.params[0].type, VT_UNKNOWN);
    EXPECT_EQ(open.params[0].interfaceName, "IPlain");
    // IChild is a dispatch interface used before its declaration; the out IChild** becomes a
    // by-reference VT_DISPATCH.
    EXPECT_EQ(open.params[1].type, VT_BYREF | VT_DISPATCH);
    EXPECT_EQ(open.params[1].interfaceName, "IChild");
    const std::string text = toText(model);
    EXPECT_THAT(text, HasSubstr("  propget 1 Title\n"));
    EXPECT_THAT(text, HasSubstr("    param out,retval IChild** Child\n"));
    EXPECT_EQ(toText(fromText(text)), text);
}

TEST(TypeLibObjects, DescribePropertiesAndInterfaceParameters)
{
    TypeLibPtr library = load(fromText(kObjectsText));
    ITypeInfo *info = nullptr;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    FUNCDESC *func = nullptr;
    ASSERT_EQ(info->GetFuncDesc(0, &func), S_OK);
    EXPECT_EQ(func->invkind, INVOKE_PROPERTYGET);
    info->ReleaseFuncDesc(func);

    ASSERT_EQ(info->GetFuncDesc(1, &func), S_OK);
    EXPECT_EQ(func->invkind, INVOKE_FUNC);
    const TYPEDESC &helper = func->lprgelemdescParam[0].tdesc;
    // In the type info, an interface parameter is a pointer to a user-defined type: one VT_PTR
    // level for IPlain* and two levels for IChild**.
    ASSERT_EQ(helper.vt, VT_PTR);
    ASSERT_EQ(helper.lptdesc->vt, VT_USERDEFINED);
    const TYPEDESC &child = func->lprgelemdescParam[1].tdesc;
    ASSERT_EQ(child.vt, VT_PTR);
    ASSERT_EQ(child.lptdesc->vt, VT_PTR);
    ASSERT_EQ(child.lptdesc->lptdesc->vt, VT_USERDEFINED);
    ITypeInfo *named = nullptr;
    // The innermost hreftype resolves to the referenced type; GetDocumentation with MEMBERID_NIL
    // then names that type, not a member.
    ASSERT_EQ(info->GetRefTypeInfo(child.lptdesc->lptdesc->hreftype, &named), S_OK);
    Bstr name;
    named->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.text(), "IChild");
    named->Release();
    ASSERT_EQ(info->GetRefTypeInfo(helper.lptdesc->hreftype, &named), S_OK);
    Bstr helperName;
    named->GetDocumentation(MEMBERID_NIL, helperName.out(), nullptr, nullptr, nullptr);
    EXPECT_EQ(helperName.text(), "IPlain");
    named->Release();
    info->ReleaseFuncDesc(func);
    info->Release();
}

TEST(TypeLibObjects, DescribeTheModelAsClientsReadIt)
{
    TypeLibPtr library = load(utilitiesLibrary());
    // Three types: the interface, the coclass and the enum.
    ASSERT_EQ(library->GetTypeInfoCount(), 3u);
    TLIBATTR *attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibid);
    EXPECT_EQ(attr->lcid, 1033u);
    // The model sets no version, and the library still reports major version 1.
    EXPECT_EQ(attr->wMajorVerNum, 1);
    library->ReleaseTLibAttr(attr);
    Bstr name, doc;
    // Index -1 asks for the library's own name and help string, not a type's.
    ASSERT_EQ(library->GetDocumentation(-1, name.out(), doc.out(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), "ComLayer");
    EXPECT_EQ(doc.text(), "Tavo - Notes/Domino Utilities (database)");

    ITypeInfo *info = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(kIid, &info), S_OK);
    TYPEATTR *typeAttr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&typeAttr), S_OK);
    EXPECT_EQ(typeAttr->typekind, TKIND_INTERFACE);
    EXPECT_EQ(typeAttr->cFuncs, 2);
    // Nine slots: three for IUnknown, four for IDispatch and one for each of the two methods.
    EXPECT_EQ(typeAttr->cbSizeVft, 9 * sizeof(void *));
    EXPECT_TRUE(typeAttr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(typeAttr);

    FUNCDESC *func = nullptr;
    // Index 1 is TavoGetForms, the second method declared, whose DISPID is 6.
    ASSERT_EQ(info->GetFuncDesc(1, &func), S_OK);
    EXPECT_EQ(func->memid, 6);
    // Five parameters, since the retval counts as one; the function's own return type is the
    // HRESULT.
    EXPECT_EQ(func->cParams, 5);
    EXPECT_EQ(func->oVft, static_cast<SHORT>(8 * sizeof(void *)))
        << "after the seven IUnknown and IDispatch slots";
    EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_HRESULT);
    EXPECT_EQ(func->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
    // The out VARIANT is described as a VT_PTR to VT_VARIANT, not as a VT_BYREF flag.
    EXPECT_EQ(func->lprgelemdescParam[2].tdesc.vt, VT_PTR);
    EXPECT_EQ(func->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_VARIANT);
    EXPECT_EQ(func->lprgelemdescParam[4].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    info->ReleaseFuncDesc(func);

    const OLECHAR *names[] = {u"tavogetforms", u"FORMCOUNT", u"Nonsense"};
    MEMBERID ids[3] = {};
    // Names are matched without regard to case. The first name is the method's; each later name is
    // a parameter's, whose ID is its zero-based position, so FORMCOUNT gets 3.
    EXPECT_EQ(info->GetIDsOfNames(const_cast<LPOLESTR *>(names), 2, ids), S_OK);
    EXPECT_EQ(ids[0], 6);
    EXPECT_EQ(ids[1], 3);
    // One unknown name fails the whole call, and that name's slot is set to MEMBERID_NIL.
    EXPECT_EQ(info->GetIDsOfNames(const_cast<LPOLESTR *>(names), 3, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[2], MEMBERID_NIL);
    const OLECHAR *unknown[] = {u"TavoGetNothing"};
    EXPECT_EQ(info->GetIDsOfNames(const_cast<LPOLESTR *>(unknown), 1, ids), DISP_E_UNKNOWNNAME);

    BSTR memberNames[6] = {};
    UINT count = 0;
    // Member 3 is TavoGetServer. GetNames returns the method name followed by its three
    // parameters, so count is 4, and the caller must free each BSTR.
    ASSERT_EQ(info->GetNames(3, memberNames, 6, &count), S_OK);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(narrow(memberNames[0]), "TavoGetServer");
    EXPECT_EQ(narrow(memberNames[3]), "ReturnValue");
    for (UINT i = 0; i < count; ++i)
        SysFreeString(memberNames[i]);
    info->Release();

    ASSERT_EQ(library->GetTypeInfo(1, &info), S_OK);
    HREFTYPE reference = 0;
    // Implemented type 0 is the default interface; its reference resolves to the interface's type
    // info by the name given in the model.
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &reference), S_OK);
    INT flags = 0;
    ASSERT_EQ(info->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    ITypeInfo *implemented = nullptr;
    ASSERT_EQ(info->GetRefTypeInfo(reference, &implemented), S_OK);
    Bstr implementedName;
    implemented->GetDocumentation(MEMBERID_NIL, implementedName.out(), nullptr, nullptr, nullptr);
    EXPECT_EQ(implementedName.text(), "INotesUtilities");
    implemented->Release();
    info->Release();

    ASSERT_EQ(library->GetTypeInfo(2, &info), S_OK);
    VARDESC *constant = nullptr;
    // Constant 1 is the second one in the enum, TAVO_LNFIELDTYPE_TIME, with value 10.
    ASSERT_EQ(info->GetVarDesc(1, &constant), S_OK);
    EXPECT_EQ(constant->varkind, VAR_CONST);
    EXPECT_EQ(constant->lpvarValue->lVal, 10);
    info->ReleaseVarDesc(constant);
    info->Release();
}

TEST(TypeLibLoading, ReadsTheLibraryAModuleCarries)
{
    ITypeLib *raw = nullptr;
    // The server DLL is loaded as a type library, which reads the library text that the server
    // embeds with OUTFITTER_TYPELIB_RESOURCE.
    ASSERT_EQ(LoadTypeLib(testServerPath().c_str(), &raw), S_OK);
    TypeLibPtr library(raw);
    ASSERT_EQ(library->GetTypeInfoCount(), 3u);
    TYPEKIND kinds[3];
    for (UINT i = 0; i < 3; ++i)
        library->GetTypeInfoType(i, &kinds[i]);
    // The types come back in the order of the library text: the interface, then the coclass, then
    // the enum.
    EXPECT_EQ(kinds[0], TKIND_INTERFACE);
    EXPECT_EQ(kinds[1], TKIND_COCLASS);
    EXPECT_EQ(kinds[2], TKIND_ENUM);
    Bstr doc;
    library->GetDocumentation(1, nullptr, doc.out(), nullptr, nullptr);
    // Index 1 is the coclass, whose help string is "TestUtilities Object".
    EXPECT_EQ(doc.text(), "TestUtilities Object");
}

TEST(TypeLibLoading, ReadsATextFileAndExplainsFailures)
{
    // Only the temporary folder is used here; the registry itself stays untouched.
    TempRegistry temp;
    const auto textFile = temp.folder() / "library.tlb";
    writeFile(textFile, toText(utilitiesLibrary()));
    ITypeLib *raw = nullptr;
    // A file holding the text form loads like a binary library would, whatever its extension.
    ASSERT_EQ(LoadTypeLib(wide(textFile.string()).c_str(), &raw), S_OK);
    raw->Release();

    const auto broken = temp.folder() / "broken.tlb";
    writeFile(broken, "library L\n  version one\n");
    const struct {
        std::string path;
        HRESULT expected;
        const char *message;
    } cases[] = {
        {broken.string(), TYPE_E_INVDATAREAD, "line 2: a version is written MAJOR.MINOR"},
        {(binFolder() / "libplatform_win.so").string(), TYPE_E_CANTLOADLIBRARY,
         "carries no type library"},
        {(temp.folder() / "missing.dll").string(), TYPE_E_CANTLOADLIBRARY, "cannot be read"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LoadTypeLib(wide(c.path).c_str(), &raw), c.expected) << c.path;
        // On every failure the out pointer is set to null, even though raw still held a released
        // pointer from the load above.
        EXPECT_EQ(raw, nullptr);
        IErrorInfo *info = nullptr;
        // Each failure leaves error information for the thread. GetErrorInfo hands it over and
        // clears it, so each case reads only its own description.
        ASSERT_EQ(GetErrorInfo(0, &info), S_OK) << c.path;
        Bstr description;
        info->GetDescription(description.out());
        EXPECT_THAT(description.text(), HasSubstr(c.message));
        info->Release();
    }
}

TEST(TypeLibRegistration, WritesAndRemovesTheTypeLibAndInterfaceEntries)
{
    TempRegistry registry;
    TypeLibPtr library = load(utilitiesLibrary());
    ASSERT_EQ(RegisterTypeLib(library.get(), u"/opt/suite/ComLayer.ocx", u"/opt/suite"), S_OK);
    // The key is the LIBID followed by the version as MAJOR.MINOR. Its default value is the
    // library's help string.
    const std::string key = "TypeLib\\{758131E0-DA5A-11D4-B100-A67911E79565}\\1.0";
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, key), "Tavo - Notes/Domino Utilities (database)");
    // The lcid 1033 is written as the hex subkey 409, with the path under win32.
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, key + "\\409\\win32"), "/opt/suite/ComLayer.ocx");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, key + "\\FLAGS"), "0");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, key + "\\HELPDIR"), "/opt/suite");
    const std::string interfaceKey = "Interface\\{758131E1-DA5A-11D4-B100-A67911E79565}";
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, interfaceKey), "INotesUtilities");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, interfaceKey + "\\TypeLib"),
              "{758131E0-DA5A-11D4-B100-A67911E79565}");
    // The Interface entry points back to the library's LIBID and, in its Version value, to the
    // library's version.
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, interfaceKey + "\\TypeLib", u"Version"), "1.0");
    EXPECT_EQ(stringValue(HKEY_CLASSES_ROOT, interfaceKey + "\\ProxyStubClsid32"),
              "{00020424-0000-0000-C000-000000000046}");

    // Unregistration reads the library back from the registered file.
    const auto textFile = registry.folder() / "ComLayer.tlb";
    // Registering again with a text file that exists replaces the win32 path, so that
    // unregistration has a file to read.
    writeFile(textFile, toText(utilitiesLibrary()));
    ASSERT_EQ(RegisterTypeLib(library.get(), wide(textFile.string()).c_str(), nullptr), S_OK);
    ASSERT_EQ(UnRegisterTypeLib(kLibid, 1, 0, 1033, SYS_WIN32), S_OK);
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "TypeLib\\{758131E0-DA5A-11D4-B100-A67911E79565}"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, interfaceKey));
    // Once everything is removed, a second unregistration finds no entries and fails with
    // TYPE_E_REGISTRYACCESS.
    EXPECT_EQ(UnRegisterTypeLib(kLibid, 1, 0, 1033, SYS_WIN32), TYPE_E_REGISTRYACCESS);
}

// A library loaded with registration is found again by its identity, as a client that knows
// only the LIBID finds it; loading without registration writes nothing.
TEST(TypeLibRegistration, LoadingWithRegistrationMakesTheLibraryFindableByItsIdentity)
{
    TempRegistry registry;
    const auto textFile = registry.folder() / "ComLayer.tlb";
    writeFile(textFile, toText(utilitiesLibrary()));
    ITypeLib *raw = nullptr;
    // Before any registration, the lookup by identity fails and sets the out pointer to null.
    EXPECT_EQ(LoadRegTypeLib(kLibid, 1, 0, 1033, &raw), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(raw, nullptr);

    ASSERT_EQ(LoadTypeLibEx(wide(textFile.string()).c_str(), REGKIND_NONE, &raw), S_OK);
    raw->Release();
    // REGKIND_NONE loads the file but writes nothing, so the lookup still fails.
    EXPECT_EQ(LoadRegTypeLib(kLibid, 1, 0, 1033, &raw), TYPE_E_LIBNOTREGISTERED);

    ASSERT_EQ(LoadTypeLibEx(wide(textFile.string()).c_str(), REGKIND_REGISTER, &raw), S_OK);
    raw->Release();
    // After REGKIND_REGISTER, the same LIBID, version and lcid find the library without its path.
    ASSERT_EQ(LoadRegTypeLib(kLibid, 1, 0, 1033, &raw), S_OK);
    TypeLibPtr library(raw);
    TLIBATTR *attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(attr->guid == kLibid);
    library->ReleaseTLibAttr(attr);
    // The version is part of the identity: asking for 2.0 does not find the registered 1.0.
    EXPECT_EQ(LoadRegTypeLib(kLibid, 2, 0, 1033, &raw), TYPE_E_LIBNOTREGISTERED);
    // A null out pointer and a null path are refused with E_INVALIDARG, not treated as a missing
    // library.
    EXPECT_EQ(LoadRegTypeLib(kLibid, 1, 0, 1033, nullptr), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLibEx(nullptr, REGKIND_NONE, &raw), E_INVALIDARG);
}

}  // namespace
