// A type library as data: the library, its dual interfaces with methods and parameters,
// coclasses and enumerations, with GUIDs, versions and help strings. A server builds one in
// code or writes it in the text form below and carries that text in its module (see
// com/typelib_resource.h); LoadTypeLib reads it back and serves ITypeLib and ITypeInfo.
//
// The text form, one item a line (indentation is free, '#' starts a comment line):
//
//   library ComLayer
//     uuid {758131E0-DA5A-11D4-B100-A67911E79565}
//     version 1.0
//     lcid 1033
//     helpstring "Tavo - Notes/Domino Utilities (database)"
//     importlib stdole2.tlb
//   interface INotesUtilities : IDispatch
//     uuid {758131E1-DA5A-11D4-B100-A67911E79565}
//     flags dual oleautomation dispatchable
//     method 1 TavoGetServer
//       param out BSTR* SelectedServer
//       param in BSTR DialogTitle
//       param out,retval long* ReturnValue
//     propget 2 Title
//       param out,retval BSTR* Title
//     method 3 GetDatabase
//       param in BSTR Path
//       param out,retval IDatabase** Database
//   coclass NotesUtilities
//     uuid {758131E3-DA5A-11D4-B100-A67911E79565}
//     flags cancreate
//     implements default INotesUtilities
//   enum Tavo_LNITEM_TYPE
//     const TAVO_LNFIELDTYPE_UNKNOWN = 0
//
// Attributes (uuid, version, flags, helpstring) belong to the library or type above them; a
// helpstring after a method line belongs to that method. A "propget" line declares a read-only
// property: its getter takes the value as its [out, retval] parameter and is called with
// DISPATCH_PROPERTYGET. Parameter types: BSTR, long, int, short, byte, VARIANT_BOOL, VARIANT,
// double, float, hyper, ULONG, UINT, USHORT, SCODE, IUnknown*, IDispatch*, or an interface of
// the library followed by '*' (IDatabase*), each optionally followed by '*' for a pointer.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "com/oaidl.h"

namespace com::typelib {

struct Parameter {
    std::string name;
    VARTYPE type = VT_I4;          // VT_BYREF marks a pointer: VT_BYREF | VT_BSTR is BSTR*
    USHORT flags = PARAMFLAG_FIN;  // PARAMFLAG_FIN, PARAMFLAG_FOUT, PARAMFLAG_FRETVAL
    // An interface of the library ("IDatabase"); type is then VT_DISPATCH (VT_UNKNOWN when that
    // interface derives from IUnknown), with VT_BYREF for a pointer to the interface pointer.
    std::string interfaceName = {};
};

// A method of an interface, or the getter of a read-only property (INVOKE_PROPERTYGET); it
// returns an HRESULT, as every automation method does.
struct Method {
    std::string name;
    DISPID id = 0;
    std::vector<Parameter> params;
    std::string help;
    INVOKEKIND kind = INVOKE_FUNC;
};

struct Constant {
    std::string name;
    LONG value = 0;
};

struct Implemented {
    std::string interfaceName = {};
    INT flags = 0;  // IMPLTYPEFLAG_FDEFAULT, ...
};

struct Type {
    TYPEKIND kind = TKIND_INTERFACE;  // TKIND_INTERFACE, TKIND_COCLASS or TKIND_ENUM
    std::string name;
    GUID guid = {};
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    WORD flags = 0;  // TYPEFLAG_...
    std::string help;
    std::string base = "IDispatch";        // interfaces: IDispatch or IUnknown
    std::vector<Method> methods;           // interfaces
    std::vector<Implemented> implemented;  // coclasses
    std::vector<Constant> constants;       // enumerations
};

struct Library {
    std::string name;
    GUID libid = {};
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    LCID lcid = 0;
    SYSKIND syskind = SYS_WIN32;
    WORD flags = 0;  // LIBFLAG_...
    std::string help;
    std::string helpFile;
    std::vector<std::string> imports;
    std::vector<Type> types;  // in the library's order
};

class WINAPI_EXPORT FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The interface of that name in the library; null when it has none. Interface-typed
// parameters name their interface this way.
WINAPI_EXPORT const Type *findInterface(const Library &library, std::string_view name);

// Checks what clients rely on: unique names and DISPIDs, a retval only as the last [out]
// pointer, outs only through pointers, a property getter with its retval, coclasses and
// interface-typed parameters naming interfaces of the library.
// Throws FormatError.
WINAPI_EXPORT void validate(const Library &library);

WINAPI_EXPORT std::string toText(const Library &library);
// Throws FormatError ("line N: ...") for text that is not a valid type library.
WINAPI_EXPORT Library fromText(std::string_view text);

// An ITypeLib over the model (validated first; FormatError becomes TYPE_E_INVDATAREAD with
// the message as error information).
WINAPI_EXPORT HRESULT createTypeLib(const Library &library, ITypeLib **result);

}  // namespace com::typelib
