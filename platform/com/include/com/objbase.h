/* COM base: result codes, identifiers, IUnknown and IClassFactory, activation of in-process
 * servers and the task allocator. Declarations written for this project from what the suite
 * uses; functions have C linkage and their standard names, interfaces keep the standard
 * function-table order. */
#ifndef OUTFITTER_COM_OBJBASE_H
#define OUTFITTER_COM_OBJBASE_H

#include "win/winapi.h"

#define STDMETHODCALLTYPE
/* STDMETHODCALLTYPE is empty, so interface methods use the compiler's default; STDAPI gives C
   linkage, export and WINAPI in one macro. */
#define STDAPI extern "C" WINAPI_EXPORT HRESULT WINAPI
#define STDAPI_(type) extern "C" WINAPI_EXPORT type WINAPI

/* ---- result codes ---- */
typedef LONG SCODE;

/* Only the sign bit counts: S_FALSE (1) succeeds, E_FAIL (0x80004005) fails. */
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
/* E_OUTOFMEMORY 0x8007000E has code 0x000E and facility 7, FACILITY_WIN32. */
#define HRESULT_CODE(hr) ((hr)&0xFFFF)
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1FFF)
#define FACILITY_WIN32 7
/* MAKE_HRESULT(1, 7, 5) = 0x80070005, E_ACCESSDENIED. */
#define MAKE_HRESULT(sev, fac, code)                                                               \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) |                       \
               ((unsigned long)(code))))
/* Zero or negative values pass through (0 stays S_OK); positive x becomes 0x8007xxxx, so 5 gives
   0x80070005. x is evaluated more than once, so pass no side effects. */
#define HRESULT_FROM_WIN32(x)                                                                      \
    ((HRESULT)(x) <= 0 ? (HRESULT)(x)                                                              \
                       : (HRESULT)(((x)&0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000))

#define S_OK ((HRESULT)0L)
/* A success code meaning "no" or "nothing done"; test it against S_OK, not with SUCCEEDED. */
#define S_FALSE ((HRESULT)1L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_READREGDB ((HRESULT)0x80040150L)
#define REGDB_E_WRITEREGDB ((HRESULT)0x80040151L)
#define REGDB_E_KEYMISSING ((HRESULT)0x80040152L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8L)
#define CO_E_ERRORINDLL ((HRESULT)0x800401F9L)
#define SELFREG_E_TYPELIB ((HRESULT)0x80040200L)
#define SELFREG_E_CLASS ((HRESULT)0x80040201L)

/* ---- identifiers ---- */
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID &REFGUID;
typedef const IID &REFIID;
typedef const CLSID &REFCLSID;
typedef IID *LPIID;
typedef CLSID *LPCLSID;

extern "C" {
WINAPI_EXPORT extern const IID IID_NULL;
WINAPI_EXPORT extern const IID IID_IUnknown;
WINAPI_EXPORT extern const IID IID_IClassFactory;
WINAPI_EXPORT extern const GUID GUID_NULL;
#define CLSID_NULL GUID_NULL
}

/* Compares field by field, so bytes between fields play no part. */
inline bool operator==(REFGUID a, REFGUID b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           a.Data4[0] == b.Data4[0] && a.Data4[1] == b.Data4[1] && a.Data4[2] == b.Data4[2] &&
           a.Data4[3] == b.Data4[3] && a.Data4[4] == b.Data4[4] && a.Data4[5] == b.Data4[5] &&
           a.Data4[6] == b.Data4[6] && a.Data4[7] == b.Data4[7];
}
inline bool operator!=(REFGUID a, REFGUID b) { return !(a == b); }

/* ---- the two base interfaces ---- */
struct IUnknown {
    /* On success *ppvObject holds a pointer already AddRef'd for the caller; on E_NOINTERFACE it
       is set to null. */
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) = 0;
    /* AddRef and Release return the new count, to be used only for diagnostics. */
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown *LPUNKNOWN;

struct IClassFactory : IUnknown {
    /* A non-null pUnkOuter requests aggregation; a class without it answers CLASS_E_NOAGGREGATION. */
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *pUnkOuter, REFIID riid,
                                                     void **ppvObject) = 0;
    /* LockServer(TRUE) keeps the module loaded with no objects alive, and each lock is released by
       LockServer(FALSE). */
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;
};

/* ---- initialisation and activation ---- */
#define COINIT_MULTITHREADED 0x0u
/* A second initialisation of a thread with the other model fails with RPC_E_CHANGED_MODE. */
#define COINIT_APARTMENTTHREADED 0x2u

#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL                                                                                 \
    (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

/* Each successful call, S_FALSE included, is matched by one CoUninitialize on the same thread. */
STDAPI CoInitialize(LPVOID pvReserved);
STDAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
STDAPI_(void) CoUninitialize(void);
/* Gets the class object as CoGetClassObject does, then calls its IClassFactory::CreateInstance. */
STDAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                        LPVOID *ppv);
STDAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                        LPVOID *ppv);
/* Unloads in-process servers whose DllCanUnloadNow answers S_OK. */
STDAPI_(void) CoFreeUnusedLibraries(void);

/* The exports an in-process server offers, as COM binds them by name. */
typedef HRESULT(WINAPI *LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID *);
/* S_OK lets COM unload the module, S_FALSE keeps it. */
typedef HRESULT(WINAPI *LPFNCANUNLOADNOW)(void);
typedef HRESULT(WINAPI *LPFNREGISTERSERVER)(void);

/* ---- identifier texts ---- */
#define CHARS_IN_GUID 39

/* The braced text form is 38 characters, plus the terminator gives CHARS_IN_GUID. */
STDAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
STDAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
STDAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
/* The text comes from CoTaskMemAlloc; the caller frees it with CoTaskMemFree. */
STDAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR *lplpsz);
/* Returns the characters written including the terminator, or 0 when cchMax is below
   CHARS_IN_GUID. */
STDAPI_(int) StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
STDAPI_(BOOL) IsEqualGUID(REFGUID rguid1, REFGUID rguid2);
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

/* ---- task memory (what StringFromCLSID hands out) ---- */
STDAPI_(LPVOID) CoTaskMemAlloc(SIZE_T cb);
/* Accepts null. */
STDAPI_(void) CoTaskMemFree(LPVOID pv);

#endif
