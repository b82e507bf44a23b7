/*
 * Owners for BSTR and VARIANT out-parameters, ANSI text conversion, and CheckCom, which turns a
 * failed HRESULT into EOutfitterError.
 */
#include "outfitter/com_objects.h"

#include "com/text.h"
#include "win/text_codecs.h"

namespace outfitter {

OwnedBstr::OwnedBstr(const std::string &ansi)
{
    const std::u16string wide = win::text::AnsiToUtf16(ansi);
    // Allocating by length keeps the whole converted text; a null result means the allocation
    // failed.
    text_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (text_ == nullptr) {
        throw std::bad_alloc();
    }
}

BSTR *OwnedBstr::Receive()
{
    // Frees any held text first, so reusing the object for another out-parameter does not leak.
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
}

std::string OwnedBstr::Ansi() const { return AnsiOf(text_); }

VARIANT *OwnedVariant::Receive()
{
    VariantClear(&value_);
    return &value_;
}

std::string AnsiOf(const OLECHAR *text)
{
    if (text == nullptr) {
        return std::string();
    }
    return win::text::Utf16ToAnsi(std::u16string_view(text));
}

void CheckCom(HRESULT result, const std::string &what)
{
    if (SUCCEEDED(result)) {
        return;
    }
    ComRef<IErrorInfo> info;
    // The thread's error description wins when it is non-empty; otherwise `what` plus the
    // described HRESULT.
    if (GetErrorInfo(0, info.Receive()) == S_OK && info) {
        OwnedBstr description;
        if (SUCCEEDED(info->GetDescription(description.Receive()))) {
            const std::string text = description.Ansi();
            if (!text.empty()) throw EOutfitterError(text);
        }
    }
    throw EOutfitterError(what + ": " + com::describeResult(result));
}

}  // namespace outfitter
