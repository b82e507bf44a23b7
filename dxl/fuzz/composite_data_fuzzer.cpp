// Rich-text records on arbitrary bytes: splitting either refuses them with a
// CompositeDataError or gives records that tile the data; the model is read without fault;
// and a subform reference appended to records that split ends their model, leaving the
// model before it as it was.
#include "composite_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::vector<dxl::detail::CdRecord> records;
    try {
        records = dxl::detail::SplitRecords(bytes);
    } catch (const dxl::detail::CompositeDataError &) {
        return 0;
    }
    std::size_t at = 0;
    for (const auto &record : records) {
        if (record.offset != at || record.size < record.headerSize) std::abort();
        at = record.offset + record.size + record.size % 2;
    }
    if (at < bytes.size() || at > bytes.size() + 1) std::abort();

    auto model = dxl::detail::ReadCompositeData(bytes);
    const std::string outfitted =
        std::string(bytes) + dxl::detail::SubformReferenceRecords(bytes, "Tavo Client");
    auto after = dxl::detail::ReadCompositeData(outfitted);
    if (after.size() != model.size() + 2 ||
        after.back() != notes::admin::RichTextElement::Subform("Tavo Client"))
        std::abort();
    after.resize(model.size());
    if (after != model) std::abort();
    return 0;
}
