// comcall PROGID|{CLSID} METHOD [ARG...] [. METHOD [ARG...]]...: a late-bound automation
// client. It creates the object, calls the method (or reads the property) by name through
// IDispatch with the arguments given (integers, texts or empty texts), and prints every [out]
// value, arrays one row per line, and the return value. Calls are chained with a lone ".":
// a call whose result is an object makes that object the target of the calls after it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/oleauto.h"
#include "com/text.h"
#include "suite_version.h"

namespace {

// Exit statuses as the usage text lists them; call also returns kUsage when the argument count
// does not fit the method.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Written to stdout for a help word and to stderr after a usage error.
void printUsage(FILE *out)
{
    std::fputs(
        "Usage: comcall PROGID|{CLSID} METHOD [ARG...] [. METHOD [ARG...]]...\n"
        "Creates the COM object, calls METHOD (a method or a property) by name through\n"
        "IDispatch and prints every out value (arrays one row per line, columns separated by\n"
        "tabs) and the return value.\n"
        "An ARG that is a whole number is passed as an integer, any other ARG as a text; \"\"\n"
        "passes an empty text. Out parameters take no ARG.\n"
        "Chaining: a lone \".\" ends one call and starts the next. A call whose result is an\n"
        "object makes that object the target of the following calls; other results leave the\n"
        "target as it was. The chain stops at the first failing call. Example:\n"
        "  comcall Lotus.NotesSession Initialize \"\" . GetDatabase \"\" apps/orders.nsf 0 \\\n"
        "          . Title . CurrentAccessLevel\n"
        "  --help  show this text\n"
        "The registry is the file named by COM_REGISTRY (default "
        "$XDG_CONFIG_HOME/outfitter/registry).\n"
        "Exit codes: 0 the call succeeded, 1 creation or the call failed, 2 usage error.\n",
        out);
}

// Variants owned by the tool, cleared when it is done with them.
struct OwnedVariant : VARIANT {
    // VariantInit sets VT_EMPTY, so VariantClear in the destructor does nothing for a variant
    // never filled; copying is deleted because two copies would clear the same contents twice.
    OwnedVariant() { VariantInit(this); }
    ~OwnedVariant() { VariantClear(this); }
    OwnedVariant(const OwnedVariant &) = delete;
    OwnedVariant &operator=(const OwnedVariant &) = delete;
};

// A word becomes VT_I4 only if it consists only of digits and '-', strtoll consumed all of it,
// nothing overflowed and it fits 32 bits: "42" gives 42, while "3000000000", "1-2" and "-" become
// texts.
void fromArgument(const std::string &text, VARIANT &out)
{
    VariantInit(&out);
    // Reset so that an ERANGE left over from earlier cannot turn a valid number into a text.
    errno = 0;
    char *end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    const bool digits =
        !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos && *end == '\0';
    if (digits && errno == 0 && number >= INT32_MIN && number <= INT32_MAX) {
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(number);
        return;
    }
    out.vt = VT_BSTR;
    const std::u16string wide = com::utf8ToUtf16(text);
    // A null BSTR stands for the empty text, so "" passes a null bstrVal.
    out.bstrVal =
        wide.empty() ? nullptr : SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Common types are formatted directly; any other is converted to a BSTR by VariantChangeType, and
// if that fails its type number is printed; doubles use std::to_string, so 1.5 prints as
// "1.500000".
std::string scalarText(const VARIANT &value)
{
    switch (value.vt) {
    case VT_EMPTY: return "";
    case VT_NULL: return "Null";
    case VT_BSTR: return com::toUtf8(value.bstrVal);
    case VT_BOOL: return value.boolVal ? "True" : "False";
    case VT_R4: return std::to_string(value.fltVal);
    case VT_R8: return std::to_string(value.dblVal);
    case VT_DISPATCH:
    case VT_UNKNOWN: return value.punkVal ? "(object)" : "(nothing)";
    default: break;
    }
    // OwnedVariant frees the converted BSTR when the function returns.
    OwnedVariant text;
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR))) return com::toUtf8(text.bstrVal);
    return "(value of type " + std::to_string(value.vt) + ")";
}

// Elements of a VARIANT array are copied whole; any other element type is copied raw into the
// value area at the start of the variant's union and then tagged with the array's element type.
std::string elementText(SAFEARRAY *array, VARTYPE type, LONG *index)
{
    OwnedVariant element;
    HRESULT hr;
    if (type == VT_VARIANT) {
        hr = SafeArrayGetElement(array, index, &element);
    } else {
        hr = SafeArrayGetElement(array, index, &element.llVal);
        // The type is set only after a successful copy, so a failed read leaves VT_EMPTY and
        // nothing is cleared.
        if (SUCCEEDED(hr)) element.vt = type;
    }
    return SUCCEEDED(hr) ? scalarText(element) : "(unreadable)";
}

// Scalars print as "name = text"; a one- or two-dimensional array prints "name =" and then one
// indented line per row, cells separated by tabs, so a 2-by-3 array gives two lines of three
// cells.
void printValue(const std::string &name, const VARIANT &value)
{
    if (!(value.vt & VT_ARRAY)) {
        std::printf("%s = %s\n", name.c_str(), scalarText(value).c_str());
        return;
    }
    SAFEARRAY *array = value.parray;
    VARTYPE type = VT_EMPTY;
    const UINT dims = SafeArrayGetDim(array);
    if (!array || FAILED(SafeArrayGetVartype(array, &type)) || dims < 1 || dims > 2) {
        std::printf("%s = (array of %u dimensions)\n", name.c_str(), dims);
        return;
    }
    // The array functions number dimensions from 1; for one dimension the second bounds stay 0 and
    // are never read.
    LONG lower[2] = {0, 0}, upper[2] = {0, 0};
    for (UINT d = 0; d < dims; ++d) {
        SafeArrayGetLBound(array, d + 1, &lower[d]);
        SafeArrayGetUBound(array, d + 1, &upper[d]);
    }
    std::printf("%s =\n", name.c_str());
    for (LONG row = lower[0]; row <= upper[0]; ++row) {
        std::string line;
        // index[0] walks the rows and index[1] the columns; for one dimension the do-while body
        // runs once per row.
        LONG index[2] = {row, lower[1]};
        do {
            if (index[1] != lower[1]) line += '\t';
            line += elementText(array, type, index);
        } while (dims == 2 && ++index[1] <= upper[1]);
        std::printf("  %s\n", line.c_str());
    }
}

// The method's description from the object's type information; null when there is none.
struct MethodShape {
    ITypeInfo *info = nullptr;
    FUNCDESC *desc = nullptr;
    std::vector<std::string> names;  // parameter names
    // The description is released through info before info itself, because ReleaseFuncDesc is a
    // method of the type info it came from.
    ~MethodShape()
    {
        if (desc) info->ReleaseFuncDesc(desc);
        if (info) info->Release();
    }
};

// Scans the functions of the object's first type info for the one whose memid equals the dispatch
// id; if anything fails, desc stays null and call treats every argument as a plain input.
void describeMethod(IDispatch *object, DISPID id, MethodShape &shape)
{
    UINT count = 0;
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0 ||
        FAILED(object->GetTypeInfo(0, 0, &shape.info))) {
        // Reset so the destructor releases nothing when no type info was obtained.
        shape.info = nullptr;
        return;
    }
    TYPEATTR *attr = nullptr;
    if (FAILED(shape.info->GetTypeAttr(&attr))) return;
    const WORD functions = attr->cFuncs;
    shape.info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < functions && !shape.desc; ++i) {
        FUNCDESC *desc = nullptr;
        if (FAILED(shape.info->GetFuncDesc(i, &desc))) continue;
        if (desc->memid == id) {
            shape.desc = desc;
        } else {
            shape.info->ReleaseFuncDesc(desc);
        }
    }
    if (!shape.desc) return;
    // GetNames puts the method's own name at index 0 and the parameters after it, hence one slot
    // more than cParams.
    std::vector<BSTR> names(static_cast<size_t>(shape.desc->cParams) + 1, nullptr);
    UINT got = 0;
    shape.info->GetNames(id, names.data(), static_cast<UINT>(names.size()), &got);
    // Slot 0 is skipped; parameters without a returned name become "Param<i>": with two parameters
    // and got 2, the names are the first real one and "Param2".
    for (UINT i = 0; i < names.size(); ++i) {
        if (i > 0)
            shape.names.push_back(i < got ? com::toUtf8(names[i]) : "Param" + std::to_string(i));
        // Every slot is freed, including ones left null, for which SysFreeString does nothing.
        SysFreeString(names[i]);
    }
}

// The exception's own description and source are preferred; only when the description is empty
// does it fall back to the thread's error object, which GetErrorInfo reports with S_OK.
void printFailure(const std::string &method, HRESULT hr, const EXCEPINFO &exception)
{
    std::fprintf(stderr, "comcall: %s failed: %s\n", method.c_str(),
                 com::describeResult(hr).c_str());
    std::string description = com::toUtf8(exception.bstrDescription);
    std::string source = com::toUtf8(exception.bstrSource);
    IErrorInfo *info = nullptr;
    if (description.empty() && GetErrorInfo(0, &info) == S_OK) {
        BSTR text = nullptr, from = nullptr;
        info->GetDescription(&text);
        info->GetSource(&from);
        description = com::toUtf8(text);
        source = com::toUtf8(from);
        SysFreeString(text);
        SysFreeString(from);
        info->Release();
    }
    if (!description.empty()) std::fprintf(stderr, "Description: %s\n", description.c_str());
    if (!source.empty()) std::fprintf(stderr, "Source: %s\n", source.c_str());
}

// Calls `method` on `object`; an object it returns is handed out through `next` (with a
// reference of its own), else `next` is left as it is.
int call(IDispatch *object, const std::string &method, const std::vector<std::string> &args,
         IDispatch *&next)
{
    // The name is resolved first; a name the object does not know ends the call with kFailure
    // before any argument is built.
    const std::u16string wideMethod = com::utf8ToUtf16(method);
    LPOLESTR names[] = {const_cast<LPOLESTR>(wideMethod.c_str())};
    DISPID id = DISPID_UNKNOWN;
    if (HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id); FAILED(hr)) {
        std::fprintf(stderr, "comcall: the object has no method %s: %s\n", method.c_str(),
                     com::describeResult(hr).c_str());
        return kFailure;
    }
    MethodShape shape;
    describeMethod(object, id, shape);

    // Call order: ins take the arguments given, outs get variants of their own.
    const size_t params = shape.desc ? static_cast<size_t>(shape.desc->cParams) : args.size();
    std::vector<OwnedVariant> inputs(params), outputs(params);
    std::vector<VARIANT> callArgs;  // call order; reversed below
    std::vector<std::string> inNames;
    std::string retvalName = "Result";
    size_t used = 0;
    // Parameters are walked in declaration order; the retval parameter is skipped because its
    // value arrives in result, and a parameter flagged neither in nor out counts as in. For M(a
    // [in], b [out], c [out,retval]) with one argument, callArgs is {a, a reference to
    // outputs[1]}, then "b = ..." and "c = ..." are printed.
    for (size_t p = 0; p < params; ++p) {
        const USHORT flags =
            shape.desc ? shape.desc->lprgelemdescParam[p].paramdesc.wParamFlags : PARAMFLAG_FIN;
        const std::string name = shape.desc ? shape.names[p] : "Arg" + std::to_string(p + 1);
        if (flags & PARAMFLAG_FRETVAL) {
            retvalName = name;
            continue;
        }
        const bool in = (flags & PARAMFLAG_FIN) || !(flags & PARAMFLAG_FOUT);
        if (in) {
            inNames.push_back(name);
            // used counts every input even when too few arguments were given, so the check below
            // sees the mismatch.
            if (used < args.size()) fromArgument(args[used], inputs[p]);
            ++used;
        }
        VARIANT arg;
        VariantInit(&arg);
        if (flags & PARAMFLAG_FOUT) {
            // An in-out parameter starts from the given argument, passed by reference so the
            // callee can overwrite it.
            if (in) VariantCopy(&outputs[p], &inputs[p]);
            arg.vt = VT_BYREF | VT_VARIANT;
            arg.pvarVal = &outputs[p];
        } else {
            // A shallow copy: any BSTR stays owned by inputs[p], which outlives the Invoke call.
            arg = inputs[p];
        }
        callArgs.push_back(arg);
    }
    // The message names the inputs, e.g. "Open takes 2 arguments (Name, Mode), 1 given".
    if (used != args.size()) {
        std::string expected;
        for (const auto &name : inNames)
            expected += (expected.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "comcall: %s takes %zu argument%s (%s), %zu given\n", method.c_str(),
                     inNames.size(), inNames.size() == 1 ? "" : "s", expected.c_str(), args.size());
        return kUsage;
    }

    // IDispatch::Invoke expects the arguments last first.
    std::vector<VARIANT> reversed(callArgs.rbegin(), callArgs.rend());
    DISPPARAMS dispParams{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    OwnedVariant result;
    EXCEPINFO exception{};
    UINT argError = 0;
    // Both kinds, as late-bound clients send them: the member may be a property.
    HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                &dispParams, &result, &exception, &argError);
    // A specific scode in the exception is reported instead of the general DISP_E_EXCEPTION.
    if (hr == DISP_E_EXCEPTION && exception.scode) hr = exception.scode;
    if (FAILED(hr)) {
        printFailure(method, hr, exception);
        // argError indexes the reversed array, so reversed.size() - argError is the 1-based
        // position in call order: with three arguments, argError 0 means argument 3.
        if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && argError < reversed.size()) {
            std::fprintf(stderr, "comcall: the value given for argument %zu does not fit\n",
                         reversed.size() - argError);
        }
    }
    // Freed on both paths; on success the strings are usually null and SysFreeString ignores null.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(hr)) return kFailure;

    // Without type information every flag is PARAMFLAG_FIN, so shape.names is only read when it
    // was filled.
    for (size_t p = 0; p < params; ++p) {
        const USHORT flags =
            shape.desc ? shape.desc->lprgelemdescParam[p].paramdesc.wParamFlags : PARAMFLAG_FIN;
        if ((flags & PARAMFLAG_FOUT) && !(flags & PARAMFLAG_FRETVAL))
            printValue(shape.names[p], outputs[p]);
    }
    // An empty result is printed only when the type information named a retval parameter; a method
    // without one prints nothing.
    if (result.vt != VT_EMPTY || retvalName != "Result") printValue(retvalName, result);
    // QueryInterface hands back its own reference; the reference next held is released and
    // replaced, while a failed query leaves next unchanged.
    if ((result.vt == VT_DISPATCH || result.vt == VT_UNKNOWN) && result.punkVal) {
        IDispatch *returned = nullptr;
        if (SUCCEEDED(result.punkVal->QueryInterface(IID_IDispatch,
                                                     reinterpret_cast<void **>(&returned)))) {
            if (next) next->Release();
            next = returned;
        }
    }
    return kOk;
}

// The chain's calls: METHOD [ARG...], separated by lone "." words.
std::vector<std::vector<std::string>> splitCalls(const std::vector<std::string> &words)
{
    // Starts with one empty call for the words before the first "."; a leading, trailing or
    // doubled "." leaves an empty call, which main rejects.
    std::vector<std::vector<std::string>> calls(1);
    for (const std::string &word : words) {
        if (word == ".") {
            calls.emplace_back();
        } else {
            calls.back().push_back(word);
        }
    }
    return calls;
}

// target always holds one reference; before each call next receives another to the same object,
// call may swap it for a returned object, then target's reference is released and next takes its
// place, so exactly one is left to release at the end. The caller keeps its own reference, and
// each call must be non-empty because one[0] is read.
int callChain(IDispatch *object, const std::vector<std::vector<std::string>> &calls)
{
    object->AddRef();
    IDispatch *target = object;
    int status = kOk;
    for (const auto &one : calls) {
        IDispatch *next = target;
        next->AddRef();
        status = call(target, one[0], std::vector<std::string>(one.begin() + 1, one.end()), next);
        target->Release();
        target = next;
        if (status != kOk) break;
    }
    target->Release();
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    // Version, help and usage checks all come before CoInitialize, so a usage error never starts
    // COM.
    if (suite::PrintedVersion(argc, argv, "comcall")) return kOk;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && suite::IsHelpWord(args[0])) {
        printUsage(stdout);
        return kOk;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "comcall: give a class and a method\n");
        printUsage(stderr);
        return kUsage;
    }
    const auto calls = splitCalls(std::vector<std::string>(args.begin() + 1, args.end()));
    for (const auto &one : calls) {
        if (one.empty()) {
            std::fprintf(stderr, "comcall: a \".\" must stand between two calls\n");
            printUsage(stderr);
            return kUsage;
        }
    }
    CoInitialize(nullptr);
    // Stays kFailure unless the object was created and the chain ran.
    int status = kFailure;
    CLSID clsid{};
    const std::u16string className = com::utf8ToUtf16(args[0]);
    // CLSIDFromString takes either a ProgID or a braced CLSID, so both forms on the command line
    // pass through this one call.
    if (HRESULT hr = CLSIDFromString(className.c_str(), &clsid); FAILED(hr)) {
        std::fprintf(stderr, "comcall: %s is neither a registered ProgID nor a {CLSID}: %s\n",
                     args[0].c_str(), com::describeResult(hr).c_str());
    } else {
        IDispatch *object = nullptr;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void **>(&object));
        if (FAILED(hr)) {
            std::fprintf(stderr, "comcall: cannot create %s: %s\n", args[0].c_str(),
                         com::describeResult(hr).c_str());
        } else {
            status = callChain(object, calls);
            // callChain released only the reference it took, so the creation reference is released
            // here, before CoUninitialize.
            object->Release();
        }
    }
    CoUninitialize();
    return status;
}
