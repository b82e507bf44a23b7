#include "dispatch_invoke.h"

#include <cstring>
#include <ffi.h>
#include <vector>

#include "com/oleauto.h"
#include "typelib_objects.h"
#include "vartype_info.h"

namespace com::detail {
namespace {

using typelib::Method;
using typelib::Parameter;

// A VARIANT passed by value is a 24-byte aggregate: the ABI passes it in memory, which any
// 8-byte-aligned type of that size describes.
ffi_type *variantType()
{
    static ffi_type *elements[] = {&ffi_type_uint64, &ffi_type_uint64, &ffi_type_uint64, nullptr};
    static ffi_type type = {sizeof(VARIANT), alignof(VARIANT), FFI_TYPE_STRUCT, elements};
    return &type;
}

ffi_type *ffiTypeOf(VARTYPE vt)
{
    if (vt & VT_BYREF) return &ffi_type_pointer;
    switch (vt) {
    case VT_I1: return &ffi_type_sint8;
    case VT_UI1: return &ffi_type_uint8;
    case VT_I2:
    case VT_BOOL: return &ffi_type_sint16;
    case VT_UI2: return &ffi_type_uint16;
    case VT_I4:
    case VT_INT:
    case VT_ERROR: return &ffi_type_sint32;
    case VT_UI4:
    case VT_UINT: return &ffi_type_uint32;
    case VT_I8:
    case VT_CY: return &ffi_type_sint64;
    case VT_UI8: return &ffi_type_uint64;
    case VT_R4: return &ffi_type_float;
    case VT_R8:
    case VT_DATE: return &ffi_type_double;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH: return &ffi_type_pointer;
    case VT_VARIANT: return variantType();
    default: return nullptr;
    }
}

bool isMissing(const VARIANT *arg)
{
    return !arg || (arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND);
}

// One argument of the call: the variant that holds its value for the duration of the call
// (owned here), where its value came from, and what the callee receives.
struct Argument {
    const Parameter *param = nullptr;
    VARIANT *source = nullptr;  // the caller's variant; null when it was left out
    UINT sourceIndex = 0;       // its index in rgvarg, for puArgErr
    VARIANT held = {};          // VT_EMPTY until prepared, so a failed bind clears nothing
    void *pointer = nullptr;    // for pointer parameters: the address handed to the callee
};

// A zero value of the base type, which the callee fills.
void prepareEmpty(VARIANT &held, VARTYPE base)
{
    VariantInit(&held);
    if (base != VT_VARIANT) held.vt = base;
}

HRESULT prepareIn(Argument &arg, VARTYPE base)
{
    VariantInit(&arg.held);
    if (base == VT_VARIANT) return VariantCopyInd(&arg.held, arg.source);
    return VariantChangeType(&arg.held, arg.source, 0, base);
}

// An object given for a parameter of a named interface: the callee receives that interface
// of the object (or null for nothing), never a pointer of another type.
HRESULT prepareInterface(Argument &arg, VARTYPE base, REFIID iid)
{
    VARIANT given;
    VariantInit(&given);
    HRESULT hr = VariantCopyInd(&given, arg.source);
    if (FAILED(hr)) return hr;
    if (given.vt != VT_DISPATCH && given.vt != VT_UNKNOWN) {
        VariantClear(&given);
        return DISP_E_TYPEMISMATCH;
    }
    void *wanted = nullptr;
    if (given.punkVal) hr = given.punkVal->QueryInterface(iid, &wanted);
    VariantClear(&given);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    VariantInit(&arg.held);
    arg.held.vt = base;
    arg.held.punkVal = static_cast<IUnknown *>(wanted);
    return S_OK;
}

// Pointer parameters take the caller's variable by reference: VT_BYREF|VT_VARIANT or a
// reference of the parameter's own type.
bool acceptsReference(const VARIANT &source, VARTYPE base)
{
    return source.vt == (VT_BYREF | VT_VARIANT) || source.vt == (VT_BYREF | base);
}

// Stores the callee's value in the caller's variable, releasing what it held before.
void writeBack(Argument &arg, VARTYPE base)
{
    VARIANT *target = arg.source;
    if (isMissing(target)) {
        VariantClear(&arg.held);
        return;
    }
    if (target->vt == (VT_BYREF | VT_VARIANT)) {
        VariantClear(target->pvarVal);
        *target->pvarVal = arg.held;
        return;
    }
    // A reference of the parameter's own type (acceptsReference checked it).
    VARIANT previous;
    VariantInit(&previous);
    previous.vt = base;
    std::memcpy(&previous.llVal, target->byref, valueSize(base));
    VariantClear(&previous);
    std::memcpy(target->byref, &arg.held.llVal, valueSize(base));
}

void fillException(EXCEPINFO *exception, HRESULT hr)
{
    std::memset(exception, 0, sizeof *exception);
    exception->scode = hr;
    IErrorInfo *info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return;
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
    info->Release();
}

class Call {
public:
    Call(const typelib::Library &library, const Method &method, size_t slot)
        : library_(library), method_(method), slot_(slot)
    {}
    ~Call()
    {
        for (Argument &arg : args_)
            VariantClear(&arg.held);
    }

    HRESULT bind(DISPPARAMS *params, UINT *argError)
    {
        const auto &declared = method_.params;
        const bool hasRetval = !declared.empty() && (declared.back().flags & PARAMFLAG_FRETVAL);
        const size_t visible = declared.size() - (hasRetval ? 1 : 0);
        const UINT cArgs = params ? params->cArgs : 0;
        const UINT cNamed = params ? params->cNamedArgs : 0;
        if (cNamed > cArgs || (cArgs && !params->rgvarg) ||
            (cNamed && !params->rgdispidNamedArgs)) {
            return E_INVALIDARG;
        }
        const UINT positional = cArgs - cNamed;
        if (positional > visible) return DISP_E_BADPARAMCOUNT;

        args_.resize(declared.size());
        for (size_t i = 0; i < declared.size(); ++i)
            args_[i].param = &declared[i];
        for (UINT i = 0; i < positional; ++i) {
            args_[i].sourceIndex = cArgs - 1 - i;
            args_[i].source = &params->rgvarg[args_[i].sourceIndex];
        }
        for (UINT n = 0; n < cNamed; ++n) {
            const DISPID target = params->rgdispidNamedArgs[n];
            if (target < 0 || static_cast<size_t>(target) >= visible ||
                args_[static_cast<size_t>(target)].source) {
                if (argError) *argError = n;
                return DISP_E_PARAMNOTFOUND;
            }
            args_[static_cast<size_t>(target)].source = &params->rgvarg[n];
            args_[static_cast<size_t>(target)].sourceIndex = n;
        }
        if (positional + cNamed < visible && cNamed == 0) return DISP_E_BADPARAMCOUNT;

        for (Argument &arg : args_) {
            if (HRESULT hr = prepare(arg); FAILED(hr)) {
                if (argError) *argError = arg.sourceIndex;
                return hr;
            }
        }
        return S_OK;
    }

    HRESULT call(void *instance)
    {
        std::vector<ffi_type *> types{&ffi_type_pointer};
        std::vector<void *> values{&instance};
        for (Argument &arg : args_) {
            const VARTYPE vt = arg.param->type;
            ffi_type *type = ffiTypeOf(vt);
            if (!type) return DISP_E_BADVARTYPE;
            types.push_back(type);
            if (vt & VT_BYREF) {
                values.push_back(&arg.pointer);
            } else if ((vt & VT_TYPEMASK) == VT_VARIANT) {
                values.push_back(&arg.held);
            } else {
                values.push_back(&arg.held.llVal);
            }
        }
        ffi_cif cif;
        if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()),
                         &ffi_type_sint32, types.data()) != FFI_OK) {
            return DISP_E_BADVARTYPE;
        }
        void **table = *static_cast<void ***>(instance);
        ffi_arg returned = 0;
        ffi_call(&cif, reinterpret_cast<void (*)()>(table[slot_]), &returned, values.data());
        return static_cast<HRESULT>(static_cast<int32_t>(returned));
    }

    void finish(VARIANT *result)
    {
        for (Argument &arg : args_) {
            const VARTYPE base = arg.param->type & ~VT_BYREF;
            if (!(arg.param->type & VT_BYREF)) continue;
            if (arg.param->flags & PARAMFLAG_FRETVAL) {
                if (result) {
                    VariantInit(result);
                    *result = arg.held;
                } else {
                    VariantClear(&arg.held);
                }
            } else {
                writeBack(arg, base);
            }
            VariantInit(&arg.held);  // ownership moved to the caller
        }
    }

private:
    HRESULT prepare(Argument &arg)
    {
        const Parameter &param = *arg.param;
        const VARTYPE base = param.type & ~VT_BYREF;
        if (!ffiTypeOf(param.type) || !ffiTypeOf(base)) return DISP_E_BADVARTYPE;
        if (!(param.type & VT_BYREF)) {
            if (isMissing(arg.source)) return DISP_E_PARAMNOTOPTIONAL;
            if (!param.interfaceName.empty()) {
                // A loaded library was validated: every named interface is in it.
                const typelib::Type *named = typelib::findInterface(library_, param.interfaceName);
                return prepareInterface(arg, base, named->guid);
            }
            return prepareIn(arg, base);
        }
        arg.pointer = base == VT_VARIANT ? static_cast<void *>(&arg.held)
                                         : static_cast<void *>(&arg.held.llVal);
        if (param.flags & PARAMFLAG_FRETVAL) {
            prepareEmpty(arg.held, base);
            return S_OK;
        }
        const bool inward = param.flags & PARAMFLAG_FIN;
        if (isMissing(arg.source)) {
            if (inward) return DISP_E_PARAMNOTOPTIONAL;
            prepareEmpty(arg.held, base);
            return S_OK;
        }
        if (!acceptsReference(*arg.source, base)) return DISP_E_TYPEMISMATCH;
        if (!inward) {
            prepareEmpty(arg.held, base);
            return S_OK;
        }
        HRESULT hr = prepareIn(arg, base);
        if (SUCCEEDED(hr) && base != VT_VARIANT && arg.held.vt != base) hr = DISP_E_TYPEMISMATCH;
        return hr;
    }

    const typelib::Library &library_;
    const Method &method_;
    size_t slot_;
    std::vector<Argument> args_;
};

}  // namespace

HRESULT invokeMethod(const typelib::Library &library, const typelib::Type &type, void *instance,
                     MEMBERID memid, WORD flags, DISPPARAMS *params, VARIANT *result,
                     EXCEPINFO *exception, UINT *argError)
{
    size_t index = 0;
    while (index < type.methods.size() && type.methods[index].id != memid)
        ++index;
    if (index == type.methods.size()) return DISP_E_MEMBERNOTFOUND;
    // DISPATCH_METHOD reaches methods, DISPATCH_PROPERTYGET property getters; late-bound
    // clients that cannot tell send both.
    if (!(flags & static_cast<WORD>(type.methods[index].kind))) return DISP_E_MEMBERNOTFOUND;
    if (result) VariantInit(result);

    Call call(library, type.methods[index], baseSlots(type) + index);
    if (HRESULT hr = call.bind(params, argError); FAILED(hr)) return hr;
    SetErrorInfo(0, nullptr);  // what the method reports must not mix with older errors
    const HRESULT hr = call.call(instance);
    if (FAILED(hr)) {
        if (!exception) return hr;
        fillException(exception, hr);
        return DISP_E_EXCEPTION;
    }
    call.finish(result);
    return S_OK;
}

}  // namespace com::detail
