// The shared table of ill-formed and edge texts through the Windows subset's conversions: the
// exported code-page calls (lenient and strict) and the C++ helpers the other layers use.
#include <gtest/gtest.h>

#include <string>

#include "conversion_helpers.h"
#include "test_support/ill_formed_texts.h"
#include "win/text_codecs.h"
#include "win/winapi.h"

namespace {

using illformed::kByteTexts;
using illformed::kWideTexts;
using win_test::ToNarrow;
using win_test::ToWide;

// Windows refuses an empty input (count 0) instead of converting it to nothing.
void ExpectEmptyInputRefused(UINT codePage)
{
    char16_t wide[4];
    char bytes[4];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(codePage, 0, "", 0, wide, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, u"", 0, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST(IllFormedTexts, MultiByteToWideCharReadsEveryByteText)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        const std::string bytes(row.bytes);
        if (bytes.empty()) {
            ExpectEmptyInputRefused(CP_UTF8);
            ExpectEmptyInputRefused(CP_WINDOWS_1252);
            continue;
        }
        EXPECT_EQ(ToWide(CP_UTF8, 0, bytes), std::u16string(row.fromUtf8));
        SetLastError(0);
        const auto strict = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, bytes);
        if (row.validUtf8) {
            EXPECT_EQ(strict, std::u16string(row.fromUtf8));
        } else {
            EXPECT_FALSE(strict);
            EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_UNICODE_TRANSLATION});
        }
        EXPECT_EQ(ToWide(CP_WINDOWS_1252, 0, bytes), std::u16string(row.fromAnsi));
        // Every byte of the code page has a character, so the strict flag changes nothing.
        EXPECT_EQ(ToWide(CP_WINDOWS_1252, MB_ERR_INVALID_CHARS, bytes),
                  std::u16string(row.fromAnsi));
    }
}

TEST(IllFormedTexts, WideCharToMultiByteWritesEveryWideText)
{
    for (const auto &row : kWideTexts) {
        SCOPED_TRACE(row.name);
        const std::u16string text(row.text);
        if (text.empty()) continue;  // refused, as ExpectEmptyInputRefused shows
        const auto utf8 = ToNarrow(CP_UTF8, 0, text);
        ASSERT_TRUE(utf8);
        EXPECT_EQ(utf8->bytes, row.toUtf8);
        SetLastError(0);
        const auto strict = ToNarrow(CP_UTF8, WC_ERR_INVALID_CHARS, text);
        if (row.validUtf16) {
            ASSERT_TRUE(strict);
            EXPECT_EQ(strict->bytes, row.toUtf8);
        } else {
            EXPECT_FALSE(strict);
            EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_UNICODE_TRANSLATION});
        }
        const auto ansi = ToNarrow(CP_WINDOWS_1252, 0, text);
        ASSERT_TRUE(ansi);
        EXPECT_EQ(ansi->bytes, row.toAnsi);
        EXPECT_EQ(ansi->usedDefault, row.toAnsi.find('?') != std::string_view::npos ? TRUE : FALSE);
    }
}

TEST(IllFormedTexts, TextHelpersReadEveryByteText)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(win::text::Utf8ToUtf16(row.bytes), std::u16string(row.fromUtf8));
        EXPECT_EQ(win::text::Utf8ToUtf16(row.bytes, true).has_value(), row.validUtf8);
        EXPECT_EQ(win::text::IsValidUtf8(row.bytes), row.validUtf8);
        EXPECT_EQ(win::text::AnsiToUtf16(row.bytes), row.fromAnsi);
        EXPECT_EQ(win::text::AnsiToUtf8(row.bytes), row.ansiAsUtf8);
        EXPECT_EQ(win::text::Utf8ToAnsi(row.bytes), row.utf8AsAnsi);
    }
}

TEST(IllFormedTexts, TextHelpersWriteEveryWideText)
{
    for (const auto &row : kWideTexts) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(win::text::Utf16ToUtf8(row.text), std::string(row.toUtf8));
        EXPECT_EQ(win::text::Utf16ToUtf8(row.text, true).has_value(), row.validUtf16);
        EXPECT_EQ(win::text::Utf16ToAnsi(row.text), row.toAnsi);
    }
}

// The validity check strides over ASCII several bytes at a time: a sequence must be judged the
// same wherever it falls in a long ASCII text, across and at the end of every stride.
TEST(IllFormedTexts, Utf8CheckJudgesASequenceAtEveryOffsetOfAnAsciiText)
{
    for (const auto &row : kByteTexts) {
        SCOPED_TRACE(row.name);
        for (std::size_t offset = 0; offset <= 17; ++offset) {
            SCOPED_TRACE(offset);
            const std::string before(offset, 'a');
            EXPECT_EQ(win::text::IsValidUtf8(before + std::string(row.bytes)), row.validUtf8);
            EXPECT_EQ(win::text::IsValidUtf8(before + std::string(row.bytes) + std::string(9, 'z')),
                      row.validUtf8);
        }
    }
}

}  // namespace
