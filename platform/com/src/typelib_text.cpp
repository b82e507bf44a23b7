// The text form of a type library model: writing it and reading it back.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "com/text.h"
#include "com/typelib_model.h"
#include "registry_values.h"
#include "wide_text.h"

namespace com::typelib {
namespace {

// One row of the keyword table for parameter types; the same table is searched by VARTYPE when
// writing and by name when reading.
struct TypeName {
    const char *name;
    VARTYPE vt;
};
// A by-reference parameter is written with an extra star, e.g. VT_I4|VT_BYREF as "long*".
// "IUnknown*" and "IDispatch*" carry their star in the name, so "IDispatch**" reads back as
// VT_DISPATCH|VT_BYREF.
constexpr TypeName kTypeNames[] = {
    {"BSTR", VT_BSTR},         {"long", VT_I4},
    {"int", VT_INT},           {"short", VT_I2},
    {"byte", VT_UI1},          {"VARIANT_BOOL", VT_BOOL},
    {"VARIANT", VT_VARIANT},   {"double", VT_R8},
    {"float", VT_R4},          {"hyper", VT_I8},
    {"ULONG", VT_UI4},         {"UINT", VT_UINT},
    {"USHORT", VT_UI2},        {"SCODE", VT_ERROR},
    {"IUnknown*", VT_UNKNOWN}, {"IDispatch*", VT_DISPATCH},
};

struct FlagName {
    const char *name;
    WORD flag;
};
// The order here is the order the flags are written in; reading accepts them in any order and ORs
// them together.
constexpr FlagName kTypeFlags[] = {
    {"appobject", TYPEFLAG_FAPPOBJECT},
    {"cancreate", TYPEFLAG_FCANCREATE},
    {"licensed", TYPEFLAG_FLICENSED},
    {"hidden", TYPEFLAG_FHIDDEN},
    {"control", TYPEFLAG_FCONTROL},
    {"dual", TYPEFLAG_FDUAL},
    {"nonextensible", TYPEFLAG_FNONEXTENSIBLE},
    {"oleautomation", TYPEFLAG_FOLEAUTOMATION},
    {"restricted", TYPEFLAG_FRESTRICTED},
    {"aggregatable", TYPEFLAG_FAGGREGATABLE},
    {"dispatchable", TYPEFLAG_FDISPATCHABLE},
};
// A separate table because library flags are LIBFLAG_ bits, which differ from the TYPEFLAG_ bits
// of the same words.
constexpr FlagName kLibraryFlags[] = {{"restricted", LIBFLAG_FRESTRICTED},
                                      {"control", LIBFLAG_FCONTROL},
                                      {"hidden", LIBFLAG_FHIDDEN}};

// Interface parameters are written by interface name instead of by VARTYPE: "IFoo" with VT_BYREF
// becomes "IFoo**". Other types strip VT_BYREF, look up the base type and add a star back, so
// VT_R8|VT_BYREF gives "double*".
std::string typeText(const Parameter &param)
{
    const VARTYPE vt = param.type;
    if (!param.interfaceName.empty())
        return param.interfaceName + "*" + ((vt & VT_BYREF) ? "*" : "");
    for (const auto &entry : kTypeNames) {
        if (entry.vt == (vt & ~VT_BYREF))
            return std::string(entry.name) + ((vt & VT_BYREF) ? "*" : "");
    }
    // A VARTYPE missing from kTypeNames cannot be written in the text form, so writing stops with
    // FormatError.
    throw FormatError("a parameter type this build cannot name (" + std::to_string(vt) + ")");
}

// detail::guidText returns UTF-16, which is converted here for the narrow output stream.
std::string guidText(const GUID &guid) { return com::utf16ToUtf8(detail::guidText(guid)); }

// Puts a backslash before each quote and backslash, the escapes tokenize undoes. For example, a"b
// becomes "a\"b" with surrounding quotes.
std::string quotedText(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// Joins the set directions with commas and no blanks, so the result stays one word for the reader.
// For example, PARAMFLAG_FOUT|PARAMFLAG_FRETVAL gives "out,retval".
std::string directionText(USHORT flags)
{
    std::string out;
    auto add = [&](USHORT flag, const char *word) {
        if (!(flags & flag)) return;
        if (!out.empty()) out += ',';
        out += word;
    };
    add(PARAMFLAG_FIN, "in");
    add(PARAMFLAG_FOUT, "out");
    add(PARAMFLAG_FRETVAL, "retval");
    // With no direction bit set, "in" is written, so such a parameter reads back with
    // PARAMFLAG_FIN set.
    return out.empty() ? "in" : out;
}

// Each set flag is written after a leading blank, so the result can follow the word "flags"
// directly. Bits with no entry in the table are not written.
template <size_t N>
std::string flagsText(WORD flags, const FlagName (&names)[N])
{
    std::string out;
    for (const auto &entry : names) {
        if (flags & entry.flag) out += std::string(" ") + entry.name;
    }
    return out;
}

// The uuid, version and optional helpstring lines shared by the library and each type. The
// two-space indent is only for looks, since the reader skips blanks.
void writeCommon(std::ostringstream &out, const GUID &guid, WORD major, WORD minor,
                 const std::string &help)
{
    out << "  uuid " << guidText(guid) << "\n";
    out << "  version " << major << "." << minor << "\n";
    if (!help.empty()) out << "  helpstring " << quotedText(help) << "\n";
}

// ---- reading ----

class Reader {
public:
    // Keeps only a view of the text, so the text must outlive the Reader; read moves library_ out
    // and is meant to be called once.
    explicit Reader(std::string_view text) : text_(text) {}

    // Works line by line. The first word of each line picks a handler, and scope_ decides which
    // library, type or method the attribute lines apply to.
    Library read()
    {
        std::string_view line;
        bool sawLibrary = false;
        while (nextLine(line)) {
            tokens_ = tokenize(line);
            // Blank lines are skipped. A line is a comment when its first word starts with '#'.
            if (tokens_.empty() || tokens_[0][0] == '#') continue;
            const std::string &word = tokens_[0];
            if (word == "library") {
                if (sawLibrary) fail("a second library line");
                expectCount(2, 2);
                library_.name = tokens_[1];
                sawLibrary = true;
                scope_ = Scope::Library;
                continue;
            }
            // Every line except comments must come after the library line.
            if (!sawLibrary) fail("the text must begin with a library line");
            if (word == "interface" || word == "coclass" || word == "enum") {
                startType(word);
            } else if (word == "method" || word == "propget") {
                startMethod(word == "method" ? INVOKE_FUNC : INVOKE_PROPERTYGET);
            } else if (word == "param") {
                addParam();
            } else if (word == "implements") {
                addImplemented();
            } else if (word == "const") {
                addConstant();
            } else {
                attribute(word);
            }
        }
        if (!sawLibrary) fail("no library line");
        // Runs only after every line has been read, because a parameter may name an interface
        // declared later in the text.
        resolveInterfaceTypes();
        return std::move(library_);
    }

private:
    // Library holds from the library line until the first type line. Type follows interface,
    // coclass or enum, and Method follows method or propget. Nothing switches back to Library, so
    // library attributes must come before the first type.
    enum class Scope {
        Library,
        Type,
        Method
    };

    [[noreturn]] void fail(const std::string &message) const
    {
        // lineNo_ is the 1-based number of the line being read.
        throw FormatError("line " + std::to_string(lineNo_) + ": " + message);
    }

    // Splits on '\n' only; a '\r' stays in the line and tokenize treats it as a blank. For
    // example, "a\nb\n" yields "a" and then "b". No empty third line follows, because pos_ then
    // equals the text size.
    bool nextLine(std::string_view &line)
    {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++lineNo_;
        return true;
    }

    // Words separated by blanks; a quoted text (with \" and \\) is one word without its quotes.
    std::vector<std::string> tokenize(std::string_view line)
    {
        std::vector<std::string> out;
        size_t i = 0;
        // quotedLast_ ends up describing the last word on the line; text() relies on it.
        quotedLast_ = false;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
                ++i;
                continue;
            }
            std::string word;
            // A quote opens a quoted word only at the start of a word. Inside an unquoted word,
            // quote characters are kept as they are.
            if (line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < line.size()) ++i;
                    word.push_back(line[i++]);
                }
                if (i >= line.size()) fail("a quoted text without its closing quote");
                ++i;
                quotedLast_ = true;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                    word.push_back(line[i++]);
                }
                quotedLast_ = false;
            }
            out.push_back(std::move(word));
        }
        return out;
    }

    // The counts include the leading keyword; for example "uuid {…}" is two words.
    void expectCount(size_t least, size_t most) const
    {
        if (tokens_.size() < least || tokens_.size() > most) {
            fail("\"" + tokens_[0] + "\" has the wrong number of words");
        }
    }

    // Gives the type begun most recently. It fails in library scope even if types exist, which
    // cannot happen because scope never returns to Library.
    Type &currentType()
    {
        if (library_.types.empty() || scope_ == Scope::Library)
            fail("\"" + tokens_[0] + "\" outside a type");
        return library_.types.back();
    }

    Type &currentTypeOfKind(TYPEKIND kind, const char *what)
    {
        Type &type = currentType();
        if (type.kind != kind) fail(std::string("\"") + tokens_[0] + "\" belongs in " + what);
        return type;
    }

    // Accepts "interface NAME" or "interface NAME : BASE" and rejects a three-word form. Without a
    // base, type.base keeps the value Type gives it. Coclass and enum take exactly two words.
    void startType(const std::string &word)
    {
        Type type;
        if (word == "interface") {
            expectCount(2, 4);
            type.kind = TKIND_INTERFACE;
            if (tokens_.size() == 3 || (tokens_.size() == 4 && tokens_[2] != ":")) {
                fail("write the base as \"interface NAME : IDispatch\"");
            }
            if (tokens_.size() == 4) type.base = tokens_[3];
        } else {
            expectCount(2, 2);
            type.kind = word == "coclass" ? TKIND_COCLASS : TKIND_ENUM;
            type.base.clear();
        }
        type.name = tokens_[1];
        library_.types.push_back(std::move(type));
        scope_ = Scope::Type;
    }

    // Expects "method ID NAME" or "propget ID NAME" inside an interface. The id goes through
    // number, so hexadecimal such as 0x60020000 and negative ids are accepted.
    void startMethod(INVOKEKIND kind)
    {
        Type &type = currentTypeOfKind(TKIND_INTERFACE, "an interface");
        expectCount(3, 3);
        Method method;
        method.kind = kind;
        method.id = static_cast<DISPID>(number(tokens_[1]));
        method.name = tokens_[2];
        type.methods.push_back(std::move(method));
        scope_ = Scope::Method;
    }

    void addParam()
    {
        // Method scope is set only by startMethod and cleared by startType, so the last method of
        // the last type is the one being filled.
        if (scope_ != Scope::Method) fail("\"param\" outside a method");
        expectCount(4, 4);
        Parameter param;
        param.flags = 0;
        // The directions are comma-separated, e.g. "out,retval" sets
        // PARAMFLAG_FOUT|PARAMFLAG_FRETVAL. A repeated word only ORs the same bit again.
        std::string_view directions = tokens_[1];
        while (!directions.empty()) {
            const size_t comma = directions.find(',');
            const auto word = directions.substr(0, comma);
            if (word == "in")
                param.flags |= PARAMFLAG_FIN;
            else if (word == "out")
                param.flags |= PARAMFLAG_FOUT;
            else if (word == "retval")
                param.flags |= PARAMFLAG_FRETVAL;
            else
                fail("unknown parameter direction \"" + std::string(word) + "\"");
            directions =
                comma == std::string_view::npos ? std::string_view() : directions.substr(comma + 1);
        }
        parseType(tokens_[2], param);
        param.name = tokens_[3];
        library_.types.back().methods.back().params.push_back(std::move(param));
    }

    // First tries the exact keyword, then, on the second pass, the keyword with one trailing star
    // removed as a by-reference type. For example, "long*" gives VT_I4|VT_BYREF. Anything else is
    // treated as an interface name.
    void parseType(const std::string &given, Parameter &param) const
    {
        std::string word = given;
        VARTYPE byref = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto &entry : kTypeNames) {
                if (word == entry.name) {
                    param.type = entry.vt | byref;
                    return;
                }
            }
            if (pass == 0 && !word.empty() && word.back() == '*') {
                word.pop_back();
                byref = VT_BYREF;
            }
        }
        // An interface of the library: NAME* (the pointer) or NAME** (a pointer to it).
        word = given;
        byref = 0;
        // For example, "IFoo**" is shortened to "IFoo*" with VT_BYREF noted, and then the last
        // star is removed below.
        if (word.size() > 2 && word.ends_with("**")) {
            word.pop_back();
            byref = VT_BYREF;
        }
        if (word.size() < 2 || word.back() != '*') fail("unknown type \"" + given + "\"");
        word.pop_back();
        // Rejects a third star, such as "IFoo***".
        if (word.back() == '*') fail("unknown type \"" + given + "\"");
        param.interfaceName = word;
        // VT_DISPATCH is provisional; resolveInterfaceTypes switches it to VT_UNKNOWN for
        // interfaces derived from IUnknown and keeps VT_BYREF.
        param.type = VT_DISPATCH | byref;
    }

    // Interfaces may be named before they are declared: an interface deriving from IUnknown
    // is only known to be one at the end.
    void resolveInterfaceTypes()
    {
        for (Type &type : library_.types) {
            for (Method &method : type.methods) {
                for (Parameter &param : method.params) {
                    if (param.interfaceName.empty()) continue;
                    const Type *named = findInterface(library_, param.interfaceName);
                    // Names that match no interface keep VT_DISPATCH here; fromText then runs
                    // validate on the result.
                    if (named && named->base == "IUnknown")
                        param.type = VT_UNKNOWN | (param.type & VT_BYREF);
                }
            }
        }
    }

    // Takes "implements NAME" or "implements default NAME"; only the second form sets
    // IMPLTYPEFLAG_FDEFAULT.
    void addImplemented()
    {
        Type &type = currentTypeOfKind(TKIND_COCLASS, "a coclass");
        expectCount(2, 3);
        Implemented implemented;
        if (tokens_.size() == 3) {
            if (tokens_[1] != "default")
                fail("write \"implements default NAME\" or \"implements NAME\"");
            implemented.flags = IMPLTYPEFLAG_FDEFAULT;
        }
        implemented.interfaceName = tokens_.back();
        type.implemented.push_back(std::move(implemented));
    }

    void addConstant()
    {
        Type &type = currentTypeOfKind(TKIND_ENUM, "an enum");
        expectCount(4, 4);
        if (tokens_[2] != "=") fail("write \"const NAME = VALUE\"");
        const long long value = number(tokens_[3]);
        // LONG is 32 bits, so 0x80000000 (2147483648) is rejected while -2147483648 is accepted.
        if (value < INT32_MIN || value > INT32_MAX) fail("the value does not fit 32 bits");
        type.constants.push_back(Constant{tokens_[1], static_cast<LONG>(value)});
    }

    long long number(const std::string &word) const
    {
        char *end = nullptr;
        // Base 0 follows the C prefixes: "0x1F" is 31 and "010" is 8. The whole word must be used
        // up, so "12ab" fails.
        const long long value = std::strtoll(word.c_str(), &end, 0);
        if (word.empty() || *end) fail("\"" + word + "\" is no number");
        return value;
    }

    void version(WORD &major, WORD &minor)
    {
        expectCount(2, 2);
        unsigned a = 0, b = 0;
        char extra = 0;
        // sscanf returns 3 when characters follow the minor number, so "1.0x" fails, and so does a
        // bare "1". Each part must fit a WORD.
        if (std::sscanf(tokens_[1].c_str(), "%u.%u%c", &a, &b, &extra) != 2 || a > 0xFFFF ||
            b > 0xFFFF) {
            fail("a version is written MAJOR.MINOR");
        }
        major = static_cast<WORD>(a);
        minor = static_cast<WORD>(b);
    }

    void uuid(GUID &guid)
    {
        expectCount(2, 2);
        const auto wide = com::utf8ToUtf16(tokens_[1]);
        // The leading brace is checked here; IIDFromString parses the rest of the GUID.
        if (tokens_[1].front() != '{' || FAILED(IIDFromString(wide.c_str(), &guid))) {
            fail("\"" + tokens_[1] + "\" is no GUID in braces");
        }
    }

    // Every word after the keyword must name a flag in the table. The caller assigns the result,
    // so a later flags line replaces an earlier one instead of adding to it.
    template <size_t N>
    WORD flags(const FlagName (&names)[N])
    {
        WORD out = 0;
        for (size_t i = 1; i < tokens_.size(); ++i) {
            bool known = false;
            for (const auto &entry : names) {
                if (tokens_[i] == entry.name) out |= entry.flag, known = true;
            }
            if (!known) fail("unknown flag \"" + tokens_[i] + "\"");
        }
        return out;
    }

    std::string text()
    {
        expectCount(2, 2);
        // With exactly two words, quotedLast_ refers to the second one, so helpstring and helpfile
        // values must be written in quotes.
        if (!quotedLast_) fail("\"" + tokens_[0] + "\" needs a quoted text");
        return tokens_[1];
    }

    void attribute(const std::string &word)
    {
        // In library scope, only library attributes are accepted and each one sets a field of
        // library_.
        if (scope_ == Scope::Library) {
            if (word == "uuid")
                uuid(library_.libid);
            else if (word == "version")
                version(library_.majorVersion, library_.minorVersion);
            else if (word == "lcid")
                expectCount(2, 2), library_.lcid = static_cast<LCID>(number(tokens_[1]));
            else if (word == "syskind")
                syskind();
            else if (word == "flags")
                library_.flags = flags(kLibraryFlags);
            else if (word == "helpstring")
                library_.help = text();
            else if (word == "helpfile")
                library_.helpFile = text();
            else if (word == "importlib")
                expectCount(2, 2), library_.imports.push_back(tokens_[1]);
            else
                fail("unknown word \"" + word + "\"");
            return;
        }
        // Only helpstring attaches to a method. Any other attribute in method scope, such as uuid,
        // goes on to the enclosing type.
        if (scope_ == Scope::Method && word == "helpstring") {
            library_.types.back().methods.back().help = text();
            return;
        }
        Type &type = currentType();
        if (word == "uuid")
            uuid(type.guid);
        else if (word == "version")
            version(type.majorVersion, type.minorVersion);
        else if (word == "flags")
            type.flags = flags(kTypeFlags);
        else if (word == "helpstring")
            type.help = text();
        else
            fail("unknown word \"" + word + "\"");
    }

    // Only the two words toText writes are accepted. toText writes win32 for every syskind other
    // than SYS_WIN64.
    void syskind()
    {
        expectCount(2, 2);
        if (tokens_[1] == "win32")
            library_.syskind = SYS_WIN32;
        else if (tokens_[1] == "win64")
            library_.syskind = SYS_WIN64;
        else
            fail("syskind is win32 or win64");
    }

    std::string_view text_;
    // Offset of the first unread character of text_.
    size_t pos_ = 0;
    int lineNo_ = 0;
    // The words of the current line; handlers read them after read has filled them.
    std::vector<std::string> tokens_;
    bool quotedLast_ = false;
    Scope scope_ = Scope::Library;
    // Built up as lines arrive; new types, methods and parameters are always appended at the back.
    Library library_;
};

}  // namespace

// Writes in the order the Reader needs: library attributes before any type, and a method's
// helpstring right after its method line and before its params.
std::string toText(const Library &library)
{
    std::ostringstream out;
    out << "library " << library.name << "\n";
    writeCommon(out, library.libid, library.majorVersion, library.minorVersion, library.help);
    // The lcid is written in decimal; number reads it back with base 0.
    out << "  lcid " << library.lcid << "\n";
    out << "  syskind " << (library.syskind == SYS_WIN64 ? "win64" : "win32") << "\n";
    if (library.flags) out << "  flags" << flagsText(library.flags, kLibraryFlags) << "\n";
    if (!library.helpFile.empty()) out << "  helpfile " << quotedText(library.helpFile) << "\n";
    for (const auto &import : library.imports)
        out << "  importlib " << import << "\n";
    for (const Type &type : library.types) {
        if (type.kind == TKIND_INTERFACE) {
            out << "interface " << type.name << " : " << type.base << "\n";
        } else {
            out << (type.kind == TKIND_COCLASS ? "coclass " : "enum ") << type.name << "\n";
        }
        writeCommon(out, type.guid, type.majorVersion, type.minorVersion, type.help);
        if (type.flags) out << "  flags" << flagsText(type.flags, kTypeFlags) << "\n";
        for (const Method &method : type.methods) {
            // The DISPID is written in decimal, so a negative id such as -4 appears as "-4", which
            // number accepts.
            out << (method.kind == INVOKE_PROPERTYGET ? "  propget " : "  method ") << method.id
                << " " << method.name << "\n";
            if (!method.help.empty()) out << "    helpstring " << quotedText(method.help) << "\n";
            for (const Parameter &param : method.params) {
                out << "    param " << directionText(param.flags) << " " << typeText(param) << " "
                    << param.name << "\n";
            }
        }
        // These loops run for every kind; presumably only coclasses have implemented interfaces
        // and only enums have constants.
        for (const Implemented &implemented : type.implemented) {
            out << "  implements "
                << ((implemented.flags & IMPLTYPEFLAG_FDEFAULT) ? "default " : "")
                << implemented.interfaceName << "\n";
        }
        for (const Constant &constant : type.constants) {
            out << "  const " << constant.name << " = " << constant.value << "\n";
        }
    }
    return out.str();
}

Library fromText(std::string_view text)
{
    // The Reader checks only the form of the text; validate then checks the library as a whole and
    // may throw. The result therefore meets the precondition stated for createTypeLibObject.
    Library library = Reader(text).read();
    validate(library);
    return library;
}

}  // namespace com::typelib
