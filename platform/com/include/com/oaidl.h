/* OLE Automation types and interfaces: BSTR (from win/winapi.h), VARIANT, SAFEARRAY,
 * DISPPARAMS, EXCEPINFO, IDispatch, the type-information interfaces and the error-information
 * interfaces. Layouts are the x86-64 Windows ones; interfaces keep the standard
 * function-table order, including the members this build answers with E_NOTIMPL. */
#ifndef OUTFITTER_COM_OAIDL_H
#define OUTFITTER_COM_OAIDL_H

#include "com/objbase.h"

typedef USHORT VARTYPE;
typedef SHORT VARIANT_BOOL;
typedef double DATE;
typedef float FLOAT;
typedef double DOUBLE;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef DWORD HREFTYPE;
typedef void *PVOID;

/* VARIANT_TRUE is -1, so all 16 bits are set; test a VARIANT_BOOL against VARIANT_FALSE (or
   VARIANT_TRUE) rather than against 1, which no conforming value holds. */
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

/* Values up to VT_LPWSTR name base types (15 is unused); VT_ARRAY and VT_BYREF are flags OR'd onto
   a base type, and VT_TYPEMASK strips them again. */
enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    /* With this flag the variant's parray holds the array; VT_ARRAY | VT_BSTR (0x2008) is an array
       of BSTRs. */
    VT_ARRAY = 0x2000,
    /* With this flag the union's pointer member for the base type is live: VT_BYREF | VT_I4 uses
       plVal, VT_BYREF | VT_VARIANT uses pvarVal. */
    VT_BYREF = 0x4000,
    /* vt & VT_TYPEMASK gives the base type: 0x4008 & 0x0FFF = 8, VT_BSTR. */
    VT_TYPEMASK = 0x0FFF
};

/* Declared ahead because VARIANT holds IDispatch pointers and ITypeInfo names ITypeLib before
   their definitions. */
struct IDispatch;
struct ITypeInfo;
struct ITypeLib;

/* ---- SAFEARRAY ---- */
typedef struct tagSAFEARRAYBOUND {
    /* Indices of the dimension run from lLbound to lLbound + cElements - 1: lLbound 1 and
       cElements 3 give 1..3; zero elements leave the upper bound at lLbound - 1. */
    ULONG cElements;
    LONG lLbound;
} SAFEARRAYBOUND, *LPSAFEARRAYBOUND;

/* rgsabound holds the dimensions last-to-first, as on Windows: rgsabound[0] is the last
 * dimension given at creation. SafeArrayGetLBound/GetUBound number them from 1 in creation
 * order, and index vectors list the index of dimension 1 first. */
typedef struct tagSAFEARRAY {
    /* The number of entries actually present in rgsabound. */
    USHORT cDims;
    /* FADF_ bits from the list below. */
    USHORT fFeatures;
    /* Size in bytes of one element; pvData holds the elements back to back at this stride. */
    ULONG cbElements;
    /* Lock count; each SafeArrayLock or SafeArrayAccessData is to be matched by SafeArrayUnlock or
       SafeArrayUnaccessData. */
    ULONG cLocks;
    PVOID pvData;
    /* Declared with one entry but allocated with room for cDims, so sizeof(SAFEARRAY) covers only
       the first bound. */
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY, *LPSAFEARRAY;

#define FADF_AUTO 0x0001u
#define FADF_STATIC 0x0002u
#define FADF_EMBEDDED 0x0004u
#define FADF_FIXEDSIZE 0x0010u
#define FADF_RECORD 0x0020u
#define FADF_HAVEIID 0x0040u
#define FADF_HAVEVARTYPE 0x0080u
/* These four bits mark elements that hold BSTRs, interface pointers or VARIANTs, which own
   something beyond their bytes. */
#define FADF_BSTR 0x0100u
#define FADF_UNKNOWN 0x0200u
#define FADF_DISPATCH 0x0400u
#define FADF_VARIANT 0x0800u

/* ---- VARIANT ---- */
typedef struct tagVARIANT VARIANT, *LPVARIANT, VARIANTARG, *LPVARIANTARG;
/* vt says which union member is live; the three reserved words make the header 8 bytes, so the
   16-byte union starts 8-aligned and the whole VARIANT is 24 bytes on x86-64. */
struct tagVARIANT {
    /* VT_I4 selects lVal, VT_BSTR bstrVal, VT_DISPATCH pdispVal; with VT_BYREF the pointer member
       of that base type is read instead. */
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        /* With VT_BSTR the variant owns this string, and VariantClear frees it; interface members
           are released the same way. */
        BSTR bstrVal;
        IUnknown *punkVal;
        IDispatch *pdispVal;
        SAFEARRAY *parray;
        BYTE *pbVal;
        SHORT *piVal;
        LONG *plVal;
        LONGLONG *pllVal;
        FLOAT *pfltVal;
        DOUBLE *pdblVal;
        VARIANT_BOOL *pboolVal;
        SCODE *pscode;
        DATE *pdate;
        BSTR *pbstrVal;
        IUnknown **ppunkVal;
        IDispatch **ppdispVal;
        SAFEARRAY **pparray;
        VARIANT *pvarVal;
        /* Untyped view of whichever pointer a VT_BYREF variant carries. */
        PVOID byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR *pcVal;
        USHORT *puiVal;
        ULONG *pulVal;
        ULONGLONG *pullVal;
        INT *pintVal;
        UINT *puintVal;
        struct {
            PVOID pvRecord;
            PVOID pRecInfo;
        } brecVal; /* keeps the union at its Windows size of 16 bytes */
    };
};

/* These accessors read the member without checking vt; V_I4 on a VT_BSTR variant yields pointer
   bits, so check V_VT first. */
#define V_VT(v) ((v)->vt)
#define V_BSTR(v) ((v)->bstrVal)
#define V_I4(v) ((v)->lVal)
#define V_ARRAY(v) ((v)->parray)
#define V_VARIANTREF(v) ((v)->pvarVal)

/* VariantChangeType flags */
#define VARIANT_NOVALUEPROP 0x01u
#define VARIANT_ALPHABOOL 0x02u

/* ---- dispatch ---- */
#define DISPID_UNKNOWN (-1)
/* The default member, called when a client uses the object itself as a value. */
#define DISPID_VALUE 0
/* In a property put the assigned value travels as a named argument with this id in
   rgdispidNamedArgs. */
#define DISPID_PROPERTYPUT (-3)

/* Flags may be combined; clients often pass DISPATCH_METHOD | DISPATCH_PROPERTYGET when they
   cannot tell a method from a property. */
#define DISPATCH_METHOD 0x1u
#define DISPATCH_PROPERTYGET 0x2u
#define DISPATCH_PROPERTYPUT 0x4u
#define DISPATCH_PROPERTYPUTREF 0x8u

#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
/* Invoke returns this when it has filled the EXCEPINFO; for DISP_E_TYPEMISMATCH and
   DISP_E_PARAMNOTFOUND *puArgErr names the offending rgvarg index. */
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#define DISP_E_UNKNOWNLCID ((HRESULT)0x8002000CL)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000DL)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)
#define DISP_E_PARAMNOTOPTIONAL ((HRESULT)0x8002000FL)
#define TYPE_E_REGISTRYACCESS ((HRESULT)0x8002801CL)
#define TYPE_E_LIBNOTREGISTERED ((HRESULT)0x8002801DL)
#define TYPE_E_INVDATAREAD ((HRESULT)0x80028018L)
#define TYPE_E_UNSUPFORMAT ((HRESULT)0x80028019L)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802BL)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4AL)

/* For a call f(a, b), cArgs is 2, rgvarg[0] is b and rgvarg[1] is a. */
typedef struct tagDISPPARAMS {
    VARIANTARG *rgvarg; /* arguments in reverse order: rgvarg[0] is the last one */
    /* Named arguments come first: rgdispidNamedArgs[i] names rgvarg[i] for i below cNamedArgs. */
    DISPID *rgdispidNamedArgs;
    UINT cArgs;
    /* Never larger than cArgs. */
    UINT cNamedArgs;
} DISPPARAMS;

/* The caller frees the three BSTRs after a DISP_E_EXCEPTION; the error is in wCode or in scode,
   one of them being zero. */
typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    /* When non-null, the caller calls it to fill in the remaining fields before reading them. */
    HRESULT(STDMETHODCALLTYPE *pfnDeferredFillIn)(struct tagEXCEPINFO *);
    SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

/* Late binding: GetIDsOfNames turns names into DISPIDs, then Invoke calls members by DISPID;
   GetTypeInfoCount answers 0 or 1. */
struct IDispatch : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *pctinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo **ppTInfo) = 0;
    /* rgszNames[0] is the member and the rest are its parameter names, one DISPID each in
       rgDispId; riid is IID_NULL. */
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *rgszNames, UINT cNames,
                                                    LCID lcid, DISPID *rgDispId) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid,
                                             WORD wFlags, DISPPARAMS *pDispParams,
                                             VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
                                             UINT *puArgErr) = 0;
};

/* ---- type information ---- */
typedef enum tagTYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX
} TYPEKIND;

typedef enum tagSYSKIND {
    SYS_WIN16 = 0,
    SYS_WIN32,
    SYS_MAC,
    SYS_WIN64
} SYSKIND;

typedef enum tagFUNCKIND {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL,
    FUNC_NONVIRTUAL,
    FUNC_STATIC,
    FUNC_DISPATCH
} FUNCKIND;

/* The values equal the DISPATCH_ flags (INVOKE_PROPERTYGET 2 and DISPATCH_PROPERTYGET 0x2), so one
   converts to the other by a cast. */
typedef enum tagINVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
} INVOKEKIND;

/* The numbers are not consecutive; CC_STDCALL is 4. */
typedef enum tagCALLCONV {
    CC_FASTCALL = 0,
    CC_CDECL = 1,
    CC_STDCALL = 4
} CALLCONV;

/* VAR_CONST reads VARDESC's lpvarValue, the others its oInst. */
typedef enum tagVARKIND {
    VAR_PERINSTANCE = 0,
    VAR_STATIC,
    VAR_CONST,
    VAR_DISPATCH
} VARKIND;

#define TYPEFLAG_FAPPOBJECT 0x0001u
#define TYPEFLAG_FCANCREATE 0x0002u
#define TYPEFLAG_FLICENSED 0x0004u
#define TYPEFLAG_FPREDECLID 0x0008u
#define TYPEFLAG_FHIDDEN 0x0010u
#define TYPEFLAG_FCONTROL 0x0020u
#define TYPEFLAG_FDUAL 0x0040u
#define TYPEFLAG_FNONEXTENSIBLE 0x0080u
#define TYPEFLAG_FOLEAUTOMATION 0x0100u
#define TYPEFLAG_FRESTRICTED 0x0200u
#define TYPEFLAG_FAGGREGATABLE 0x0400u
#define TYPEFLAG_FREPLACEABLE 0x0800u
#define TYPEFLAG_FDISPATCHABLE 0x1000u

/* Returned by ITypeInfo::GetImplTypeFlags for a coclass entry; FDEFAULT marks the interface
   clients get by default. */
#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2
#define IMPLTYPEFLAG_FRESTRICTED 0x4

#define PARAMFLAG_NONE 0x00u
#define PARAMFLAG_FIN 0x01u
#define PARAMFLAG_FOUT 0x02u
#define PARAMFLAG_FLCID 0x04u
/* The last [out] parameter with this flag becomes the value a client sees as the call's result. */
#define PARAMFLAG_FRETVAL 0x08u
#define PARAMFLAG_FOPT 0x10u

#define LIBFLAG_FRESTRICTED 0x1u
#define LIBFLAG_FCONTROL 0x2u
#define LIBFLAG_FHIDDEN 0x4u

/* Member id -1 stands for the type itself, as in GetDocumentation on the type. */
#define MEMBERID_NIL DISPID_UNKNOWN

/* Types nest: BSTR* is vt VT_PTR with lptdesc pointing to a TYPEDESC whose vt is VT_BSTR. */
typedef struct tagTYPEDESC {
    union {
        struct tagTYPEDESC *lptdesc; /* VT_PTR, VT_SAFEARRAY */
        PVOID lpadesc;               /* VT_CARRAY (not produced here) */
        HREFTYPE hreftype;           /* VT_USERDEFINED */
    };
    VARTYPE vt;
} TYPEDESC;

typedef struct tagIDLDESC {
    ULONG_PTR dwReserved;
    USHORT wIDLFlags;
} IDLDESC;

typedef struct tagPARAMDESC {
    PVOID pparamdescex;
    USHORT wParamFlags;
} PARAMDESC;

/* For a parameter paramdesc is read, for a return type idldesc; the two share storage. */
typedef struct tagELEMDESC {
    TYPEDESC tdesc;
    union {
        IDLDESC idldesc;
        PARAMDESC paramdesc;
    };
} ELEMDESC;

/* Handed out by ITypeInfo::GetTypeAttr and given back through ReleaseTypeAttr on the same object. */
typedef struct tagTYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    /* GetFuncDesc accepts indices 0 to cFuncs - 1; GetVarDesc and cVars likewise. */
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    /* Bytes of the function table: IUnknown's three entries plus IDispatch's four are 7 × 8 = 56
       on x86-64. */
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    /* Meaningful only for TKIND_ALIAS. */
    TYPEDESC tdescAlias;
    IDLDESC idldescType;
} TYPEATTR;

/* Handed out by GetFuncDesc and given back through ReleaseFuncDesc. */
typedef struct tagFUNCDESC {
    MEMBERID memid;
    SCODE *lprgscode;
    /* cParams entries, in declaration order. */
    ELEMDESC *lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    /* With 8-byte entries, a dual interface's first own method sits at 56, after IDispatch's
       seven. */
    SHORT oVft; /* byte offset of the function in the function table */
    SHORT cScodes;
    /* The return type; the parameters' types are in lprgelemdescParam. */
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
} FUNCDESC;

typedef struct tagVARDESC {
    MEMBERID memid;
    LPOLESTR lpstrSchema;
    union {
        /* For per-instance members, the byte offset within the instance. */
        ULONG oInst;
        VARIANT *lpvarValue; /* VAR_CONST: the constant's value */
    };
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
} VARDESC;

/* Handed out by GetLibAttr and given back through ReleaseTLibAttr. */
typedef struct tagTLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
} TLIBATTR;

struct ITypeComp; /* not offered: GetTypeComp answers E_NOTIMPL */

/* Structures from GetTypeAttr, GetFuncDesc and GetVarDesc stay owned by this object until passed
   to the matching Release method. */
struct ITypeInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR **ppTypeAttr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **ppTComp) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC **ppFuncDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC **ppVarDesc) = 0;
    /* rgBstrNames[0] is the member's name, then its parameter names, at most cMaxNames; the caller
       frees each BSTR. */
    virtual HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR *rgBstrNames, UINT cMaxNames,
                                               UINT *pcNames) = 0;
    /* index runs below TYPEATTR's cImplTypes; the handle goes to GetRefTypeInfo. */
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE *pRefType) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT *pImplTypeFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR *rgszNames, UINT cNames,
                                                    MEMBERID *pMemId) = 0;
    /* pvInstance is the object's interface pointer; the call goes through its function table by
       the member's oVft. */
    virtual HRESULT STDMETHODCALLTYPE Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags,
                                             DISPPARAMS *pDispParams, VARIANT *pVarResult,
                                             EXCEPINFO *pExcepInfo, UINT *puArgErr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR *pBstrName,
                                                       BSTR *pBstrDocString, DWORD *pdwHelpContext,
                                                       BSTR *pBstrHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID memid, INVOKEKIND invKind,
                                                  BSTR *pBstrDllName, BSTR *pBstrName,
                                                  WORD *pwOrdinal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo **ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID memid, INVOKEKIND invKind,
                                                      PVOID *ppv) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *pUnkOuter, REFIID riid,
                                                     PVOID *ppvObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMops(MEMBERID memid, BSTR *pBstrMops) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib **ppTLib, UINT *pIndex) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR *pTypeAttr) = 0;
    virtual void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC *pFuncDesc) = 0;
    virtual void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC *pVarDesc) = 0;
};

struct ITypeLib : IUnknown {
    /* Returns the count itself, not an HRESULT. */
    virtual UINT STDMETHODCALLTYPE GetTypeInfoCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo **ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND *pTKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **ppTinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR **ppTLibAttr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **ppTComp) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR *pBstrName,
                                                       BSTR *pBstrDocString, DWORD *pdwHelpContext,
                                                       BSTR *pBstrHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL *pfName) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindName(LPOLESTR szNameBuf, ULONG lHashVal,
                                               ITypeInfo **ppTInfo, MEMBERID *rgMemId,
                                               USHORT *pcFound) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR *pTLibAttr) = 0;
};

/* ---- error information ---- */
struct IErrorInfo : IUnknown {
    /* Each Get method hands out a BSTR the caller frees. */
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID *pGUID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR *pBstrSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR *pBstrDescription) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR *pBstrHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD *pdwHelpContext) = 0;
};

/* Filled, then queried for IErrorInfo and given to SetErrorInfo. */
struct ICreateErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD dwHelpContext) = 0;
};

/* S_OK tells a client that after a failure through riid, GetErrorInfo carries the details. */
struct ISupportErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

extern "C" {
WINAPI_EXPORT extern const IID IID_IDispatch;
WINAPI_EXPORT extern const IID IID_ITypeInfo;
WINAPI_EXPORT extern const IID IID_ITypeLib;
WINAPI_EXPORT extern const IID IID_IErrorInfo;
WINAPI_EXPORT extern const IID IID_ICreateErrorInfo;
WINAPI_EXPORT extern const IID IID_ISupportErrorInfo;
}

#endif
