#include "typelib_objects.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "com/oleauto.h"
#include "com/text.h"
#include "com/unknown_object.h"
#include "dispatch_invoke.h"
#include "wide_text.h"

namespace com::detail {
namespace {

using typelib::Library;
using typelib::Method;
using typelib::Type;

// Enumeration constants get member IDs of their own range, as type libraries number them.
constexpr MEMBERID kConstantBase = 0x40000000;
// References to the base interface (IDispatch or IUnknown), which live in another library.
constexpr HREFTYPE kBaseReference = 0xFFFF0000u;

BSTR newBstr(const std::string &text)
{
    const auto wide = com::utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

void handOut(BSTR *slot, const std::string &text)
{
    if (slot) *slot = text.empty() ? nullptr : newBstr(text);
}

bool sameName(const std::string &name, const OLECHAR *candidate)
{
    return equalsIgnoringCase(com::utf8ToUtf16(name), wideView(candidate));
}

// Where a type lies in the library, for references to it.
HREFTYPE referenceTo(const Library &library, const std::string &name)
{
    // Validation made sure the name is there.
    return static_cast<HREFTYPE>(typelib::findInterface(library, name) - library.types.data());
}

// The TYPEDESC of a parameter: pointers become VT_PTR to the base type, an interface of the
// library a VT_PTR to its VT_USERDEFINED. `chain` holds the two descriptions pointed to.
void describe(const Library &library, const typelib::Parameter &param, TYPEDESC &desc,
              TYPEDESC (&chain)[2])
{
    TYPEDESC *target = &desc;
    TYPEDESC *next = chain;
    if (param.type & VT_BYREF) {
        desc.vt = VT_PTR;
        desc.lptdesc = next;
        target = next++;
    }
    if (param.interfaceName.empty()) {
        target->vt = param.type & ~VT_BYREF;
        return;
    }
    target->vt = VT_PTR;
    target->lptdesc = next;
    next->vt = VT_USERDEFINED;
    next->hreftype = referenceTo(library, param.interfaceName);
}

class TypeLibrary;

class TypeInfo final : public UnknownObject<ITypeInfo> {
public:
    TypeInfo(TypeLibrary *owner, std::shared_ptr<const Library> library, UINT index);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        const bool known = riid == IID_IUnknown || riid == IID_ITypeInfo;
        return handOutInterface(ppv, known ? static_cast<ITypeInfo *>(this) : nullptr);
    }

    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR **out) override
    {
        if (!out) return E_INVALIDARG;
        auto *attr = static_cast<TYPEATTR *>(std::calloc(1, sizeof(TYPEATTR)));
        if (!attr) return E_OUTOFMEMORY;
        attr->guid = type().guid;
        attr->lcid = library_->lcid;
        attr->memidConstructor = MEMBERID_NIL;
        attr->memidDestructor = MEMBERID_NIL;
        attr->typekind = type().kind;
        attr->cFuncs = static_cast<WORD>(type().methods.size());
        attr->cVars = static_cast<WORD>(type().constants.size());
        attr->cImplTypes =
            static_cast<WORD>(type().kind == TKIND_INTERFACE ? 1 : type().implemented.size());
        attr->cbSizeInstance = type().kind == TKIND_ENUM ? 4 : sizeof(void *);
        attr->cbAlignment = type().kind == TKIND_ENUM ? 4 : sizeof(void *);
        if (type().kind == TKIND_INTERFACE) {
            attr->cbSizeVft =
                static_cast<WORD>((baseSlots(type()) + type().methods.size()) * sizeof(void *));
        }
        attr->wTypeFlags = type().flags;
        attr->wMajorVerNum = type().majorVersion;
        attr->wMinorVerNum = type().minorVersion;
        *out = attr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **out) override
    {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC **out) override
    {
        if (!out) return E_INVALIDARG;
        if (index >= type().methods.size()) return TYPE_E_ELEMENTNOTFOUND;
        const Method &method = type().methods[index];
        const size_t n = method.params.size();
        using Chain = TYPEDESC[2];
        // One block: the FUNCDESC, its ELEMDESCs, then the pointed-to TYPEDESCs.
        auto *block = static_cast<BYTE *>(
            std::calloc(1, sizeof(FUNCDESC) + n * (sizeof(ELEMDESC) + sizeof(Chain))));
        if (!block) return E_OUTOFMEMORY;
        auto *desc = reinterpret_cast<FUNCDESC *>(block);
        auto *elems = reinterpret_cast<ELEMDESC *>(block + sizeof(FUNCDESC));
        auto *chains = reinterpret_cast<Chain *>(block + sizeof(FUNCDESC) + n * sizeof(ELEMDESC));
        for (size_t i = 0; i < n; ++i) {
            describe(*library_, method.params[i], elems[i].tdesc, chains[i]);
            elems[i].paramdesc.wParamFlags = method.params[i].flags;
        }
        desc->memid = method.id;
        desc->lprgelemdescParam = n ? elems : nullptr;
        desc->funckind = FUNC_PUREVIRTUAL;
        desc->invkind = method.kind;
        desc->callconv = CC_STDCALL;
        desc->cParams = static_cast<SHORT>(n);
        desc->oVft = static_cast<SHORT>((baseSlots(type()) + index) * sizeof(void *));
        desc->elemdescFunc.tdesc.vt = VT_HRESULT;
        *out = desc;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC **out) override
    {
        if (!out) return E_INVALIDARG;
        if (index >= type().constants.size()) return TYPE_E_ELEMENTNOTFOUND;
        auto *block = static_cast<BYTE *>(std::calloc(1, sizeof(VARDESC) + sizeof(VARIANT)));
        if (!block) return E_OUTOFMEMORY;
        auto *desc = reinterpret_cast<VARDESC *>(block);
        auto *value = reinterpret_cast<VARIANT *>(block + sizeof(VARDESC));
        value->vt = VT_I4;
        value->lVal = type().constants[index].value;
        desc->memid = kConstantBase + static_cast<MEMBERID>(index);
        desc->lpvarValue = value;
        desc->elemdescVar.tdesc.vt = VT_I4;
        desc->varkind = VAR_CONST;
        *out = desc;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR *names, UINT maxNames,
                                       UINT *count) override
    {
        if (!names || !count) return E_INVALIDARG;
        *count = 0;
        std::vector<std::string> found;
        if (const Method *method = methodById(memid)) {
            found.push_back(method->name);
            for (const auto &param : method->params)
                found.push_back(param.name);
        } else if (const auto *constant = constantById(memid)) {
            found.push_back(constant->name);
        } else {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        for (size_t i = 0; i < found.size() && i < maxNames; ++i) {
            names[i] = newBstr(found[i]);
            ++*count;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE *out) override
    {
        if (!out) return E_INVALIDARG;
        if (type().kind == TKIND_INTERFACE) {
            if (index == static_cast<UINT>(-1) && (type().flags & TYPEFLAG_FDUAL)) {
                *out = index_;  // the function-table view of a dual interface is this one
                return S_OK;
            }
            if (index != 0) return TYPE_E_ELEMENTNOTFOUND;
            *out = kBaseReference;
            return S_OK;
        }
        if (type().kind != TKIND_COCLASS || index >= type().implemented.size())
            return TYPE_E_ELEMENTNOTFOUND;
        for (UINT i = 0; i < library_->types.size(); ++i) {
            if (library_->types[i].name == type().implemented[index].interfaceName) {
                *out = i;
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT *out) override
    {
        if (!out) return E_INVALIDARG;
        if (type().kind == TKIND_INTERFACE && index == 0) {
            *out = 0;
            return S_OK;
        }
        if (type().kind != TKIND_COCLASS || index >= type().implemented.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *out = type().implemented[index].flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR *names, UINT count, MEMBERID *ids) override
    {
        if (!names || !ids || count == 0) return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i)
            ids[i] = MEMBERID_NIL;
        const Method *method = nullptr;
        for (const Method &candidate : type().methods) {
            if (sameName(candidate.name, names[0])) method = &candidate;
        }
        if (!method) {
            for (size_t i = 0; i < type().constants.size(); ++i) {
                if (sameName(type().constants[i].name, names[0])) {
                    ids[0] = kConstantBase + static_cast<MEMBERID>(i);
                    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
                }
            }
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = method->id;
        HRESULT hr = S_OK;
        for (UINT i = 1; i < count; ++i) {
            for (size_t p = 0; p < method->params.size(); ++p) {
                if (sameName(method->params[p].name, names[i])) ids[i] = static_cast<MEMBERID>(p);
            }
            if (ids[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID instance, MEMBERID memid, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *exception, UINT *argError) override
    {
        if (!instance) return E_INVALIDARG;
        if (type().kind != TKIND_INTERFACE) return DISP_E_MEMBERNOTFOUND;
        return invokeMethod(*library_, type(), instance, memid, flags, params, result, exception,
                            argError);
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR *name, BSTR *doc,
                                               DWORD *context, BSTR *helpFile) override
    {
        std::string foundName, foundHelp;
        if (memid == MEMBERID_NIL) {
            foundName = type().name;
            foundHelp = type().help;
        } else if (const Method *method = methodById(memid)) {
            foundName = method->name;
            foundHelp = method->help;
        } else if (const auto *constant = constantById(memid)) {
            foundName = constant->name;
        } else {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        handOut(name, foundName);
        handOut(doc, foundHelp);
        if (context) *context = 0;
        handOut(helpFile, library_->helpFile);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR *, BSTR *, WORD *) override
    {
        return TYPE_E_ELEMENTNOTFOUND;  // only modules have entry points
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE reference, ITypeInfo **out) override;
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID *out) override
    {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, PVOID *out) override
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (type().kind != TKIND_COCLASS) return TYPE_E_ELEMENTNOTFOUND;
        return CoCreateInstance(type().guid, outer, CLSCTX_INPROC_SERVER, riid, out);
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR *out) override
    {
        if (out) *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib **out, UINT *index) override;
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR *attr) override { std::free(attr); }
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC *desc) override { std::free(desc); }
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC *desc) override { std::free(desc); }

private:
    const Type &type() const { return library_->types[index_]; }
    const Method *methodById(MEMBERID memid) const
    {
        for (const Method &method : type().methods) {
            if (method.id == memid) return &method;
        }
        return nullptr;
    }
    const typelib::Constant *constantById(MEMBERID memid) const
    {
        const auto index = static_cast<LONGLONG>(memid) - kConstantBase;
        if (index < 0 || index >= static_cast<LONGLONG>(type().constants.size())) return nullptr;
        return &type().constants[static_cast<size_t>(index)];
    }

    ~TypeInfo() override;

    TypeLibrary *owner_;
    std::shared_ptr<const Library> library_;
    UINT index_;
};

class TypeLibrary final : public UnknownObject<ITypeLib> {
public:
    explicit TypeLibrary(std::shared_ptr<const Library> library) : library_(std::move(library)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        const bool known = riid == IID_IUnknown || riid == IID_ITypeLib;
        return handOutInterface(ppv, known ? static_cast<ITypeLib *>(this) : nullptr);
    }

    UINT STDMETHODCALLTYPE GetTypeInfoCount() override
    {
        return static_cast<UINT>(library_->types.size());
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo **out) override
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (index >= library_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *out = new TypeInfo(this, library_, index);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND *out) override
    {
        if (!out) return E_INVALIDARG;
        if (index >= library_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *out = library_->types[index].kind;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **out) override
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        for (UINT i = 0; i < library_->types.size(); ++i) {
            if (library_->types[i].guid == guid) return GetTypeInfo(i, out);
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR **out) override
    {
        if (!out) return E_INVALIDARG;
        auto *attr = static_cast<TLIBATTR *>(std::calloc(1, sizeof(TLIBATTR)));
        if (!attr) return E_OUTOFMEMORY;
        attr->guid = library_->libid;
        attr->lcid = library_->lcid;
        attr->syskind = library_->syskind;
        attr->wMajorVerNum = library_->majorVersion;
        attr->wMinorVerNum = library_->minorVersion;
        attr->wLibFlags = library_->flags;
        *out = attr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **out) override
    {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR *name, BSTR *doc, DWORD *context,
                                               BSTR *helpFile) override
    {
        if (index < -1 || index >= static_cast<INT>(library_->types.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const bool self = index == -1;
        handOut(name, self ? library_->name : library_->types[static_cast<size_t>(index)].name);
        handOut(doc, self ? library_->help : library_->types[static_cast<size_t>(index)].help);
        if (context) *context = 0;
        handOut(helpFile, library_->helpFile);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsName(LPOLESTR name, ULONG, BOOL *found) override
    {
        if (!name || !found) return E_INVALIDARG;
        *found = FALSE;
        for (const Type &type : library_->types) {
            bool match = sameName(type.name, name);
            for (const Method &method : type.methods) {
                match = match || sameName(method.name, name);
                for (const auto &param : method.params)
                    match = match || sameName(param.name, name);
            }
            for (const auto &constant : type.constants)
                match = match || sameName(constant.name, name);
            if (match) *found = TRUE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindName(LPOLESTR name, ULONG, ITypeInfo **infos, MEMBERID *ids,
                                       USHORT *count) override
    {
        if (!name || !infos || !ids || !count) return E_INVALIDARG;
        USHORT found = 0;
        for (UINT i = 0; i < library_->types.size() && found < *count; ++i) {
            const Type &type = library_->types[i];
            MEMBERID id = MEMBERID_NIL;
            bool match = sameName(type.name, name);
            for (const Method &method : type.methods) {
                if (!match && sameName(method.name, name)) match = true, id = method.id;
            }
            for (size_t c = 0; c < type.constants.size(); ++c) {
                if (!match && sameName(type.constants[c].name, name)) {
                    match = true, id = kConstantBase + static_cast<MEMBERID>(c);
                }
            }
            if (!match) continue;
            infos[found] = new TypeInfo(this, library_, i);
            ids[found] = id;
            ++found;
        }
        *count = found;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR *attr) override { std::free(attr); }

private:
    ~TypeLibrary() override = default;
    std::shared_ptr<const Library> library_;
};

TypeInfo::TypeInfo(TypeLibrary *owner, std::shared_ptr<const Library> library, UINT index)
    : owner_(owner), library_(std::move(library)), index_(index)
{
    owner_->AddRef();
}

// A type description keeps its library alive until its own last Release.
TypeInfo::~TypeInfo() { owner_->Release(); }

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE reference, ITypeInfo **out)
{
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (reference >= library_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
    return owner_->GetTypeInfo(reference, out);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib **out, UINT *index)
{
    if (out) {
        owner_->AddRef();
        *out = owner_;
    }
    if (index) *index = index_;
    return S_OK;
}

}  // namespace

HRESULT createTypeLibObject(std::shared_ptr<const typelib::Library> library, ITypeLib **result)
{
    if (!result) return E_INVALIDARG;
    *result = new (std::nothrow) TypeLibrary(std::move(library));
    return *result ? S_OK : E_OUTOFMEMORY;
}

}  // namespace com::detail
