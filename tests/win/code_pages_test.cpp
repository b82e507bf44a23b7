// Every carried single-byte page against glibc's own converter, byte by byte and both ways;
// which page the locale makes the ANSI one, and the setting that overrides it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

#include "conversion_helpers.h"
#include "test_support/environment_variable.h"
#include "win/winapi.h"

namespace {

// Each listed page runs through the parameterised byte test below.
constexpr UINT kCarriedPages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// glibc's reading of one byte, or nothing where its map leaves the byte undefined.
std::optional<char32_t> GlibcCharacter(UINT page, unsigned char byte)
{
    // Builds the iconv name from the number, for example "CP1250".
    const std::string name = "CP" + std::to_string(page);
    // UTF-32LE makes one character exactly four little-endian bytes, which the return statement
    // assembles.
    iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    // iconv_open signals failure with (iconv_t)-1. That case is recorded as a test failure but
    // still returns nullopt, so the caller falls back to the byte's own value.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "glibc has no converter for " << name;
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    unsigned char out[16] = {};
    char *inPos = &in, *outPos = reinterpret_cast<char *>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    // A single byte with a four-unit ... buffer of sixteen bytes leaves room for more than one
    // character, so an unexpected expansion shows up as a wrong length.
    std::size_t result = iconv(converter, &inPos, &inLeft, &outPos, &outLeft);
    // Pages with combining letters hold a base letter back until they see what follows.
    if (result != static_cast<std::size_t>(-1))
        result = iconv(converter, nullptr, nullptr, &outPos, &outLeft);
    // The converter is closed on every path after a successful open.
    iconv_close(converter);
    // A failure from either iconv call, or an output other than exactly one character, counts as
    // undefined.
    if (result == static_cast<std::size_t>(-1) || sizeof out - outLeft != 4) return std::nullopt;
    // out[3] is widened before the 24-bit shift so that a high byte cannot overflow int.
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | std::uint32_t(out[3]) << 24);
}

class WinCodePages : public testing::TestWithParam<UINT> {};

TEST_P(WinCodePages, EveryByteReadsAsGlibcReadsItAndWritesBack)
{
    const UINT page = GetParam();
    // Every byte must read as exactly one UTF-16 unit with glibc's value and write back to the
    // same byte without using the default.
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        // A byte the published map leaves undefined stands for the code point of its value.
        const char32_t expected = GlibcCharacter(page, byte).value_or(char32_t(byte));
        const auto wide = win_test::ToWide(page, 0, std::string(1, static_cast<char>(byte)));
        ASSERT_TRUE(wide) << page << " byte " << value;
        ASSERT_EQ(wide->size(), 1u) << page << " byte " << value;
        EXPECT_EQ(char32_t((*wide)[0]), expected) << page << " byte 0x" << std::hex << value;

        const auto back = win_test::ToNarrow(page, 0, *wide);
        ASSERT_TRUE(back) << page << " byte " << value;
        EXPECT_EQ(back->bytes, std::string(1, static_cast<char>(byte)))
            << page << " byte 0x" << std::hex << value;
        EXPECT_FALSE(back->usedDefault) << page << " byte 0x" << std::hex << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Carried, WinCodePages, testing::ValuesIn(kCarriedPages));

TEST(WinCodePages, AnUncarriedPageIsRefused)
{
    // 1249 and 1259 sit just outside the carried range, so the refusal covers the edges as well as
    // unrelated pages.
    for (UINT page : {437u, 874u, 932u, 1249u, 1259u}) {
        const char in = 'a';
        WCHAR out = 0;
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(page, 0, &in, 1, &out, 1), 0) << page;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER}) << page;
    }
}

// The locale variables for one test, with no override unless the case sets one.
class LocaleEnvironment {
public:
    // The four variables are set together for the object's lifetime. A nullptr argument is passed
    // to ScopedEnvironmentVariable unchanged, as the override's default is.
    LocaleEnvironment(const char *lcAll, const char *lcCtype, const char *lang,
                      const char *override = nullptr)
        : lcAll_("LC_ALL", lcAll), lcCtype_("LC_CTYPE", lcCtype), lang_("LANG", lang),
          override_("OUTFITTER_ANSI_CODE_PAGE", override)
    {}

private:
    // Each member restores its variable when the object goes out of scope.
    test_support::ScopedEnvironmentVariable lcAll_, lcCtype_, lang_, override_;
};

struct LocaleCase {
    const char *lang;
    UINT page;
};

// The table shows that script modifiers matter but encodings do not: sr_RS is 1251 while @latin is
// 1250, and uz_UZ is 1254 while @cyrillic is 1251. Unknown names, the empty string, C and POSIX
// give 1252.
constexpr LocaleCase kLocaleCases[] = {
    {"sl_SI.UTF-8", 1250},
    {"hr_HR.UTF-8", 1250},
    {"cs_CZ", 1250},
    {"pl_PL.ISO-8859-2", 1250},
    {"hu_HU.UTF-8", 1250},
    {"sr_RS.UTF-8@latin", 1250},
    {"ru_RU.UTF-8", 1251},
    {"uk_UA.UTF-8", 1251},
    {"sr_RS.UTF-8", 1251},
    {"bg_BG", 1251},
    {"uz_UZ.UTF-8@cyrillic", 1251},
    {"el_GR.UTF-8", 1253},
    {"tr_TR.UTF-8", 1254},
    {"uz_UZ.UTF-8", 1254},
    {"he_IL.UTF-8", 1255},
    {"ar_EG.UTF-8", 1256},
    {"fa_IR", 1256},
    {"lt_LT.UTF-8", 1257},
    {"lv_LV.UTF-8", 1257},
    {"et_EE.UTF-8", 1257},
    {"vi_VN", 1258},
    {"en_US.UTF-8", 1252},
    {"de_DE.UTF-8@euro", 1252},
    {"fr_FR", 1252},
    {"C", 1252},
    {"C.UTF-8", 1252},
    {"POSIX", 1252},
    {"", 1252},
    {"slx_XX", 1252},
    {"s", 1252},
};

class WinAnsiCodePageOfLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(WinAnsiCodePageOfLocale, FollowsTheLanguage)
{
    // Only LANG is set here, with LC_ALL and LC_CTYPE passed as nullptr.
    LocaleEnvironment environment(nullptr, nullptr, GetParam().lang);
    EXPECT_EQ(GetACP(), GetParam().page) << GetParam().lang;
}

INSTANTIATE_TEST_SUITE_P(Table, WinAnsiCodePageOfLocale, testing::ValuesIn(kLocaleCases));

TEST(WinAnsiCodePage, TheCharacterTypeVariablesComeFirst)
{
    {
        // With all three set, LC_ALL decides and gives Russian's 1251.
        LocaleEnvironment environment("ru_RU.UTF-8", "lt_LT.UTF-8", "sl_SI.UTF-8");
        EXPECT_EQ(GetACP(), 1251u);
    }
    {
        // Without LC_ALL, LC_CTYPE wins over LANG and gives 1257.
        LocaleEnvironment environment(nullptr, "lt_LT.UTF-8", "sl_SI.UTF-8");
        EXPECT_EQ(GetACP(), 1257u);
    }
}

TEST(WinAnsiCodePage, TheSettingOverridesTheLocale)
{
    // The override 1251 beats the Slovenian locale's 1250, and CP_ACP conversions follow it.
    LocaleEnvironment environment(nullptr, nullptr, "sl_SI.UTF-8", "1251");
    EXPECT_EQ(GetACP(), 1251u);
    EXPECT_EQ(win_test::ToWide(CP_ACP, 0, "\xC4"), std::u16string(u"\u0414"));
}

TEST(WinAnsiCodePage, ASettingThatNamesNoCarriedPageLeavesTheLocalesPage)
{
    // The override is ignored unless it is exactly the number of a carried page. Another page,
    // trailing text, a sign, zero and a leading space all leave the locale's 1250.
    for (const char *setting : {"932", "65001", "1250x", "-1250", "0", " 1251"}) {
        LocaleEnvironment environment(nullptr, nullptr, "sl_SI.UTF-8", setting);
        EXPECT_EQ(GetACP(), 1250u) << setting;
    }
}

// A Slovenian word keeps its letter through CP_ACP under a Slovenian locale, and loses it,
// flagged, under the Western page.
TEST(WinAnsiCodePage, ConversionsUseTheLocalesPage)
{
    const std::u16string word = u"Ra\u010Dun";
    {
        LocaleEnvironment environment(nullptr, nullptr, "sl_SI.UTF-8");
        const auto ansi = win_test::ToNarrow(CP_ACP, 0, word);
        ASSERT_TRUE(ansi);
        // Under 1250 the letter č has its own byte, so the word round-trips unchanged.
        EXPECT_EQ(ansi->bytes, "Ra\xE8un");
        EXPECT_FALSE(ansi->usedDefault);
        EXPECT_EQ(win_test::ToWide(CP_ACP, 0, ansi->bytes), word);
    }
    {
        LocaleEnvironment environment(nullptr, nullptr, "C");
        const auto ansi = win_test::ToNarrow(CP_ACP, 0, word);
        ASSERT_TRUE(ansi);
        // Under C the page is 1252, which has no č, so it becomes '?' and usedDefault is set.
        EXPECT_EQ(ansi->bytes, "Ra?un");
        EXPECT_TRUE(ansi->usedDefault);
    }
}

}  // namespace
