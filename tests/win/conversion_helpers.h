// Whole-string wrappers over the two conversion calls for the tests: size query, then convert.
#pragma once

#include <optional>
#include <string>

#include "win/winapi.h"

namespace win_test {

// Returns nullopt when either pass returns 0, or when the second pass disagrees with the size. An
// empty input is refused with count 0, so it also gives nullopt rather than an empty string.
inline std::optional<std::u16string> ToWide(UINT codePage, DWORD flags, const std::string &bytes)
{
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    if (MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                            out.data(), needed) != needed) {
        return std::nullopt;
    }
    return out;
}

// usedDefault holds the used-default value reported by the second conversion call.
struct Narrow {
    std::string bytes;
    BOOL usedDefault;
};

inline std::optional<Narrow> ToNarrow(UINT codePage, DWORD flags, const std::u16string &text,
                                      const char *defaultChar = nullptr)
{
    BOOL used = 2;  // neither TRUE nor FALSE, so a missing write shows
    // For CP_UTF8 a null used-default pointer is passed, so used keeps its value of 2. Callers
    // must not compare usedDefault on UTF-8 results.
    BOOL *usedOut = codePage == CP_UTF8 ? nullptr : &used;
    const int length = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, defaultChar, usedOut);
    if (needed == 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(needed), '\0');
    if (WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), needed, defaultChar,
                            usedOut) != needed) {
        return std::nullopt;
    }
    return Narrow{out, used};
}

}  // namespace win_test
