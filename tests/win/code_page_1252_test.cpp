// The whole Windows-1252 table, both ways.
#include <gtest/gtest.h>

#include <map>

#include "conversion_helpers.h"
#include "test_support/environment_variable.h"
#include "win/winapi.h"

namespace {

// Windows' characters for 0x80..0x9F, including its C1 mapping of the five undefined bytes.
const std::map<unsigned, char16_t> kHighBytes = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

// Gives the expected UTF-16 unit for a byte: bytes 0x80..0x9F come from the table, and every other
// byte maps to the code point equal to its value. For example, 0xE9 gives U+00E9 and 0x80 gives
// U+20AC.
char16_t Expected(unsigned byte)
{
    auto high = kHighBytes.find(byte);
    return high == kHighBytes.end() ? static_cast<char16_t>(byte) : high->second;
}

// Each byte is converted alone with a length of 1, so no terminator takes part and exactly one
// unit must come back. Byte 0 is included.
TEST(WinCodePage1252, EveryByteBecomesWindowsCharacter)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        // Presetting 0xFFFF makes a call that writes nothing fail the comparison, since no byte
        // expects that unit.
        WCHAR out = 0xFFFF;
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &in, 1, &out, 1), 1) << "byte " << byte;
        EXPECT_EQ(out, Expected(byte)) << "byte 0x" << std::hex << byte;
    }
}

// Runs the reverse of the test above, using the same Expected table for all 256 bytes.
TEST(WinCodePage1252, EveryCharacterOfTheTableMapsBackToItsByte)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        const WCHAR in = Expected(byte);
        char out = 0;
        // It starts TRUE, so the check below holds only if the call clears it. That shows each
        // mapping is exact and not a substituted default.
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(1252, 0, &in, 1, &out, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(static_cast<unsigned char>(out), byte) << "U+" << std::hex << unsigned(in);
        EXPECT_FALSE(usedDefault) << "U+" << std::hex << unsigned(in);
    }
}

// Every UTF-16 unit outside the 256 table characters, surrogates included, must become '?' with
// usedDefault set.
TEST(WinCodePage1252, NoOtherCodeUnitHasAByte)
{
    std::map<char16_t, bool> inTable;
    for (unsigned byte = 0; byte < 256; ++byte)
        inTable[Expected(byte)] = true;
    // ASSERT stops at the first wrong unit, so a single fault does not print tens of thousands of
    // failures.
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        if (inTable.count(static_cast<char16_t>(unit))) continue;
        const WCHAR in = static_cast<WCHAR>(unit);
        char out = 0;
        BOOL usedDefault = FALSE;
        ASSERT_EQ(WideCharToMultiByte(1252, 0, &in, 1, &out, 1, nullptr, &usedDefault), 1);
        ASSERT_EQ(out, '?') << "U+" << std::hex << unit;
        ASSERT_TRUE(usedDefault) << "U+" << std::hex << unit;
    }
}

TEST(WinCodePage1252, AnsiCodePageIs1252UnderTheCLocale)
{
    // The scoped variables restore their previous values when the test ends. LC_ALL=C with the
    // override removed should select 1252 as the ANSI page.
    test_support::ScopedEnvironmentVariable locale("LC_ALL", "C");
    test_support::ScopedEnvironmentVariable noOverride("OUTFITTER_ANSI_CODE_PAGE", nullptr);
    EXPECT_EQ(GetACP(), 1252u);
    const std::string tradeMark = "\x99";
    // Through CP_ACP, 0x99 must read as U+2122 and write back the same way, as in the table.
    EXPECT_EQ(win_test::ToWide(CP_ACP, 0, tradeMark), std::u16string(u"\u2122"));
    EXPECT_EQ(win_test::ToNarrow(CP_ACP, 0, u"\u2122")->bytes, tradeMark);
}

TEST(WinCodePage1252, AllBytesRoundTrip)
{
    std::string all;
    // The string holds the 255 bytes 0x01..0xFF in order.
    for (unsigned byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const auto wide = win_test::ToWide(1252, 0, all);
    ASSERT_TRUE(wide);
    const auto back = win_test::ToNarrow(1252, 0, *wide);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes, all);
    EXPECT_FALSE(back->usedDefault);
    // And through UTF-8, the way texts reach files and terminals.
    const auto utf8 = win_test::ToNarrow(CP_UTF8, 0, *wide);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(win_test::ToWide(CP_UTF8, 0, utf8->bytes), wide);
}

TEST(WinCodePage1252, DefaultCharacterIsTheCallersFirstByte)
{
    // The fourth argument supplies the default character. Neither U+0100 nor U+4E00 has a 1252
    // byte, so each becomes '*'.
    const auto converted = win_test::ToNarrow(1252, 0, u"a\u0100b\u4E00", "*");
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, "a*b*");
    EXPECT_TRUE(converted->usedDefault);
}

TEST(WinCodePage1252, SurrogatesHaveNoByte)
{
    // One default character per supplementary character, one per unpaired surrogate.
    const auto converted = win_test::ToNarrow(1252, 0,
                                              u"a\U0001F600b\xD800"
                                              u"c");
    // U+1F600 is two UTF-16 units but yields one '?'. The lone U+D800 yields one more.
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, "a?b?c");
}

TEST(WinCodePage1252, MbErrInvalidCharsNeverFailsBecauseEveryByteIsDefined)
{
    // These five bytes are the ones the table maps to C1 controls. Because they are defined, the
    // strict flag accepts them.
    EXPECT_EQ(win_test::ToWide(1252, MB_ERR_INVALID_CHARS, "\x81\x8D\x8F\x90\x9D"),
              std::u16string(u"\u0081\u008D\u008F\u0090\u009D"));
}

}  // namespace
