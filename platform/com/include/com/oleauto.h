/* OLE Automation functions: BSTR, VARIANT, SAFEARRAY, dispatch through type information,
 * type libraries and error information. Standard names and signatures with C linkage. */
#ifndef OUTFITTER_COM_OLEAUTO_H
#define OUTFITTER_COM_OLEAUTO_H

#include "com/oaidl.h"

/* ---- BSTR: a length prefix before the characters; a null BSTR is the empty text ---- */
STDAPI_(BSTR) SysAllocString(const OLECHAR *psz);
STDAPI_(BSTR) SysAllocStringLen(const OLECHAR *strIn, UINT ui);
STDAPI_(BSTR) SysAllocStringByteLen(LPCSTR psz, UINT len);
STDAPI_(INT) SysReAllocString(BSTR *pbstr, const OLECHAR *psz);
STDAPI_(void) SysFreeString(BSTR bstrString);
STDAPI_(UINT) SysStringLen(BSTR pbstr);
STDAPI_(UINT) SysStringByteLen(BSTR bstr);

/* ---- VARIANT ---- */
STDAPI_(void) VariantInit(VARIANTARG *pvarg);
STDAPI VariantClear(VARIANTARG *pvarg);
STDAPI VariantCopy(VARIANTARG *pvargDest, const VARIANTARG *pvargSrc);
STDAPI VariantCopyInd(VARIANT *pvarDest, const VARIANTARG *pvargSrc);
/* Converts between the integer types, VT_BOOL, VT_BSTR and VT_EMPTY; anything else is
 * DISP_E_TYPEMISMATCH (or DISP_E_BADVARTYPE for a type this build does not know). */
STDAPI VariantChangeType(VARIANTARG *pvargDest, const VARIANTARG *pvarSrc, USHORT wFlags,
                         VARTYPE vt);

/* ---- SAFEARRAY ---- */
STDAPI_(SAFEARRAY *) SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND *rgsabound);
STDAPI_(SAFEARRAY *) SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
STDAPI SafeArrayDestroy(SAFEARRAY *psa);
STDAPI_(UINT) SafeArrayGetDim(SAFEARRAY *psa);
STDAPI_(UINT) SafeArrayGetElemsize(SAFEARRAY *psa);
STDAPI SafeArrayGetVartype(SAFEARRAY *psa, VARTYPE *pvt);
STDAPI SafeArrayGetLBound(SAFEARRAY *psa, UINT nDim, LONG *plLbound);
STDAPI SafeArrayGetUBound(SAFEARRAY *psa, UINT nDim, LONG *plUbound);
STDAPI SafeArrayGetElement(SAFEARRAY *psa, LONG *rgIndices, void *pv);
STDAPI SafeArrayPutElement(SAFEARRAY *psa, LONG *rgIndices, void *pv);
STDAPI SafeArrayPtrOfIndex(SAFEARRAY *psa, LONG *rgIndices, void **ppvData);
/* Changes the bounds of the last dimension given at creation, keeping the elements. */
STDAPI SafeArrayRedim(SAFEARRAY *psa, SAFEARRAYBOUND *psaboundNew);
STDAPI SafeArrayAccessData(SAFEARRAY *psa, void **ppvData);
STDAPI SafeArrayUnaccessData(SAFEARRAY *psa);
STDAPI SafeArrayLock(SAFEARRAY *psa);
STDAPI SafeArrayUnlock(SAFEARRAY *psa);
STDAPI SafeArrayCopy(SAFEARRAY *psa, SAFEARRAY **ppsaOut);

/* ---- dispatch through type information ---- */
STDAPI DispGetIDsOfNames(ITypeInfo *ptinfo, OLECHAR **rgszNames, UINT cNames, DISPID *rgdispid);
STDAPI DispInvoke(void *_this, ITypeInfo *ptinfo, DISPID dispidMember, WORD wFlags,
                  DISPPARAMS *pparams, VARIANT *pvarResult, EXCEPINFO *pexcepinfo, UINT *puArgErr);

/* ---- type libraries ---- */
typedef enum tagREGKIND {
    REGKIND_DEFAULT = 0,
    REGKIND_REGISTER,
    REGKIND_NONE
} REGKIND;

/* Reads the type library a server module carries (see com/typelib_resource.h), or a type
 * library text file. */
STDAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib **pptlib);
STDAPI LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib **pptlib);
STDAPI LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib **pptlib);
STDAPI RegisterTypeLib(ITypeLib *ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
STDAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);
/* This build's own addition: a type library from its text form (what a module carries). */
STDAPI LoadTypeLibFromText(LPCSTR text, ITypeLib **pptlib);

/* ---- error information ---- */
STDAPI SetErrorInfo(ULONG dwReserved, IErrorInfo *perrinfo);
STDAPI GetErrorInfo(ULONG dwReserved, IErrorInfo **pperrinfo);
STDAPI CreateErrorInfo(ICreateErrorInfo **pperrinfo);

#endif
