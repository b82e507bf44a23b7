// Rich text as Notes stores it: the records of composite data, the model read from them, the
// subform reference written at the end of a body, and the Base64 that carries them in DXL.
#include "base64.h"
#include "composite_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dxl::detail::CompositeDataError;
using dxl::detail::DecodeBase64;
using dxl::detail::EncodeBase64Lines;
using dxl::detail::ReadCompositeData;
using dxl::detail::SplitRecords;
using dxl::detail::SubformReferenceRecords;
using notes::admin::RichTextElement;
namespace cd = dxl::detail::cd;

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

std::string Le16(unsigned value)
{
    return Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF)});
}

// Records as Notes writes them, with a one-byte or a 16-bit length and the pad byte.
std::string Short(int signature, const std::string &body)
{
    std::string record = Bytes({signature, static_cast<int>(body.size() + 2)}) + body;
    return record.size() % 2 ? record + '\0' : record;
}

std::string Long(int signature, const std::string &body)
{
    std::string record = Bytes({signature, 0xFF}) + Le16(body.size() + 4) + body;
    return record.size() % 2 ? record + '\0' : record;
}

std::string Text(const std::string &text, unsigned font = 0x0A000001)
{
    return Long(cd::kText, Le16(font & 0xFFFF) + Le16(font >> 16) + text);
}

std::string Field(const std::string &name, unsigned flags, unsigned dataType,
                  const std::string &defaultValue = "")
{
    std::string body = Le16(flags) + Le16(dataType) + Le16(0) + std::string(12, '\0');
    body += Le16(defaultValue.size()) + Le16(0) + Le16(1) + Le16(0) + Le16(name.size()) + Le16(0) +
            Le16(0);
    body += defaultValue + name;
    return Short(cd::kBlockBegin, Le16(0) + Le16(0xFF8A)) + Long(cd::kField, body) +
           Short(cd::kBlockEnd, Le16(0) + Le16(0xFF8A));
}

std::string Hotspot(unsigned type, const std::string &data)
{
    return Long(cd::kHotspotBegin, Le16(type) + Le16(8) + Le16(0) + Le16(data.size()) + data) +
           Short(cd::kHotspotEnd, "");
}

std::string Paragraph(unsigned style)
{
    return Short(cd::kParagraph, "") + Short(cd::kParagraphStyleReference, Le16(style));
}

// A form body: two paragraphs of text with fields, a subform, an unknown record.
std::string FormBody()
{
    return Paragraph(1) + Text("Customer:") + Field("Customer", 0x0082, 0x0500) + Paragraph(2) +
           Text("Due ") + Text("date") + Field("Due", 0x0082, 0x0400, "@Today") +
           Short(0x62, std::string(10, '\x01')) +
           Hotspot(cd::kHotspotSubform, std::string("Header\0", 7)) + Paragraph(3) +
           Text("Total", 0x0C000002);
}

TEST(CompositeDataRecords, SplitsEveryHeaderShapeAndPadding)
{
    const std::string lsig = Bytes({0x40, 0x00}) + Le16(8) + Le16(0) + Bytes({1, 2});
    const std::string odd = Short(0x90, "abc");  // 5 bytes and its pad byte
    const std::string data = Short(cd::kParagraph, "") + Long(cd::kText, "xyzw") + lsig + odd +
                             Short(0x91, "q");  // ends on its odd length, no pad
    const auto records = SplitRecords(data.substr(0, data.size() - 1));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].headerSize, 2u);
    EXPECT_EQ(records[1].headerSize, 4u);
    EXPECT_EQ(records[1].Body(data), "xyzw");
    EXPECT_EQ(records[2].headerSize, 6u);
    EXPECT_EQ(records[2].size, 8u);
    EXPECT_EQ(records[3].Body(data), "abc");
    EXPECT_EQ(records[4].offset % 2, 0u);
    EXPECT_TRUE(SplitRecords("").empty());
}

TEST(CompositeDataRecords, RefusesRecordsThatDoNotFit)
{
    const struct {
        const char *what;
        std::string data;
        std::size_t offset;
    } cases[] = {
        {"lone signature byte", Short(cd::kParagraph, "") + Bytes({0x85}), 2},
        {"16-bit length cut off", Bytes({0x85, 0xFF, 0x08}), 0},
        {"32-bit length cut off", Bytes({0x85, 0x00, 1, 0, 0}), 0},
        {"length shorter than the header", Bytes({0x85, 0xFF, 0x03, 0x00}), 0},
        {"one-byte length shorter than the header", Bytes({0x81, 0x01}), 0},
        {"length past the end", Short(cd::kParagraph, "") + Bytes({0x85, 0xFF, 0x40, 0x00, 1}), 2},
        {"32-bit length past the end", Bytes({0x85, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), 0},
    };
    for (const auto &c : cases) {
        try {
            SplitRecords(c.data);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CompositeDataError &error) {
            EXPECT_EQ(error.Offset(), c.offset) << c.what;
        }
    }
}

TEST(CompositeDataModel, ParagraphsFieldsAndSubformsInDocumentOrder)
{
    const std::vector<RichTextElement> expected = {
        RichTextElement::Paragraph("Customer:"),
        RichTextElement::Field("Customer", LNFIELDTYPE_TEXT),
        RichTextElement::Paragraph("Due date"),
        RichTextElement::Field("Due", LNFIELDTYPE_TIME),
        RichTextElement::Subform("Header"),
        RichTextElement::Paragraph("Total"),
    };
    EXPECT_EQ(ReadCompositeData(FormBody()), expected);
}

TEST(CompositeDataModel, FieldTypesFromDataTypeAndFlags)
{
    const struct {
        unsigned flags;
        unsigned dataType;
        int type;
    } cases[] = {
        {0x0082, 0x0500, LNFIELDTYPE_TEXT},    {0x4282, 0x0501, LNFIELDTYPE_KEYWORDS},
        {0x0082, 0x0300, LNFIELDTYPE_NUMBER},  {0x0180, 0x0400, LNFIELDTYPE_TIME},
        {0x0082, 0x0401, LNFIELDTYPE_TIME},    {0x0082, 0x0001, LNFIELDTYPE_RICH_TEXT},
        {0x0188, 0x0600, LNFIELDTYPE_FORMULA}, {0x0084, 0x0700, LNFIELDTYPE_NAMES},
        {0x0085, 0x0501, LNFIELDTYPE_AUTHORS}, {0x019C, 0x0501, LNFIELDTYPE_READERS},
    };
    for (const auto &c : cases) {
        const auto elements = ReadCompositeData(Paragraph(1) + Field("F", c.flags, c.dataType));
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[1], RichTextElement::Field("F", c.type))
            << std::hex << c.flags << " " << c.dataType;
    }
}

TEST(CompositeDataModel, LeavesWhatItDoesNotModel)
{
    // A computed subform (a formula for its name), a button hotspot, a field whose name runs
    // past its record, and text before the first paragraph mark.
    const std::string data =
        Text("Lead") + Hotspot(cd::kHotspotSubform, "\x01\x02@If") +
        Hotspot(0x0003, std::string("Go\0", 3)) +
        Long(cd::kField, std::string(26, '\0') + Le16(40) + std::string(4, '\0') + "ab");
    EXPECT_EQ(ReadCompositeData(data),
              std::vector<RichTextElement>{RichTextElement::Paragraph("Lead")});
}

TEST(CompositeDataModel, TextOutsideAsciiReadsAsReplacementCharacters)
{
    // A group byte leads one character, a double-byte group byte two.
    const auto elements = ReadCompositeData(
        Text(Bytes({'R', 'a', 0x01, 0x9F, 'u', 0x10, 0x81, 0x40, 'n', 0xE8, '\t', 'x'})));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].text, "Ra\xEF\xBF\xBDu\xEF\xBF\xBDn\xEF\xBF\xBD x");
}

TEST(CompositeDataSubform, AppendedReferenceEndsTheBodyAsNotesHoldsIt)
{
    const std::string body = FormBody();
    const std::string added = SubformReferenceRecords(body, "Tavo Client");
    const std::string result = body + added;

    auto elements = ReadCompositeData(result);
    ASSERT_GE(elements.size(), 2u);
    EXPECT_EQ(elements.back(), RichTextElement::Subform("Tavo Client"));
    EXPECT_EQ(elements[elements.size() - 2], RichTextElement::Paragraph(""));
    elements.resize(elements.size() - 2);
    EXPECT_EQ(elements, ReadCompositeData(body));  // everything before stays as it was

    // A new paragraph in the last style and font, then the subform block between texts.
    const std::string font = Le16(0x0002) + Le16(0x0C00);
    const std::string expected =
        Short(cd::kParagraph, "") + Short(cd::kParagraphStyleReference, Le16(3)) +
        Long(cd::kText, font) + Short(cd::kBlockBegin, Le16(0) + Le16(0xFFAD)) +
        Long(cd::kSubformLayout, Le16(0) + Le16(0) + Le16(3) + Le16(0x18) + Le16(11) +
                                     std::string(20, '\0') + "Tavo Client") +
        Long(cd::kHotspotBegin,
             Le16(0x0E) + Le16(8) + Le16(0) + Le16(12) + std::string("Tavo Client\0", 12)) +
        Short(cd::kHotspotEnd, "") + Short(cd::kBlockEnd, Le16(0) + Le16(0x00AE)) +
        Long(cd::kText, font);
    EXPECT_EQ(added, expected);
}

TEST(CompositeDataSubform, StartsOnAnEvenOffsetAndTakesDefaultsOfAnEmptyBody)
{
    const std::string odd = Short(cd::kParagraph, "") + Bytes({0x91, 0x03, 'q'});
    const std::string added = SubformReferenceRecords(odd, "S");
    EXPECT_EQ(added.front(), '\0');
    EXPECT_EQ(ReadCompositeData(odd + added).back(), RichTextElement::Subform("S"));

    const std::string fromEmpty = SubformReferenceRecords("", "S");
    EXPECT_EQ(fromEmpty.substr(0, 2), Short(cd::kParagraph, ""));
    EXPECT_EQ(fromEmpty.substr(2, 8), Long(cd::kText, Le16(1) + Le16(0x0A00)));
    EXPECT_EQ(ReadCompositeData(fromEmpty),
              (std::vector<RichTextElement>{RichTextElement::Paragraph(""),
                                            RichTextElement::Subform("S")}));
}

TEST(CompositeDataSubform, RefusesNamesRichTextCannotHoldAndBrokenBodies)
{
    for (const std::string &name : {std::string(), std::string("Ra\xC4\x8Dun"), std::string("a\nb"),
                                    std::string(0xFF01, 'x')})
        EXPECT_THROW(SubformReferenceRecords("", name), std::invalid_argument) << name.size();
    EXPECT_THROW(SubformReferenceRecords(Bytes({0x85, 0xFF, 0x40, 0x00}), "S"), CompositeDataError);
}

TEST(Base64, RoundTripsInLinesOfTheGivenWidth)
{
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>(i * 37);
    for (std::size_t length : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 200u}) {
        const std::string text = EncodeBase64Lines(bytes.substr(0, length), 76);
        EXPECT_EQ(DecodeBase64(text), bytes.substr(0, length)) << length;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 76u);
        EXPECT_EQ(start, text.size()) << "every line ends with a line end";
    }
    EXPECT_EQ(EncodeBase64Lines("Tavo", 76), "VGF2bw==\n");
    EXPECT_EQ(DecodeBase64("VGF2\r\n bw=="), "Tavo");
}

TEST(Base64, RefusesWhatIsNoBase64)
{
    for (const char *text : {"VGF2b", "VGF2bw=", "VG=2bw==", "VGF2bw==VGF2", "V===", "VGF*",
                             "VGF2bw=x", "VGF2b\xC3\xA9=="})
        EXPECT_FALSE(DecodeBase64(text).has_value()) << text;
}

}  // namespace
