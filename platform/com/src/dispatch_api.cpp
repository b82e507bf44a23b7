// The dispatch helpers a server's IDispatch forwards to: names and calls answered from the
// interface's type information.
#include "com/oleauto.h"

extern "C" {

HRESULT WINAPI DispGetIDsOfNames(ITypeInfo *ptinfo, OLECHAR **rgszNames, UINT cNames,
                                 DISPID *rgdispid)
{
    if (!ptinfo) return E_INVALIDARG;
    return ptinfo->GetIDsOfNames(rgszNames, cNames, rgdispid);
}

HRESULT WINAPI DispInvoke(void *_this, ITypeInfo *ptinfo, DISPID dispidMember, WORD wFlags,
                          DISPPARAMS *pparams, VARIANT *pvarResult, EXCEPINFO *pexcepinfo,
                          UINT *puArgErr)
{
    if (!ptinfo) return E_INVALIDARG;
    return ptinfo->Invoke(_this, dispidMember, wFlags, pparams, pvarResult, pexcepinfo, puArgErr);
}

}  // extern "C"
