// The in-process server exports of ComLayer.ocx: the one class factory of NotesUtilities, made
// when the module is loaded, unloading, and self-registration from the module's type library.

#include "com/auto_object.h"
#include "com/server_module.h"
#include "comlayer/ComLayer_TLB.h"
#include "notes_utilities.h"
#include "type_library.h"

namespace {

com::ModuleUsage usage;

HRESULT CreateNotesUtilities(REFIID riid, void **ppv)
{
    ITypeLib *library = comlayer::ComLayerTypeLib();
    if (!library) return comlayer::ComLayerTypeLibResult();
    ITypeInfo *info = nullptr;
    HRESULT hr = library->GetTypeInfoOfGuid(IID_INotesUtilities, &info);
    if (FAILED(hr)) return hr;
    hr = com::createObject<comlayer::TNotesUtilities>(riid, ppv, info, usage);
    info->Release();
    return hr;
}

com::ClassFactory factory{CLSID_NotesUtilities, CreateNotesUtilities, usage};

// The class entries, from the identities the interface header declares.
com::ClassRegistration registration()
{
    return {
        CLSID_NotesUtilities, kNotesUtilitiesProgId, u"NotesUtilities Object", u"Apartment", u"1.0",
        LIBID_ComLayer};
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID *ppv)
{
    return factory.handOut(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow(void) { return usage.canUnloadNow(); }

// This platform has no short (8.3) paths: a path with a space is registered as it is.
STDAPI DllRegisterServer(void)
{
    if (!comlayer::ComLayerTypeLib()) return E_FAIL;
    return com::registerServer(registration(), reinterpret_cast<const void *>(&DllRegisterServer));
}

// Keys that are already gone are no failure: unregistering twice succeeds.
STDAPI DllUnregisterServer(void)
{
    if (!comlayer::ComLayerTypeLib()) return E_FAIL;
    const com::ClassRegistration entry = registration();
    // Its result is of no account: the library may be registered no more.
    UnRegisterTypeLib(LIBID_ComLayer, ComLayerMajorVersion, ComLayerMinorVersion, 1033, SYS_WIN32);
    return com::unregisterClass(entry);
}
