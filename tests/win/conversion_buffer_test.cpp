// Windows' size rules of both conversion calls: -1 counts the terminator, an output size of 0
// asks for the size, a short buffer fails, and bad parameters fail without writing.
#include <gtest/gtest.h>

#include <cstring>

#include "win/winapi.h"

namespace {

// Every test of this suite runs for CP_ACP, 1252 and CP_UTF8, so these size rules must hold the
// same way for the ANSI page and for UTF-8.
class WinConversionBuffers : public testing::TestWithParam<UINT> {};

TEST_P(WinConversionBuffers, MinusOneIncludesTheTerminator)
{
    WCHAR wide[8];
    // The buffer is filled with 0xFF so that any unit written past the returned count shows up as
    // a change in wide[4].
    std::memset(wide, 0xFF, sizeof wide);
    // With -1 the length runs to the terminator, and the terminator is counted. "abc" gives 4 both
    // for the size query (null output, size 0) and for the real call.
    EXPECT_EQ(MultiByteToWideChar(GetParam(), 0, "abc", -1, nullptr, 0), 4);
    ASSERT_EQ(MultiByteToWideChar(GetParam(), 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"abc\0", 4));
    EXPECT_EQ(wide[4], 0xFFFF) << "nothing written past the result";

    char narrow[8];
    std::memset(narrow, 'x', sizeof narrow);
    EXPECT_EQ(WideCharToMultiByte(GetParam(), 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    ASSERT_EQ(WideCharToMultiByte(GetParam(), 0, u"abc", -1, narrow, 8, nullptr, nullptr), 4);
    // Five bytes are compared so that the 'x' fill left at narrow[4] proves exactly four bytes
    // were written.
    EXPECT_EQ(std::string(narrow, 5), std::string("abc\0x", 5));
}

TEST_P(WinConversionBuffers, ExplicitLengthHasNoTerminator)
{
    // Zero-filled because an explicit length writes no terminator, and std::u16string(wide) needs
    // one to stop after "abc".
    WCHAR wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(GetParam(), 0, "abcdef", 3, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(MultiByteToWideChar(GetParam(), 0, "", -1, wide, 8), 1)
        << "an empty text is its terminator";
}

// The needed size includes the terminator, so "abc" with -1 needs 4 units. Size 4 succeeds, and
// size 3 returns 0 with ERROR_INSUFFICIENT_BUFFER instead of truncating.
TEST_P(WinConversionBuffers, ExactFitSucceedsOneShortFails)
{
    WCHAR wide[4];
    EXPECT_EQ(MultiByteToWideChar(GetParam(), 0, "abc", -1, wide, 4), 4);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(GetParam(), 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});

    char narrow[4];
    EXPECT_EQ(WideCharToMultiByte(GetParam(), 0, u"abc", -1, narrow, 4, nullptr, nullptr), 4);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(GetParam(), 0, u"abc", -1, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
}

TEST_P(WinConversionBuffers, InvalidParametersFail)
{
    WCHAR wide[4];
    char narrow[4];
    // Each call runs while the array is built, in order, and only its result is kept. The last
    // error is not checked per row because later calls overwrite it.
    struct Call {
        const char *what;
        int result;
    };
    const UINT cp = GetParam();
    const Call calls[] = {
        {"null input", MultiByteToWideChar(cp, 0, nullptr, 3, wide, 4)},
        {"zero-length input", MultiByteToWideChar(cp, 0, "abc", 0, wide, 4)},
        {"length below -1", MultiByteToWideChar(cp, 0, "abc", -2, wide, 4)},
        {"negative output size", MultiByteToWideChar(cp, 0, "abc", 3, wide, -1)},
        {"null output with a size", MultiByteToWideChar(cp, 0, "abc", 3, nullptr, 4)},
        {"wide null input", WideCharToMultiByte(cp, 0, nullptr, 3, narrow, 4, nullptr, nullptr)},
        {"wide zero-length input",
         WideCharToMultiByte(cp, 0, u"abc", 0, narrow, 4, nullptr, nullptr)},
        {"wide null output with a size",
         WideCharToMultiByte(cp, 0, u"abc", 3, nullptr, 4, nullptr, nullptr)},
    };
    for (const Call &call : calls)
        EXPECT_EQ(call.result, 0) << call.what;
    // The error code is checked by repeating one invalid call on its own, just before
    // GetLastError.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, 0, nullptr, 3, wide, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

// The name lambda gives names such as CodePage1252 and CodePage65001.
INSTANTIATE_TEST_SUITE_P(CodePages, WinConversionBuffers, testing::Values(CP_ACP, 1252u, CP_UTF8),
                         [](const auto &info) { return "CodePage" + std::to_string(info.param); });

// A code page outside the supported set is refused with ERROR_INVALID_PARAMETER rather than being
// converted.
TEST(WinConversionParameters, UnknownCodePageIsInvalid)
{
    WCHAR wide[4];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

// A four-byte UTF-8 sequence becomes a surrogate pair, so the size query gives 2. A one-unit
// buffer then fails rather than holding half of the pair.
TEST(WinConversionParameters, CountsSupplementaryCharactersAsTwoUnits)
{
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, nullptr, 0), 2);
    WCHAR one[1];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, one, 1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
}

}  // namespace
