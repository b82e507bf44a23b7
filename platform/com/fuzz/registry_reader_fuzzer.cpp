// libFuzzer entry for the registry file reader. Whatever the bytes, reading must either fail
// with a TextError or give a tree that the writer puts out as a text that reads back to
// itself, so a file the registry accepted never changes or breaks at its next write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "registry_text.h"

namespace {

std::optional<com::registry::Tree> tryRead(std::string_view text)
{
    try {
        return com::registry::readStore(text);
    } catch (const com::registry::TextError &) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto tree = tryRead(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!tree) return 0;
    const std::string written = com::registry::writeStore(*tree);
    const auto again = tryRead(written);
    if (!again || com::registry::writeStore(*again) != written) std::abort();
    return 0;
}
