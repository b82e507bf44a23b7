#include "composite_data.h"

#include <algorithm>
#include <optional>

namespace dxl::detail {

namespace admin = notes::admin;

CompositeDataError::CompositeDataError(std::size_t offset, const std::string &message)
    : std::runtime_error("rich text record at byte " + std::to_string(offset) + ": " + message),
      offset_(offset)
{}

namespace {

// The second byte of a record tells its header shape: 0xFF a 16-bit length follows, 0x00 a
// 32-bit length follows, anything else is the length itself.
constexpr std::uint8_t kWordLength = 0xFF;
constexpr std::uint8_t kLongLength = 0x00;

std::uint16_t Word(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Long(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Word(bytes, at)) |
           static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

void PutWord(std::string &out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutLong(std::string &out, std::uint32_t value)
{
    PutWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// ---- the modelled records ----

// A field record: flags, data type, list separators, number and time formats and font (18
// bytes), then the lengths of its formulas, tab order and texts, then those texts in that
// order: default value, input translation, input validation, name, description, choices.
constexpr std::size_t kFieldFixed = 32;
constexpr std::size_t kFieldNameLengthAt = 26;
constexpr std::uint16_t kFieldFlagAuthors = 0x0001;
constexpr std::uint16_t kFieldFlagNames = 0x0004;
constexpr std::uint16_t kFieldFlagReaders = 0x0010;
constexpr std::uint16_t kFieldFlagKeywords = 0x0200;
constexpr std::uint16_t kDataRichText = 0x0001;
constexpr std::uint16_t kDataNumber = 0x0300;
constexpr std::uint16_t kDataTime = 0x0400;
constexpr std::uint16_t kDataFormula = 0x0600;

// A text record: the font (4 bytes), then the text.
constexpr std::size_t kTextFontSize = 4;

// A hotspot: its type, flags (4 bytes) and the length of its data, then the data; a subform's
// data is its name, ended by NUL.
constexpr std::size_t kHotspotFixed = 8;

// Only ASCII is read as itself: Notes writes other characters as multi-byte sequences of its
// own character set, which the model does not need.
std::string ModelText(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else if (c == '\t') {
            text += ' ';
        } else if (c == 0) {
            break;
        } else {
            text += "\xEF\xBF\xBD";
            // A group byte leads one character byte, a double-byte group byte two.
            if (c < 0x10) {
                i += 1;
            } else if (c < 0x20) {
                i += 2;
            }
        }
    }
    return text;
}

int FieldType(std::uint16_t flags, std::uint16_t dataType)
{
    if (dataType == kDataRichText) return LNFIELDTYPE_RICH_TEXT;
    if (dataType == kDataNumber) return LNFIELDTYPE_NUMBER;
    if ((dataType & 0xFF00) == kDataTime) return LNFIELDTYPE_TIME;
    if (dataType == kDataFormula) return LNFIELDTYPE_FORMULA;
    if (flags & kFieldFlagReaders) return LNFIELDTYPE_READERS;
    if (flags & kFieldFlagAuthors) return LNFIELDTYPE_AUTHORS;
    if (flags & kFieldFlagNames) return LNFIELDTYPE_NAMES;
    if (flags & kFieldFlagKeywords) return LNFIELDTYPE_KEYWORDS;
    return LNFIELDTYPE_TEXT;
}

std::optional<admin::RichTextElement> ReadField(std::string_view body)
{
    if (body.size() < kFieldFixed) return std::nullopt;
    std::size_t nameAt = kFieldFixed;
    for (const std::size_t lengthAt : {18u, 20u, 24u})  // default value, translation, validation
        nameAt += Word(body, lengthAt);
    const std::size_t nameLength = Word(body, kFieldNameLengthAt);
    if (nameLength == 0 || nameAt + nameLength > body.size()) return std::nullopt;
    return admin::RichTextElement::Field(ModelText(body.substr(nameAt, nameLength)),
                                         FieldType(Word(body, 0), Word(body, 2)));
}

// A subform named in the hotspot's data; a computed subform (a formula there) has no name.
std::optional<admin::RichTextElement> ReadSubform(std::string_view body)
{
    if (body.size() < kHotspotFixed || Word(body, 0) != cd::kHotspotSubform) return std::nullopt;
    const std::size_t dataLength = Word(body, 6);
    if (dataLength < 2 || kHotspotFixed + dataLength > body.size()) return std::nullopt;
    const std::string_view name = body.substr(kHotspotFixed, dataLength);
    if (name.back() != '\0') return std::nullopt;
    const std::string_view text = name.substr(0, name.size() - 1);
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    return admin::RichTextElement::Subform(ModelText(text));
}

// ---- writing a subform reference ----

std::string WordRecord(std::uint8_t signature, std::string_view body)
{
    std::string record;
    record += static_cast<char>(signature);
    record += static_cast<char>(kWordLength);
    PutWord(record, static_cast<std::uint16_t>(body.size() + 4));
    record += body;
    if (record.size() % 2 != 0) record += '\0';
    return record;
}

std::string ByteRecord(std::uint8_t signature, std::string_view body)
{
    std::string record;
    record += static_cast<char>(signature);
    record += static_cast<char>(body.size() + 2);
    record += body;
    if (record.size() % 2 != 0) record += '\0';
    return record;
}

// Begin and end of a block name the record they enclose by its signature as stored: the
// hotspot's begin with its 16-bit length marker, its end as a short record.
std::string BlockMarker(std::uint8_t marker, std::uint16_t enclosed)
{
    std::string body;
    PutWord(body, 0);  // version
    PutWord(body, enclosed);
    return ByteRecord(marker, body);
}

constexpr std::uint32_t kDefaultFont = 0x0A000001;  // the default face at 10 points
constexpr std::uint32_t kSubformByName = 0x00000008;
constexpr std::uint16_t kSubformLayoutFlags = 0x0003;
constexpr std::uint16_t kSubformLayoutVersion = 0x0018;
constexpr std::size_t kSubformLayoutReserved = 20;

}  // namespace

std::vector<CdRecord> SplitRecords(std::string_view data)
{
    std::vector<CdRecord> records;
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 2) throw CompositeDataError(at, "the header is cut off");
        CdRecord record;
        record.signature = static_cast<std::uint8_t>(data[at]);
        record.offset = at;
        const auto marker = static_cast<std::uint8_t>(data[at + 1]);
        if (marker == kWordLength) {
            record.headerSize = 4;
            if (data.size() - at < 4) throw CompositeDataError(at, "the header is cut off");
            record.size = Word(data, at + 2);
        } else if (marker == kLongLength) {
            record.headerSize = 6;
            if (data.size() - at < 6) throw CompositeDataError(at, "the header is cut off");
            record.size = Long(data, at + 2);
        } else {
            record.headerSize = 2;
            record.size = marker;
        }
        if (record.size < record.headerSize)
            throw CompositeDataError(at, "its length is shorter than its header");
        if (record.size > data.size() - at)
            throw CompositeDataError(at, "its length runs past the end of the item");
        records.push_back(record);
        // The next record starts on an even offset; the last may end without its pad byte.
        at += record.size + (record.size % 2);
    }
    return records;
}

std::vector<admin::RichTextElement> ReadCompositeData(std::string_view data)
{
    std::vector<admin::RichTextElement> elements;
    std::optional<std::size_t> paragraph;  // index of the open paragraph's element
    const auto openParagraph = [&] {
        paragraph = elements.size();
        elements.push_back(admin::RichTextElement::Paragraph(""));
    };
    const auto add = [&](admin::RichTextElement element) {
        if (!paragraph) openParagraph();
        elements.push_back(std::move(element));
    };
    for (const CdRecord &record : SplitRecords(data)) {
        const std::string_view body = record.Body(data);
        switch (record.signature) {
        case cd::kParagraph: openParagraph(); break;
        case cd::kText:
            if (body.size() > kTextFontSize) {
                if (!paragraph) openParagraph();
                elements[*paragraph].text += ModelText(body.substr(kTextFontSize));
            }
            break;
        case cd::kField:
            if (auto field = ReadField(body)) add(std::move(*field));
            break;
        case cd::kHotspotBegin:
            if (auto subform = ReadSubform(body)) add(std::move(*subform));
            break;
        default: break;
        }
    }
    return elements;
}

std::string SubformReferenceRecords(std::string_view data, std::string_view subformName)
{
    if (subformName.empty() || std::any_of(subformName.begin(), subformName.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F;
        }))
        throw std::invalid_argument("a subform name in rich text must be ASCII");
    if (subformName.size() > 0xFF00) throw std::invalid_argument("the subform name is too long");

    // The new paragraph takes the style and the font of the last ones the body uses.
    std::optional<std::string_view> style;
    std::uint32_t font = kDefaultFont;
    for (const CdRecord &record : SplitRecords(data)) {
        const std::string_view body = record.Body(data);
        if (record.signature == cd::kParagraphStyleReference && body.size() >= 2) style = body;
        if (record.signature == cd::kText && body.size() >= kTextFontSize) font = Long(body, 0);
    }

    std::string out;
    if (data.size() % 2 != 0) out += '\0';  // the last record's missing pad byte
    out += ByteRecord(cd::kParagraph, {});
    if (style) out += ByteRecord(cd::kParagraphStyleReference, style->substr(0, 2));
    std::string fontBody;
    PutLong(fontBody, font);
    out += WordRecord(cd::kText, fontBody);

    const auto nameLength = static_cast<std::uint16_t>(subformName.size());
    std::string layout;
    PutWord(layout, 0);
    PutWord(layout, 0);
    PutWord(layout, kSubformLayoutFlags);
    PutWord(layout, kSubformLayoutVersion);
    PutWord(layout, nameLength);
    layout.append(kSubformLayoutReserved, '\0');
    layout += subformName;

    std::string hotspot;
    PutWord(hotspot, cd::kHotspotSubform);
    PutLong(hotspot, kSubformByName);
    PutWord(hotspot, static_cast<std::uint16_t>(nameLength + 1));
    hotspot += subformName;
    hotspot += '\0';

    out += BlockMarker(cd::kBlockBegin,
                       static_cast<std::uint16_t>(kWordLength << 8 | cd::kHotspotBegin));
    out += WordRecord(cd::kSubformLayout, layout);
    out += WordRecord(cd::kHotspotBegin, hotspot);
    out += ByteRecord(cd::kHotspotEnd, {});
    out += BlockMarker(cd::kBlockEnd, cd::kHotspotEnd);
    out += WordRecord(cd::kText, fontBody);
    return out;
}

}  // namespace dxl::detail
