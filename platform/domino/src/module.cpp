// The four exports of the in-process server: the class factory of the session, unloading,
// and the registration of the class and the type library.
#include "com/auto_object.h"
#include "notesapi/domino.h"
#include "session.h"
#include "type_library.h"

namespace {

com::ClassRegistration registration()
{
    return {CLSID_NotesSession, kNotesSessionProgId, u"Notes Session", u"Apartment", u"1.0",
            LIBID_DominoObjects};
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID *ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_NotesSession) return CLASS_E_CLASSNOTAVAILABLE;
    return com::ClassFactory::hand(domino::createSession, domino::moduleUsage(), riid, ppv);
}

STDAPI DllCanUnloadNow(void) { return domino::moduleUsage().canUnloadNow(); }

STDAPI DllRegisterServer(void)
{
    const std::u16string path = com::modulePath(reinterpret_cast<const void *>(&DllRegisterServer));
    ITypeLib *library = nullptr;
    if (FAILED(LoadTypeLib(path.c_str(), &library))) return E_FAIL;
    const std::u16string folder = path.substr(0, path.rfind(u'/'));
    const HRESULT hr = RegisterTypeLib(library, path.c_str(), folder.c_str());
    library->Release();
    if (FAILED(hr)) return E_FAIL;
    return com::registerClass(registration(), path);
}

STDAPI DllUnregisterServer(void)
{
    UnRegisterTypeLib(LIBID_DominoObjects, 1, 0, 1033, SYS_WIN32);
    return com::unregisterClass(registration());
}
