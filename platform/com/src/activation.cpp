// Activation of in-process servers: CoInitialize per thread, the class's module found under
// HKCR\CLSID\{...}\InprocServer32, loaded once with LoadLibraryW, bound through
// DllGetClassObject, and unloaded again when DllCanUnloadNow allows it.
#include <map>
#include <mutex>
#include <string>

#include "com/objbase.h"
#include "com/winreg.h"
#include "registry_values.h"
#include "wide_text.h"

using namespace com::detail;

namespace {

struct Apartment {
    ULONG initCount = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};
thread_local Apartment apartment;

std::mutex modulesMutex;
std::map<std::u16string, HMODULE> loadedModules;  // by the path the registry names
ULONG initialisedThreads = 0;

// FARPROC stands for any export; going through void(*)() says the real type is known.
template <class Function>
Function exportAs(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

HRESULT lastErrorResult()
{
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : CO_E_DLLNOTFOUND;
}

// The module serving a path, loaded on first use and kept until it may unload.
HRESULT moduleFor(const std::u16string &path, HMODULE &module)
{
    std::lock_guard<std::mutex> lock(modulesMutex);
    if (auto it = loadedModules.find(path); it != loadedModules.end()) {
        module = it->second;
        return S_OK;
    }
    SetLastError(0);
    module = LoadLibraryW(path.c_str());
    if (!module) return lastErrorResult();
    loadedModules.emplace(path, module);
    return S_OK;
}

// Frees the modules whose DllCanUnloadNow says S_OK; modules without it stay loaded.
void freeUnusedModules()
{
    std::lock_guard<std::mutex> lock(modulesMutex);
    for (auto it = loadedModules.begin(); it != loadedModules.end();) {
        auto canUnload = exportAs<LPFNCANUNLOADNOW>(GetProcAddress(it->second, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) {
            FreeLibrary(it->second);
            it = loadedModules.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    if (pvReserved) return E_INVALIDARG;
    const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    if (apartment.initCount && apartment.model != model) return RPC_E_CHANGED_MODE;
    apartment.model = model;
    if (apartment.initCount++) return S_FALSE;
    std::lock_guard<std::mutex> lock(modulesMutex);
    ++initialisedThreads;
    return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void WINAPI CoUninitialize(void)
{
    if (!apartment.initCount || --apartment.initCount) return;
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(modulesMutex);
        last = --initialisedThreads == 0;
    }
    // When the last apartment closes, servers that are no longer used go; a server whose
    // objects are still alive stays loaded rather than pulling code from under them.
    if (last) freeUnusedModules();
}

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid,
                                LPVOID *ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!apartment.initCount) return CO_E_NOTINITIALIZED;
    if (!(dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) {
        return REGDB_E_CLASSNOTREG;  // only in-process servers exist here
    }
    const std::u16string classKey = u"CLSID\\" + guidText(rclsid);
    const std::u16string serverKey = classKey + u"\\InprocServer32";
    std::u16string path;
    const LONG rc = readStringValue(HKEY_CLASSES_ROOT, serverKey.c_str(), nullptr, path);
    if (rc == ERROR_FILE_NOT_FOUND || (rc == ERROR_SUCCESS && path.empty()))
        return REGDB_E_CLASSNOTREG;
    if (rc != ERROR_SUCCESS) return REGDB_E_READREGDB;

    HMODULE module = nullptr;
    if (HRESULT hr = moduleFor(path, module); FAILED(hr)) return hr;
    auto getClassObject = exportAs<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    if (!getClassObject) return CO_E_ERRORINDLL;
    return getClassObject(rclsid, riid, ppv);
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext,
                                REFIID riid, LPVOID *ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory *factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void **>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    return hr;
}

void WINAPI CoFreeUnusedLibraries(void) { freeUnusedModules(); }

}  // extern "C"
