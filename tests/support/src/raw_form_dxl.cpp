/*
 * Builds raw rich-text records and the DXL text around them. Each record is a signature byte,
 * 0xFF, a little-endian 16-bit length, then its body, padded to even length; paragraphs chain
 * three such pieces, and the results are Base64-encoded in 76-character lines inside a form note
 * or database document.
 */
#include "test_support/raw_form_dxl.h"

#include "base64.h"
#include "composite_data.h"

namespace test_support {

namespace {

namespace cd = dxl::detail::cd;

constexpr std::size_t kBase64LineWidth = 76;

// The low byte comes first: 0x0A00 becomes the bytes 0x00, 0x0A.
std::string Le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

}  // namespace

// The length counts the four header bytes: a 3-byte body gives length 7, and the 7-byte record
// gets one zero byte to reach 8.
std::string CompositeRecord(std::uint8_t signature, const std::string &body)
{
    std::string record = std::string{static_cast<char>(signature), '\xFF'} +
                         Le16(static_cast<unsigned>(body.size() + 4)) + body;
    return record.size() % 2 ? record + '\0' : record;
}

// Starts with the two bytes cd::kParagraph and 2, followed by a style-reference record and a text
// record holding the text.
std::string TextParagraph(const std::string &text)
{
    return std::string{static_cast<char>(cd::kParagraph), 2} +
           CompositeRecord(cd::kParagraphStyleReference, Le16(1)) +
           CompositeRecord(cd::kText, Le16(1) + Le16(0x0A00) + text);
}

std::string RawBodyRecords(const std::vector<std::string> &paragraphs)
{
    std::string records;
    for (const std::string &text : paragraphs)
        records += TextParagraph(text);
    return records;
}

std::string RawFormNote(const std::string &title, const std::string &records,
                        const std::string &moreItems)
{
    return "<note class='form'>\n<item name='$TITLE'><text>" + title +
           "</text></item>\n<item name='$BODY'><rawitemdata type='1'>\n" +
           dxl::detail::EncodeBase64Lines(records, kBase64LineWidth) + "</rawitemdata></item>\n" +
           moreItems + "</note>";
}

std::string DxlDatabaseDocument(const std::string &elements)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<database xmlns='http://www.lotus.com/dxl' version='9.0' "
           "replicaid='0123456789ABCDEF' title='Raw forms'>\n" +
           elements + "\n</database>\n";
}

// Returns only the Base64 lines, with the subform-reference records built from records appended to
// them, for a test to place in its own XML.
std::string RawBodyWithSubform(const std::string &records, const std::string &subformName)
{
    return dxl::detail::EncodeBase64Lines(
        records + dxl::detail::SubformReferenceRecords(records, subformName), kBase64LineWidth);
}

}  // namespace test_support
