// CP_UTF8 both ways: surrogate pairs, invalid sequences, the strict flags, and Windows'
// refusal of default-character arguments.
#include <gtest/gtest.h>

#include "conversion_helpers.h"
#include "win/winapi.h"

namespace {

using win_test::ToNarrow;
using win_test::ToWide;

// Describes one decoding case. name becomes the test's name; valid decides whether strict decoding
// must give expected or fail.
struct DecodeCase {
    const char *name;
    std::string utf8;
    std::u16string expected;  // without MB_ERR_INVALID_CHARS
    bool valid;
};

class WinUtf8Decode : public testing::TestWithParam<DecodeCase> {};

// Each case is decoded twice. The lenient result must equal expected, and the strict one either
// matches it or fails with ERROR_NO_UNICODE_TRANSLATION.
TEST_P(WinUtf8Decode, ReplacesOrRejects)
{
    const DecodeCase &c = GetParam();
    EXPECT_EQ(ToWide(CP_UTF8, 0, c.utf8), c.expected);
    // Clearing the error first keeps a code left by an earlier call from satisfying the check.
    SetLastError(0);
    const auto strict = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, c.utf8);
    if (c.valid) {
        EXPECT_EQ(strict, c.expected);
    } else {
        EXPECT_FALSE(strict);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_UNICODE_TRANSLATION});
    }
}

// Replacement counts differ: a cut-off prefix of a valid sequence gives one U+FFFD, while
// overlong, surrogate and out-of-range forms give one per byte. For example, ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinUtf8Decode,
    testing::Values(
        DecodeCase{"Ascii", "Local", u"Local", true},
        DecodeCase{"TwoThreeFourBytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
                   u"\u00E4\u20AC\U0001F600", true},
        DecodeCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        DecodeCase{"LoneContinuation", "a\x80z", u"a\uFFFDz", false},
        DecodeCase{"TruncatedSequenceIsOneReplacement", "a\xE2\x82z", u"a\uFFFDz", false},
        DecodeCase{"TruncatedAtEnd", "a\xF0\x9F\x98", u"a\uFFFD", false},
        DecodeCase{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        DecodeCase{"InvalidLeadByte", "\xFF", u"\uFFFD", false}),
    [](const auto &info) { return std::string(info.param.name); });

// U+1F600 is a surrogate pair in the input and must come out as one four-byte sequence, not two
// three-byte ones.
TEST(WinUtf8Encode, SurrogatePairsBecomeFourBytes)
{
    EXPECT_EQ(ToNarrow(CP_UTF8, 0, u"\u00E4\u20AC\U0001F600")->bytes,
              "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(WinUtf8Encode, UnpairedSurrogatesBecomeReplacementOrFailWhenStrict)
{
    const std::u16string text = u"a\xDC00"
                                u"b\xD800";
    // Without flags, each unpaired surrogate becomes EF BF BD, which is U+FFFD in UTF-8.
    EXPECT_EQ(ToNarrow(CP_UTF8, 0, text)->bytes, "a\xEF\xBF\xBD"
                                                 "b\xEF\xBF\xBD");
    SetLastError(0);
    EXPECT_FALSE(ToNarrow(CP_UTF8, WC_ERR_INVALID_CHARS, text));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_UNICODE_TRANSLATION});
}

// Either default-character argument alone is enough to make a CP_UTF8 conversion return 0.
TEST(WinUtf8Encode, DefaultCharacterArgumentsAreInvalidParameters)
{
    char out[8];
    BOOL used = FALSE;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, "?", nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

// Flags that apply only to code pages are refused for CP_UTF8 in both directions with
// ERROR_INVALID_FLAGS.
TEST(WinUtf8Encode, FlagsOfTheAnsiCodePageAreInvalidFlags)
{
    char out[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_COMPOSITECHECK, u"a", 1, out, 8, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FLAGS});
    WCHAR wide[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FLAGS});
}

}  // namespace
