// The in-process server exports of ComLayer.ocx: the one class factory of NotesUtilities, made
// when the module is loaded, unloading, and self-registration from the module's type library.
#include <cstdio>
#include <string>

#include "com/auto_object.h"
#include "com/server_module.h"
#include "com/text.h"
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

std::u16string TakeBstr(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

// The class entries as the type library gives them: ProgID = the library's name, a full stop
// and the coclass's name; description = the coclass's help string; version = the library's.
bool ReadRegistration(ITypeLib *library, com::ClassRegistration &entry)
{
    BSTR libraryName = nullptr;
    if (FAILED(library->GetDocumentation(-1, &libraryName, nullptr, nullptr, nullptr)))
        return false;
    const std::u16string progIdStart = TakeBstr(libraryName) + u".";
    ITypeInfo *coclass = nullptr;
    if (FAILED(library->GetTypeInfoOfGuid(CLSID_NotesUtilities, &coclass))) return false;
    BSTR className = nullptr, help = nullptr;
    const HRESULT hr = coclass->GetDocumentation(MEMBERID_NIL, &className, &help, nullptr, nullptr);
    coclass->Release();
    if (FAILED(hr)) return false;
    TLIBATTR *attributes = nullptr;
    if (FAILED(library->GetLibAttr(&attributes))) {
        SysFreeString(className);
        SysFreeString(help);
        return false;
    }
    char version[16];
    std::snprintf(version, sizeof version, "%d.%d", attributes->wMajorVerNum,
                  attributes->wMinorVerNum);
    entry.clsid = CLSID_NotesUtilities;
    entry.libid = attributes->guid;
    library->ReleaseTLibAttr(attributes);
    entry.progId = progIdStart + TakeBstr(className);
    entry.description = TakeBstr(help);
    entry.threadingModel = u"Apartment";
    entry.version = com::utf8ToUtf16(version);
    return true;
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
    ITypeLib *library = comlayer::ComLayerTypeLib();
    com::ClassRegistration entry;
    if (!library || !ReadRegistration(library, entry)) return E_FAIL;
    const std::u16string path = com::modulePath(reinterpret_cast<const void *>(&DllRegisterServer));
    if (path.empty()) return E_FAIL;
    const std::u16string folder = path.substr(0, path.rfind(u'/'));
    if (FAILED(RegisterTypeLib(library, path.c_str(), folder.c_str()))) return E_FAIL;
    return com::registerClass(entry, path);
}

// Keys that are already gone are no failure: unregistering twice succeeds.
STDAPI DllUnregisterServer(void)
{
    ITypeLib *library = comlayer::ComLayerTypeLib();
    com::ClassRegistration entry;
    if (!library || !ReadRegistration(library, entry)) return E_FAIL;
    // Its result is of no account: the library may be registered no more.
    UnRegisterTypeLib(entry.libid, ComLayerMajorVersion, ComLayerMinorVersion, 1033, SYS_WIN32);
    return com::unregisterClass(entry);
}
