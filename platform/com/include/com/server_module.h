// What an in-process server module needs around its objects: counting what keeps it loaded
// (DllCanUnloadNow), its own file path, the class registration entries, and setting error
// information.
#pragma once

#include <atomic>
#include <string>

#include "com/oaidl.h"

namespace com {

// Takes one from `count` unless it is zero, so that an unmatched release or unlock neither
// pins a module nor unloads it early. The count before, or 0 when nothing was taken.
template <class Count>
Count takeOneIfAny(std::atomic<Count> &count)
{
    Count current = count.load();
    do {
        if (current == 0) return 0;
    } while (!count.compare_exchange_weak(current, current - 1));
    return current;
}

// Living objects, class-factory references held by clients and LockServer locks of one module.
class ModuleUsage {
public:
    void objectCreated() { ++objects_; }
    void objectDestroyed() { --objects_; }
    void lock() { ++locks_; }
    void unlock() { takeOneIfAny(locks_); }
    // S_OK when nothing keeps the module, S_FALSE otherwise: DllCanUnloadNow's answer.
    HRESULT canUnloadNow() const { return objects_ == 0 && locks_ == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> objects_{0};
    std::atomic<long> locks_{0};
};

// The absolute path of the module file that contains `address` (a function or variable of
// that module); empty when it cannot be found.
WINAPI_EXPORT std::u16string modulePath(const void *address);

// The entries of one creatable class under HKEY_CLASSES_ROOT.
struct ClassRegistration {
    CLSID clsid;
    std::u16string progId;       // "Library.Class"
    std::u16string description;  // the coclass's help string
    std::u16string threadingModel = u"Apartment";
    std::u16string version;  // the type library's version, "1.0"
    GUID libid;
};

// Writes CLSID\{clsid} (description, InprocServer32 with the path and ThreadingModel,
// ProgID, Version, TypeLib) and the ProgID key with its Clsid. S_OK or E_FAIL.
WINAPI_EXPORT HRESULT registerClass(const ClassRegistration &entry,
                                    const std::u16string &serverPath);
// The body of a DllRegisterServer: registers the type library the module file carries (see
// com/typelib_resource.h), then the class (registerClass). `moduleAddress` is any function or
// variable of the module. S_OK or E_FAIL.
WINAPI_EXPORT HRESULT registerServer(const ClassRegistration &entry, const void *moduleAddress);
// Deletes the keys registerClass wrote, innermost first; missing keys are no failure.
WINAPI_EXPORT HRESULT unregisterClass(const ClassRegistration &entry);

// Sets the thread's error information (description, source, interface) and returns `hr`,
// for a method to write `return raiseError(E_UNEXPECTED, ...)`.
WINAPI_EXPORT HRESULT raiseError(HRESULT hr, const std::u16string &source,
                                 const std::u16string &description, REFIID iid);

}  // namespace com
