#include "ansi_text.h"

#include <climits>
#include <stdexcept>

#include "win/winapi.h"

namespace vcl::detail {

namespace {

int CheckedLength(size_t size)
{
    if (size > static_cast<size_t>(INT_MAX)) {
        throw std::length_error("text too long for the window framework");
    }
    return static_cast<int>(size);
}

}  // namespace

QString ToQt(const std::string& ansi)
{
    if (ansi.empty()) {
        return {};
    }
    const int length = CheckedLength(ansi.size());
    QString result(length, Qt::Uninitialized);
    // Every 1252 byte is one UTF-16 code unit, so the buffer is always large enough.
    const int written = MultiByteToWideChar(CP_WINDOWS_1252, 0, ansi.data(), length,
                                            reinterpret_cast<LPWSTR>(result.data()), length);
    result.resize(written);
    return result;
}

std::string FromQt(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const int length = CheckedLength(static_cast<size_t>(text.size()));
    const auto* wide = reinterpret_cast<LPCWSTR>(text.utf16());
    // A surrogate pair becomes one '?', so the result never needs more bytes than units.
    std::string result(static_cast<size_t>(length), '\0');
    const int written = WideCharToMultiByte(CP_WINDOWS_1252, 0, wide, length, result.data(),
                                            length, nullptr, nullptr);
    result.resize(static_cast<size_t>(written > 0 ? written : 0));
    return result;
}

}  // namespace vcl::detail
