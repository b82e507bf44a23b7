#include "com/server_module.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

#include "com/oleauto.h"
#include "com/text.h"
#include "registry_values.h"
#include "wide_text.h"

namespace com {

using detail::deleteTree;
using detail::guidText;
using detail::writeStringValue;

std::u16string modulePath(const void *address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    const char *path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    return com::utf8ToUtf16(path);
}

HRESULT registerClass(const ClassRegistration &entry, const std::u16string &serverPath)
{
    const std::u16string classKey = u"CLSID\\" + guidText(entry.clsid);
    const struct {
        std::u16string key;
        const WCHAR *name;
        std::u16string data;
    } values[] = {
        {classKey, nullptr, entry.description},
        {classKey + u"\\InprocServer32", nullptr, serverPath},
        {classKey + u"\\InprocServer32", u"ThreadingModel", entry.threadingModel},
        {classKey + u"\\ProgID", nullptr, entry.progId},
        {entry.progId, nullptr, entry.description},
        {entry.progId + u"\\Clsid", nullptr, guidText(entry.clsid)},
        {classKey + u"\\Version", nullptr, entry.version},
        {classKey + u"\\TypeLib", nullptr, guidText(entry.libid)},
    };
    if (entry.progId.empty() || serverPath.empty()) return E_FAIL;
    for (const auto &value : values) {
        if (writeStringValue(HKEY_CLASSES_ROOT, value.key, value.name, value.data) != ERROR_SUCCESS)
            return E_FAIL;
    }
    return S_OK;
}

HRESULT registerServer(const ClassRegistration &entry, const void *moduleAddress)
{
    const std::u16string path = modulePath(moduleAddress);
    ITypeLib *library = nullptr;
    if (path.empty() || FAILED(LoadTypeLib(path.c_str(), &library))) return E_FAIL;
    const std::u16string folder = path.substr(0, path.rfind(u'/'));
    const HRESULT hr = RegisterTypeLib(library, path.c_str(), folder.c_str());
    library->Release();
    if (FAILED(hr)) return E_FAIL;
    return registerClass(entry, path);
}

HRESULT unregisterClass(const ClassRegistration &entry)
{
    const std::u16string classKey = u"CLSID\\" + guidText(entry.clsid);
    const std::u16string keys[] = {
        classKey + u"\\TypeLib",
        classKey + u"\\Version",
        classKey + u"\\ProgID",
        entry.progId + u"\\Clsid",
        entry.progId,
        classKey + u"\\InprocServer32",
        classKey,
    };
    if (entry.progId.empty()) return E_FAIL;
    for (const auto &key : keys) {
        if (deleteTree(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS) return E_FAIL;
    }
    return S_OK;
}

HRESULT raiseError(HRESULT hr, const std::u16string &source, const std::u16string &description,
                   REFIID iid)
{
    ICreateErrorInfo *create = nullptr;
    if (FAILED(CreateErrorInfo(&create))) return hr;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source.c_str()));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo *info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void **>(&info)))) {
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
    return hr;
}

}  // namespace com
