#include "com/text.h"

#include <cstdio>

#include "com/oaidl.h"
#include "com/winreg.h"
#include "wide_text.h"
#include "win/text_codecs.h"

namespace com {

std::u16string utf8ToUtf16(std::string_view text) { return *win::text::Utf8ToUtf16(text); }
std::string utf16ToUtf8(std::u16string_view text) { return *win::text::Utf16ToUtf8(text); }
std::string toUtf8(const OLECHAR *text) { return utf16ToUtf8(detail::wideView(text)); }

std::string describeResult(HRESULT hr)
{
    static const struct {
        HRESULT code;
        const char *text;
    } known[] = {
        {S_OK, "The operation completed successfully"},
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_POINTER, "Invalid pointer"},
        {E_FAIL, "Unspecified error"},
        {E_UNEXPECTED, "Catastrophic failure"},
        {E_ACCESSDENIED, "Access is denied"},
        {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), "The specified module could not be found"},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified"},
        {HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT), "The file is not a valid module"},
        {HRESULT_FROM_WIN32(ERROR_BADDB), "The configuration registry database is corrupt"},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation"},
        {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
        {REGDB_E_READREGDB, "Could not read key from registry"},
        {REGDB_E_WRITEREGDB, "Could not write key to registry"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {CO_E_NOTINITIALIZED, "CoInitialize has not been called"},
        {CO_E_CLASSSTRING, "Invalid class string"},
        {CO_E_DLLNOTFOUND, "DLL for class not found"},
        {CO_E_ERRORINDLL, "Error in the DLL"},
        {RPC_E_CHANGED_MODE, "Cannot change thread mode after it is set"},
        {DISP_E_UNKNOWNINTERFACE, "Unknown interface"},
        {DISP_E_MEMBERNOTFOUND, "Member not found"},
        {DISP_E_PARAMNOTFOUND, "Parameter not found"},
        {DISP_E_TYPEMISMATCH, "Type mismatch"},
        {DISP_E_UNKNOWNNAME, "Unknown name"},
        {DISP_E_BADVARTYPE, "Bad variable type"},
        {DISP_E_EXCEPTION, "Exception occurred"},
        {DISP_E_OVERFLOW, "Out of present range"},
        {DISP_E_BADINDEX, "Invalid index"},
        {DISP_E_ARRAYISLOCKED, "Memory is locked"},
        {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
        {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional"},
        {TYPE_E_REGISTRYACCESS, "Error accessing the OLE registry"},
        {TYPE_E_LIBNOTREGISTERED, "Library not registered"},
        {TYPE_E_INVDATAREAD, "Error reading the type library"},
        {TYPE_E_ELEMENTNOTFOUND, "Element not found"},
        {TYPE_E_CANTLOADLIBRARY, "Error loading type library/DLL"},
    };
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(hr));
    for (const auto &entry : known) {
        if (entry.code == hr) return std::string(number) + " (" + entry.text + ")";
    }
    return number;
}

}  // namespace com
