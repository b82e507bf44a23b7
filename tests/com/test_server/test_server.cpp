// A small in-process COM server for the runtime's tests: a dual interface answered through
// its type library, registration, error information and unloading.
#include <string>
#include <vector>

#include "com/auto_object.h"
#include "com/typelib_resource.h"
#include "test_server.h"

// The library text is parsed when the type info is needed and is also what LoadTypeLib reads from
// this module file; its DISPIDs 1 to 8 and its 1.0 version with lcid 1033 must agree with the
// interface in the header and with the arguments that DllUnregisterServer passes to
// UnRegisterTypeLib.
OUTFITTER_TYPELIB_RESOURCE(kComTestServerTypeLib, R"(library ComTestServer
  uuid {5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}
  version 1.0
  lcid 1033
  helpstring "Outfitter COM test server"
  importlib stdole2.tlb
interface ITestUtilities : IDispatch
  uuid {5E1A0C11-7B2D-4C3E-9F41-0A1B2C3D4E50}
  version 1.0
  flags dual oleautomation dispatchable
  helpstring "Dispatch interface for TestUtilities Object"
  method 1 Combine
    param out BSTR* Joined
    param in BSTR First
    param in BSTR Second
    param out,retval long* ReturnValue
  method 2 GetGrid
    param in BSTR Prefix
    param in long Rows
    param out VARIANT* Grid
    param out long* RowCount
    param out,retval long* ReturnValue
  method 3 Fail
    helpstring "Fails on purpose"
    param in BSTR Message
    param in long Code
    param out,retval long* ReturnValue
  method 4 Split
    param in BSTR Text
    param out VARIANT* Words
    param out long* Count
    param out,retval long* ReturnValue
  method 5 Describe
    param in VARIANT Value
    param in long Times
    param out,retval BSTR* Text
  propget 6 Label
    param out,retval BSTR* Label
  method 7 Child
    param in BSTR Label
    param out,retval ITestUtilities** Object
  method 8 LabelOf
    param in ITestUtilities* Other
    param out,retval BSTR* Label
coclass TestUtilities
  uuid {5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}
  version 1.0
  flags cancreate
  helpstring "TestUtilities Object"
  implements default ITestUtilities
enum TestColour
  uuid {5E1A0C13-7B2D-4C3E-9F41-0A1B2C3D4E50}
  const TEST_RED = 0
  const TEST_GREEN = 1
)")

namespace {

// The one usage counter of the module: both factories hand it to every object they make and to the
// class factory, and DllCanUnloadNow asks it, so the module is only reported as unloadable while
// nothing made here is still in use.
com::ModuleUsage usage;

// Built on each call so that DllRegisterServer and DllUnregisterServer describe the same class:
// the CLSID, the ProgID, the apartment threading model, version 1.0 and the type library's LIBID.
com::ClassRegistration registration()
{
    return {CLSID_TestUtilities, kTestProgId, u"TestUtilities Object",
            u"Apartment",        u"1.0",      LIBID_ComTestServer};
}

// A null BSTR reads as the empty text. The length comes from SysStringLen, so embedded nulls are
// kept.
std::u16string textOf(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// The reverse mapping of textOf: an empty text becomes a null BSTR rather than an allocated empty
// one, so callers see a null out value for every empty result.
BSTR bstrOf(const std::u16string &text)
{
    return text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Only ITestUtilities' own slots are written here. The base is given the interface's type info and
// the module's usage counter, and the dispatch calls that comcall makes reach these methods
// through it.
class TestUtilities final : public com::AutoObject<ITestUtilities> {
public:
    TestUtilities(ITypeInfo *info, com::ModuleUsage &moduleUsage, std::u16string label = u"root")
        : AutoObject(info, moduleUsage), label_(std::move(label))
    {}

    HRESULT STDMETHODCALLTYPE Combine(BSTR *Joined, BSTR First, BSTR Second,
                                      LONG *ReturnValue) override
    {
        if (!Joined || !ReturnValue) return E_POINTER;
        // Worked example: First null and Second "42" give "" + "|" + "42" = "|42", so ReturnValue
        // is 3, which is the output the comcall test expects.
        const std::u16string joined = textOf(First) + u"|" + textOf(Second);
        *Joined = bstrOf(joined);
        *ReturnValue = static_cast<LONG>(joined.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetGrid(BSTR Prefix, LONG Rows, VARIANT *Grid, LONG *RowCount,
                                      LONG *ReturnValue) override
    {
        if (!Grid || !RowCount || !ReturnValue) return E_POINTER;
        // Done before any early return, so Grid is VT_EMPTY on the negative-Rows path. On that
        // path RowCount is not written.
        VariantInit(Grid);
        if (Rows < 0) {
            *ReturnValue = -1;
            return S_OK;
        }
        // Rows of 0 makes an array with no rows; the loop below then does nothing and the call
        // still succeeds with an empty grid.
        SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(Rows), 0}, {3, 0}};
        SAFEARRAY *grid = SafeArrayCreate(VT_VARIANT, 2, bounds);
        if (!grid)
            return com::raiseError(E_OUTOFMEMORY, kTestProgId, u"no memory for the grid",
                                   IID_ITestUtilities);
        for (LONG row = 0; row < Rows; ++row) {
            VARIANT cells[3];
            for (auto &cell : cells)
                VariantInit(&cell);
            cells[0].vt = VT_BSTR;
            const std::string number = std::to_string(row);
            cells[0].bstrVal =
                bstrOf(textOf(Prefix) + std::u16string(number.begin(), number.end()));
            cells[1].vt = VT_BSTR;
            // Even rows hold a VT_BSTR whose value is null, which comcall prints as an empty
            // column (the "row0\t\t0" line).
            cells[1].bstrVal = row % 2 ? bstrOf(u"alias|other") : nullptr;
            cells[2].vt = VT_I4;
            // The high bit is set on odd rows: row 1 becomes 0x80000001, which as a signed LONG is
            // -2147483647, the value comcall prints.
            cells[2].lVal =
                static_cast<LONG>(static_cast<ULONG>(row) | (row % 2 ? 0x80000000u : 0u));
            for (LONG column = 0; column < 3; ++column) {
                LONG index[2] = {row, column};
                SafeArrayPutElement(grid, index, &cells[column]);
                // SafeArrayPutElement stores its own copy of the VARIANT, so the local cell is
                // cleared straight away to free its BSTR.
                VariantClear(&cells[column]);
            }
        }
        // The array is attached only after every row is filled, so Grid never holds a half-built
        // array.
        Grid->vt = VT_ARRAY | VT_VARIANT;
        Grid->parray = grid;
        *RowCount = Rows;
        *ReturnValue = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Fail(BSTR Message, LONG Code, LONG *ReturnValue) override
    {
        if (!ReturnValue) return E_POINTER;
        // Code is taken as the HRESULT itself. ReturnValue is never written, since the call only
        // exists to fail with error information carrying this ProgID as Source and Message as
        // Description.
        return com::raiseError(static_cast<HRESULT>(Code), kTestProgId, textOf(Message),
                               IID_ITestUtilities);
    }

    HRESULT STDMETHODCALLTYPE Split(BSTR Text, VARIANT *Words, LONG *Count,
                                    LONG *ReturnValue) override
    {
        if (!Words || !Count || !ReturnValue) return E_POINTER;
        VariantInit(Words);
        // Starting with one empty part means text without "|" yields one word and a null Text
        // yields a single empty word. "a||b" splits into "a", "" and "b", so Count is 3.
        std::vector<std::u16string> parts{u""};
        for (char16_t c : textOf(Text)) {
            if (c == u'|') {
                parts.emplace_back();
            } else {
                parts.back().push_back(c);
            }
        }
        SAFEARRAY *array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(parts.size()));
        if (!array) return E_OUTOFMEMORY;
        for (LONG i = 0; i < static_cast<LONG>(parts.size()); ++i) {
            BSTR word = bstrOf(parts[static_cast<size_t>(i)]);
            // The BSTR is copied into the array, so the local is freed afterwards; an empty word
            // is passed as a null BSTR.
            SafeArrayPutElement(array, &i, word);
            SysFreeString(word);
        }
        Words->vt = VT_ARRAY | VT_BSTR;
        Words->parray = array;
        *Count = static_cast<LONG>(parts.size());
        *ReturnValue = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Describe(VARIANT Value, LONG Times, BSTR *Text) override
    {
        if (!Text) return E_POINTER;
        VARIANT text;
        VariantInit(&text);
        // Flags 0 means the default conversion. When it fails, that HRESULT is returned and Text
        // is not written.
        if (HRESULT hr = VariantChangeType(&text, &Value, 0, VT_BSTR); FAILED(hr)) return hr;
        // The numeric vt of the argument as passed: a VT_I4 of 42 with Times 2 gives "3:423:42".
        const std::string type = std::to_string(Value.vt);
        const std::u16string one =
            std::u16string(type.begin(), type.end()) + u":" + textOf(text.bstrVal);
        VariantClear(&text);
        std::u16string all;
        // Times of zero or less leaves the text empty, so Text comes back as a null BSTR.
        for (LONG i = 0; i < Times; ++i)
            all += one;
        *Text = bstrOf(all);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_Label(BSTR *Label) override
    {
        if (!Label) return E_POINTER;
        *Label = bstrOf(label_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Child(BSTR Label, ITestUtilities **Object) override;

    HRESULT STDMETHODCALLTYPE LabelOf(ITestUtilities *Other, BSTR *Label) override
    {
        if (!Label) return E_POINTER;
        if (!Other) {
            *Label = bstrOf(u"(none)");
            return S_OK;
        }
        // The call goes through Other's own function table, so any ITestUtilities implementation
        // answers, not only this class.
        return Other->get_Label(Label);
    }

private:
    std::u16string label_;
};

// The interface's type information, from the module's own type library text.
HRESULT interfaceTypeInfo(ITypeInfo **info)
{
    // The library text is parsed again on every call; only the interface's type info is kept, and
    // the reference to the library is released before returning.
    ITypeLib *library = nullptr;
    HRESULT hr = LoadTypeLibFromText(kComTestServerTypeLib, &library);
    if (FAILED(hr)) return hr;
    hr = library->GetTypeInfoOfGuid(IID_ITestUtilities, info);
    library->Release();
    return hr;
}

HRESULT TestUtilities::Child(BSTR Label, ITestUtilities **Object)
{
    if (!Object) return E_POINTER;
    *Object = nullptr;
    ITypeInfo *info = nullptr;
    HRESULT hr = interfaceTypeInfo(&info);
    if (FAILED(hr)) return hr;
    // The child shares the module-wide usage counter, so a child that is still held keeps
    // DllCanUnloadNow from reporting S_OK. Each caller releases its own type info reference once
    // createObject has returned.
    hr = com::createObject<TestUtilities>(IID_ITestUtilities, reinterpret_cast<void **>(Object),
                                          info, usage, textOf(Label));
    info->Release();
    return hr;
}

HRESULT createTestUtilities(REFIID riid, void **ppv)
{
    ITypeInfo *info = nullptr;
    HRESULT hr = interfaceTypeInfo(&info);
    if (FAILED(hr)) return hr;
    // Same path as Child, but with the caller's riid and the default "root" label.
    hr = com::createObject<TestUtilities>(riid, ppv, info, usage);
    info->Release();
    return hr;
}

// Made when the module is loaded, as COM servers keep their class objects.
com::ClassFactory factory{CLSID_TestUtilities, createTestUtilities, usage};

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID *ppv)
{
    // Every class-object request, whatever the CLSID, goes to the single factory, which decides
    // what to answer.
    return factory.handOut(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow(void) { return usage.canUnloadNow(); }

STDAPI DllRegisterServer(void)
{
    // An address within this module is passed so that registerServer is handed something that
    // locates this module file; the tools test expects InprocServer32 to hold this DLL's path.
    return com::registerServer(registration(), reinterpret_cast<const void *>(&DllRegisterServer));
}

STDAPI DllUnregisterServer(void)
{
    // The type library is unregistered first and its result is not used; the HRESULT returned is
    // the one from removing the class entries.
    UnRegisterTypeLib(LIBID_ComTestServer, 1, 0, 1033, SYS_WIN32);
    return com::unregisterClass(registration());
}
