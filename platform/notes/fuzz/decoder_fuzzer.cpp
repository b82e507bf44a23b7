// libFuzzer entry for the decoders that read file contents: rich-text bodies, item values
// and $TITLE. Whatever the bytes, decoding must fail cleanly or give a value that encodes
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    std::vector<notes::admin::RichTextElement> body;
    if (lnimpl::codec::DecodeRichText(bytes, body) && lnimpl::codec::EncodeRichText(body) != bytes)
        std::abort();

    for (auto type : {notes::admin::ItemType::TextList, notes::admin::ItemType::NumberList,
                      notes::admin::ItemType::Time}) {
        notes::admin::Item item;
        item.type = type;
        if (lnimpl::codec::DecodeValue(bytes, item) && lnimpl::codec::EncodeValue(item) != bytes)
            std::abort();
    }

    const auto title = lnimpl::codec::DecodeTitle(bytes);
    lnimpl::codec::TitleMatches(title, bytes);
    lnimpl::codec::JoinAliases(title);
    return 0;
}
