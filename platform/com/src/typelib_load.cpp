// Loading type libraries (from a module's section, a text file or text in memory) and their
// registration under HKEY_CLASSES_ROOT\TypeLib and \Interface.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "com/oleauto.h"
#include "com/server_module.h"
#include "com/text.h"
#include "com/typelib_model.h"
#include "com/typelib_resource.h"
#include "elf_section.h"
#include "registry_values.h"
#include "typelib_objects.h"
#include "wide_text.h"

using namespace com::detail;

namespace {

// Automation interfaces are marshalled by the standard automation proxy.
constexpr char16_t kAutomationProxy[] = u"{00020424-0000-0000-C000-000000000046}";

HRESULT reportError(HRESULT hr, const std::string &description)
{
    return com::raiseError(hr, u"TypeLib", com::utf8ToUtf16(description), IID_NULL);
}

HRESULT fromText(std::string_view text, const std::string &origin, ITypeLib **result)
{
    const size_t end = text.find('\0');  // the section may be padded after the text
    if (end != std::string_view::npos) text = text.substr(0, end);
    try {
        auto library = std::make_shared<com::typelib::Library>(com::typelib::fromText(text));
        return createTypeLibObject(std::move(library), result);
    } catch (const com::typelib::FormatError &e) {
        return reportError(TYPE_E_INVDATAREAD, origin + ": " + e.what());
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

std::u16string hexText(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return com::utf8ToUtf16(text);
}

std::u16string versionKey(const GUID &libid, WORD major, WORD minor)
{
    return u"TypeLib\\" + guidText(libid) + u"\\" + hexText(major) + u"." + hexText(minor);
}

std::u16string platformName(SYSKIND syskind) { return syskind == SYS_WIN64 ? u"win64" : u"win32"; }

HRESULT registered(LONG rc) { return rc == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS; }

// The interfaces of a library that get HKCR\Interface entries: automation and dual ones.
template <class Visit>
HRESULT forEachAutomationInterface(ITypeLib *library, Visit &&visit)
{
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ITypeInfo *info = nullptr;
        if (FAILED(library->GetTypeInfo(i, &info))) continue;
        TYPEATTR *attr = nullptr;
        HRESULT hr = info->GetTypeAttr(&attr);
        if (SUCCEEDED(hr)) {
            if (attr->typekind == TKIND_INTERFACE &&
                (attr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION))) {
                BSTR name = nullptr;
                info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
                hr = visit(attr->guid, std::u16string(wideView(name)));
                SysFreeString(name);
            }
            info->ReleaseTypeAttr(attr);
        }
        info->Release();
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace

namespace com::typelib {

HRESULT createTypeLib(const Library &library, ITypeLib **result)
{
    if (!result) return E_INVALIDARG;
    *result = nullptr;
    try {
        validate(library);
        return createTypeLibObject(std::make_shared<const Library>(library), result);
    } catch (const FormatError &e) {
        return reportError(TYPE_E_INVDATAREAD, e.what());
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace com::typelib

extern "C" {

HRESULT WINAPI LoadTypeLibFromText(LPCSTR text, ITypeLib **pptlib)
{
    if (!text || !pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    return fromText(text, "type library text", pptlib);
}

HRESULT WINAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib **pptlib)
{
    return LoadTypeLibEx(szFile, REGKIND_NONE, pptlib);
}

HRESULT WINAPI LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib **pptlib)
{
    if (!szFile || !pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    const std::string path = com::utf16ToUtf8(wideView(szFile));
    std::string text;
    HRESULT hr;
    switch (readElfSection(path, OUTFITTER_TYPELIB_SECTION, text)) {
    case SectionRead::Found: hr = fromText(text, path, pptlib); break;
    case SectionRead::NotElf: {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        hr = file ? fromText(content.str(), path, pptlib)
                  : reportError(TYPE_E_CANTLOADLIBRARY, path + ": cannot be read");
        break;
    }
    case SectionRead::NoSection:
        hr = reportError(TYPE_E_CANTLOADLIBRARY, path + ": the module carries no type library");
        break;
    default: hr = reportError(TYPE_E_CANTLOADLIBRARY, path + ": cannot be read"); break;
    }
    if (SUCCEEDED(hr) && regkind == REGKIND_REGISTER) {
        hr = RegisterTypeLib(*pptlib, szFile, nullptr);
        if (FAILED(hr)) {
            (*pptlib)->Release();
            *pptlib = nullptr;
        }
    }
    return hr;
}

HRESULT WINAPI LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                              ITypeLib **pptlib)
{
    if (!pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    const std::u16string base = versionKey(rguid, wVerMajor, wVerMinor) + u"\\";
    for (const LCID candidate : {lcid, LCID(0)}) {
        for (const SYSKIND kind : {SYS_WIN32, SYS_WIN64}) {
            std::u16string path;
            const auto key = base + hexText(candidate) + u"\\" + platformName(kind);
            if (readStringValue(HKEY_CLASSES_ROOT, key.c_str(), nullptr, path) == ERROR_SUCCESS) {
                return LoadTypeLib(path.c_str(), pptlib);
            }
        }
    }
    return TYPE_E_LIBNOTREGISTERED;
}

HRESULT WINAPI RegisterTypeLib(ITypeLib *ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir)
{
    if (!ptlib || !szFullPath) return E_INVALIDARG;
    TLIBATTR *attr = nullptr;
    if (HRESULT hr = ptlib->GetLibAttr(&attr); FAILED(hr)) return hr;
    const GUID libid = attr->guid;
    const WORD major = attr->wMajorVerNum, minor = attr->wMinorVerNum, flags = attr->wLibFlags;
    const LCID lcid = attr->lcid;
    const SYSKIND syskind = attr->syskind;
    ptlib->ReleaseTLibAttr(attr);

    BSTR name = nullptr, doc = nullptr;
    ptlib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
    const std::u16string title(SysStringLen(doc) ? wideView(doc) : wideView(name));
    SysFreeString(name);
    SysFreeString(doc);

    const std::u16string key = versionKey(libid, major, minor);
    HRESULT hr = registered(writeStringValue(HKEY_CLASSES_ROOT, key, nullptr, title));
    if (SUCCEEDED(hr)) {
        hr = registered(writeStringValue(
            HKEY_CLASSES_ROOT, key + u"\\" + hexText(lcid) + u"\\" + platformName(syskind), nullptr,
            std::u16string(szFullPath)));
    }
    if (SUCCEEDED(hr)) {
        hr = registered(writeStringValue(HKEY_CLASSES_ROOT, key + u"\\FLAGS", nullptr,
                                         com::utf8ToUtf16(std::to_string(flags))));
    }
    if (SUCCEEDED(hr)) {
        hr = registered(writeStringValue(HKEY_CLASSES_ROOT, key + u"\\HELPDIR", nullptr,
                                         std::u16string(wideView(szHelpDir))));
    }
    if (FAILED(hr)) return hr;
    const std::u16string version = hexText(major) + u"." + hexText(minor);
    return forEachAutomationInterface(
        ptlib, [&](const GUID &iid, const std::u16string &interfaceName) {
            const std::u16string interfaceKey = u"Interface\\" + guidText(iid);
            LONG rc = writeStringValue(HKEY_CLASSES_ROOT, interfaceKey, nullptr, interfaceName);
            if (rc == ERROR_SUCCESS)
                rc = writeStringValue(HKEY_CLASSES_ROOT, interfaceKey + u"\\ProxyStubClsid",
                                      nullptr, kAutomationProxy);
            if (rc == ERROR_SUCCESS)
                rc = writeStringValue(HKEY_CLASSES_ROOT, interfaceKey + u"\\ProxyStubClsid32",
                                      nullptr, kAutomationProxy);
            if (rc == ERROR_SUCCESS)
                rc = writeStringValue(HKEY_CLASSES_ROOT, interfaceKey + u"\\TypeLib", nullptr,
                                      guidText(libid));
            if (rc == ERROR_SUCCESS)
                rc = writeStringValue(HKEY_CLASSES_ROOT, interfaceKey + u"\\TypeLib", u"Version",
                                      version);
            return registered(rc);
        });
}

HRESULT WINAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                 SYSKIND syskind)
{
    const std::u16string key = versionKey(libID, wVerMajor, wVerMinor);
    std::u16string path;
    const auto fileKey = key + u"\\" + hexText(lcid) + u"\\" + platformName(syskind);
    if (readStringValue(HKEY_CLASSES_ROOT, fileKey.c_str(), nullptr, path) != ERROR_SUCCESS) {
        return TYPE_E_REGISTRYACCESS;
    }
    // The interface entries are found through the library itself; one that can no longer be
    // read leaves them, but its own registration still goes.
    ITypeLib *library = nullptr;
    if (SUCCEEDED(LoadTypeLib(path.c_str(), &library))) {
        const std::u16string libidText = guidText(libID);
        forEachAutomationInterface(library, [&](const GUID &iid, const std::u16string &) {
            const std::u16string interfaceKey = u"Interface\\" + guidText(iid);
            std::u16string owner;
            const auto typeLibKey = interfaceKey + u"\\TypeLib";
            if (readStringValue(HKEY_CLASSES_ROOT, typeLibKey.c_str(), nullptr, owner) ==
                    ERROR_SUCCESS &&
                equalsIgnoringCase(owner, libidText)) {
                return registered(deleteTree(HKEY_CLASSES_ROOT, interfaceKey));
            }
            return S_OK;
        });
        library->Release();
    }
    if (deleteTree(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
    // The LIBID key goes with its last version.
    const std::u16string libidKey = u"TypeLib\\" + guidText(libID);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, libidKey.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        WCHAR child[256];
        DWORD length = 256;
        const bool empty = RegEnumKeyExW(handle, 0, child, &length, nullptr, nullptr, nullptr,
                                         nullptr) == ERROR_NO_MORE_ITEMS;
        RegCloseKey(handle);
        if (empty && RegDeleteKeyW(HKEY_CLASSES_ROOT, libidKey.c_str()) != ERROR_SUCCESS)
            return TYPE_E_REGISTRYACCESS;
    }
    return S_OK;
}

}  // extern "C"
