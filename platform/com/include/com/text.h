// Texts around COM for programs and tools: UTF-8 <-> UTF-16 and the meaning of an HRESULT.
#pragma once

#include <string>
#include <string_view>

#include "com/objbase.h"

namespace com {

WINAPI_EXPORT std::u16string utf8ToUtf16(std::string_view text);
WINAPI_EXPORT std::string utf16ToUtf8(std::u16string_view text);
// A BSTR or other OLE text (null is the empty text) as UTF-8.
WINAPI_EXPORT std::string toUtf8(const OLECHAR *text);

// "0x80040154 (Class not registered)"; the bare number for codes without a known text.
WINAPI_EXPORT std::string describeResult(HRESULT hr);

}  // namespace com
