// Rich text as Notes stores it in an item: composite data, a run of records. Each record opens
// with a signature byte and its length, which takes one of three header shapes; records start
// on even offsets. The reader models what the suite acts on (paragraphs and their text, fields
// and their types, subform references) and leaves every other record as it is: the bytes are
// never rewritten, only added to.
#pragma once

#include "notes/admin.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dxl::detail {

// Composite data whose records do not fit together; offset is where the bad record starts.
class CompositeDataError : public std::runtime_error {
public:
    CompositeDataError(std::size_t offset, const std::string &message);
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};

// The record signatures the reader and the subform writer know.
namespace cd {
constexpr std::uint8_t kParagraph = 0x81;
constexpr std::uint8_t kParagraphStyleReference = 0x83;
constexpr std::uint8_t kText = 0x85;
constexpr std::uint8_t kField = 0x8A;
constexpr std::uint8_t kSubformLayout = 0x71;
constexpr std::uint8_t kHotspotBegin = 0xAD;
constexpr std::uint8_t kHotspotEnd = 0xAE;
constexpr std::uint8_t kBlockBegin = 0xDD;
constexpr std::uint8_t kBlockEnd = 0xDE;
constexpr std::uint16_t kHotspotSubform = 0x000E;
}  // namespace cd

struct CdRecord {
    std::uint8_t signature = 0;
    std::size_t offset = 0;      // where the record starts in the data
    std::size_t headerSize = 0;  // 2, 4 or 6 bytes: signature and length
    std::size_t size = 0;        // the length its header gives, header included, padding not
    std::string_view Body(std::string_view data) const
    {
        return data.substr(offset + headerSize, size - headerSize);
    }
};

// The records of the data in order. Throws CompositeDataError for a record shorter than its
// header or running past the end of the data.
std::vector<CdRecord> SplitRecords(std::string_view data);

// The store's model of the data: each paragraph with its text, followed by the fields and
// subform references inside it, in document order. Text is modelled for its ASCII characters;
// any other character reads as U+FFFD (the records keep it as it was).
std::vector<notes::admin::RichTextElement> ReadCompositeData(std::string_view data);

// The records that end a body of this data with a reference to the subform named, as Notes
// holds one: a new paragraph in the style and font of the last ones, holding the subform.
// Appending them to the data gives the body with the subform at its end. The name is ASCII
// (Notes keeps names in its own character set); throws std::invalid_argument otherwise, and
// CompositeDataError for data that does not split into records.
std::string SubformReferenceRecords(std::string_view data, std::string_view subformName);

}  // namespace dxl::detail
