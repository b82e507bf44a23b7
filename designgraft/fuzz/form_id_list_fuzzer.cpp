// libFuzzer entry for the form-ID list reader: the caller's list text and count. The reader
// must give what a plain split of the text at ":" and strtoll give, and never read past the
// text's terminator (AddressSanitizer watches the copy below, which has no spare bytes).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "list_token.h"

namespace {

int32_t Expected(const std::string &field)
{
    const long long value = std::strtoll(field.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    // The first two bytes are the count (negative ones included), the rest the list text.
    const int32_t count = static_cast<int16_t>(data[0] | data[1] << 8);
    const std::string text(reinterpret_cast<const char *>(data + 2),
                           strnlen(reinterpret_cast<const char *>(data + 2), size - 2));
    std::vector<char> list(text.begin(), text.end());
    list.push_back('\0');

    std::vector<NOTEID> ids{1, 2, 3};
    const auto result = designgraft::ReadFormIdList(list.data(), count, ids);

    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(':', start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    auto expected = designgraft::FormIdListResult::Read;
    std::vector<NOTEID> expectedIds;
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= fields.size()) {
            expected = designgraft::FormIdListResult::TooFewFields;
            break;
        }
        if (fields[i].size() >= designgraft::kListFieldBufferSize) {
            expected = designgraft::FormIdListResult::FieldTooLong;
            break;
        }
        expectedIds.push_back(static_cast<NOTEID>(Expected(fields[i])));
    }
    if (result != expected) std::abort();
    // Nothing is handed back unless the whole list was read.
    if (ids != (result == designgraft::FormIdListResult::Read ? expectedIds
                                                              : std::vector<NOTEID>{1, 2, 3}))
        std::abort();
    return 0;
}
