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
    // The one factory of the session class, kept while the module is loaded.
    static com::ClassFactory factory{CLSID_NotesSession, domino::createSession,
                                     domino::moduleUsage()};
    return factory.handOut(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow(void) { return domino::moduleUsage().canUnloadNow(); }

STDAPI DllRegisterServer(void)
{
    return com::registerServer(registration(), reinterpret_cast<const void *>(&DllRegisterServer));
}

STDAPI DllUnregisterServer(void)
{
    UnRegisterTypeLib(LIBID_DominoObjects, 1, 0, 1033, SYS_WIN32);
    return com::unregisterClass(registration());
}
