// The checks a type library passes before clients may rely on it.
#include <cctype>
#include <set>

#include "com/text.h"
#include "com/typelib_model.h"
#include "wide_text.h"

namespace com::typelib {
namespace {

// Every check reports only its first problem by throwing FormatError, so validation stops at the
// first rule that fails.
[[noreturn]] void fail(const std::string &message) { throw FormatError(message); }

// Accepts a letter or underscore followed by letters, digits and underscores, judged byte by byte
// with the C character classes: "_x1" passes, while "1x" and the empty name fail.
bool isIdentifier(const std::string &name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

// Names compare ignoring case, as late-bound clients look them up.
struct FoldedNames {
    // The set is ordered with the case-insensitive comparison, so "Name" and "NAME" are one entry.
    // Names are widened to UTF-16 first because that comparison works on UTF-16.
    std::set<std::u16string, bool (*)(std::u16string_view, std::u16string_view)> names{
        detail::lessIgnoringCase};
    // Returns false when an equal name, ignoring case, is already present; every caller turns that
    // into a duplicate-name failure.
    bool insert(const std::string &name) { return names.insert(com::utf8ToUtf16(name)).second; }
};

void validateInterfaceParameter(const Library &library, const Parameter &param,
                                const std::string &at)
{
    const Type *named = findInterface(library, param.interfaceName);
    if (!named) fail(at + ": " + param.interfaceName + " is no interface of the library");
    // A pointer to an interface whose base is IUnknown must be typed VT_UNKNOWN; any other base
    // requires VT_DISPATCH.
    const VARTYPE expected = named->base == "IUnknown" ? VT_UNKNOWN : VT_DISPATCH;
    // VT_BYREF is masked off, so both the pointer and the pointer-to-pointer (out) form pass.
    if ((param.type & ~VT_BYREF) != expected)
        fail(at + ": an " + param.interfaceName + " pointer travels as " +
             (expected == VT_UNKNOWN ? "IUnknown" : "IDispatch"));
}

void validateMethod(const Library &library, const Type &type, const Method &method)
{
    const std::string where = type.name + "." + method.name;
    if (!isIdentifier(method.name)) fail("\"" + where + "\" is no valid method name");
    // Property putters and every other invoke kind fail here.
    if (method.kind != INVOKE_FUNC && method.kind != INVOKE_PROPERTYGET)
        fail("\"" + where + "\" is neither a method nor a property getter");
    if (method.kind == INVOKE_PROPERTYGET &&
        (method.params.empty() || !(method.params.back().flags & PARAMFLAG_FRETVAL))) {
        fail("\"" + where + "\" is a property getter without its retval parameter");
    }
    FoldedNames params;
    for (size_t i = 0; i < method.params.size(); ++i) {
        const Parameter &param = method.params[i];
        const std::string at = where + " parameter \"" + param.name + "\"";
        if (!isIdentifier(param.name)) fail(at + ": not a valid name");
        if (!params.insert(param.name)) fail(at + ": named twice");
        if (!(param.flags & (PARAMFLAG_FIN | PARAMFLAG_FOUT))) fail(at + ": neither in nor out");
        if (!param.interfaceName.empty()) validateInterfaceParameter(library, param, at);
        // An out value is written through the pointer, so its type needs VT_BYREF.
        if ((param.flags & PARAMFLAG_FOUT) && !(param.type & VT_BYREF))
            fail(at + ": an out parameter must be a pointer");
        // A retval parameter must come last and be out without in. With the getter rule above, a
        // getter's final parameter is therefore out-only and by reference.
        if (param.flags & PARAMFLAG_FRETVAL) {
            if (i + 1 != method.params.size()) fail(at + ": retval must be the last parameter");
            if ((param.flags & (PARAMFLAG_FIN | PARAMFLAG_FOUT)) != PARAMFLAG_FOUT)
                fail(at + ": retval must be out only");
        }
    }
}

void validateType(const Library &library, const Type &type)
{
    if (!isIdentifier(type.name)) fail("\"" + type.name + "\" is no valid type name");
    if (type.guid == GUID_NULL) fail(type.name + " has no uuid");
    switch (type.kind) {
    case TKIND_INTERFACE: {
        if (type.base != "IDispatch" && type.base != "IUnknown")
            fail(type.name + " must derive from IDispatch or IUnknown");
        if ((type.flags & TYPEFLAG_FDUAL) && type.base != "IDispatch")
            fail(type.name + " is dual but does not derive from IDispatch");
        // Method names must differ ignoring case across the interface, while DISPIDs must differ
        // exactly.
        FoldedNames names;
        std::set<DISPID> ids;
        for (const Method &method : type.methods) {
            validateMethod(library, type, method);
            if (!names.insert(method.name))
                fail(type.name + " has two methods named " + method.name);
            if (!ids.insert(method.id).second)
                fail(type.name + " uses DISPID " + std::to_string(method.id) + " twice");
        }
        break;
    }
    case TKIND_COCLASS:
        // Each implemented interface is matched by exact, case-sensitive name against all
        // interface types of the library, so it may be defined before or after the coclass.
        for (const Implemented &implemented : type.implemented) {
            bool found = false;
            for (const Type &other : library.types) {
                found = found ||
                        (other.kind == TKIND_INTERFACE && other.name == implemented.interfaceName);
            }
            if (!found)
                fail(type.name + " implements " + implemented.interfaceName +
                     ", which the library does not define");
        }
        break;
    case TKIND_ENUM: {
        FoldedNames names;
        for (const Constant &constant : type.constants) {
            if (!isIdentifier(constant.name) || !names.insert(constant.name)) {
                fail(type.name + ": constant \"" + constant.name + "\" is invalid or named twice");
            }
        }
        break;
    }
    // Kinds other than interface, coclass and enum are rejected.
    default: fail(type.name + " is of a kind this build does not offer");
    }
}

}  // namespace

void validate(const Library &library)
{
    if (!isIdentifier(library.name)) fail("\"" + library.name + "\" is no valid library name");
    if (library.libid == GUID_NULL) fail("the library has no uuid");
    FoldedNames names;
    for (const Type &type : library.types) {
        // The duplicate test runs before the type's own checks, so a name clash is reported even
        // when the second type is also malformed.
        if (!names.insert(type.name)) fail("two types are named " + type.name);
        validateType(library, type);
    }
}

}  // namespace com::typelib
