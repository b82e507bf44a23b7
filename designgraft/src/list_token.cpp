/*
 * Splits a separator-joined list into fields and reads each as a 32-bit decimal. ReadFormIdList
 * advances one cursor through the list with NextListToken, converts each field with ReadDecimal
 * and hands the IDs over only once every requested field was read.
 */
#include "list_token.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace designgraft {

namespace {

constexpr const char *kFieldSeparator = ":";

}  // namespace

ListTokenResult NextListToken(const char *&field, const char *separator, char *buffer,
                              std::size_t bufferSize)
{
    // An empty separator is refused because strstr would match it at the field's start and the
    // cursor would never advance.
    if (!field || !separator || !*separator || !buffer || bufferSize == 0)
        return ListTokenResult::NoField;
    const char *end = std::strstr(field, separator);
    const std::size_t length = end ? static_cast<std::size_t>(end - field) : std::strlen(field);
    // One byte is kept for the terminator, so with 16 bytes a 15-character field fits and a
    // 16-character one does not.
    if (length >= bufferSize) return ListTokenResult::TooLong;
    std::memcpy(buffer, field, length);
    buffer[length] = '\0';
    field = end ? end + std::strlen(separator) : nullptr;
    return ListTokenResult::Found;
}

int32_t ReadDecimal(const char *field)
{
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    const auto *p = reinterpret_cast<const unsigned char *>(field);
    while (std::isspace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; std::isdigit(*p); ++p)
        value = std::min(value * 10 + (*p - '0'), kMax + 1);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp(value, kMin, kMax));
}

FormIdListResult ReadFormIdList(const char *list, int32_t count, std::vector<NOTEID> &ids)
{
    std::vector<NOTEID> read;
    char field[kListFieldBufferSize];
    const char *next = list;
    for (int32_t i = 0; i < count; ++i) {
        switch (NextListToken(next, kFieldSeparator, field, sizeof field)) {
        case ListTokenResult::NoField: return FormIdListResult::TooFewFields;
        case ListTokenResult::TooLong: return FormIdListResult::FieldTooLong;
        case ListTokenResult::Found:
            // The caller writes note IDs as signed 32-bit values.
            read.push_back(static_cast<NOTEID>(ReadDecimal(field)));
            break;
        }
    }
    // Assigned only after the loop, so any failure leaves the caller's vector unchanged.
    ids = std::move(read);
    return FormIdListResult::Read;
}

}  // namespace designgraft
