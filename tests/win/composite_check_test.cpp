// WC_COMPOSITECHECK: decomposed sequences are composed before conversion to 1252; a base with
// a mark that has no precomposed 1252 form becomes base + default character (WC_SEPCHARS,
// the default), the base alone (WC_DISCARDNS) or one default character (WC_DEFAULTCHAR).
#include <gtest/gtest.h>

#include "conversion_helpers.h"
#include "win/winapi.h"

namespace {

struct CompositeCase {
    const char *name;
    DWORD flags;
    std::u16string text;
    std::string expected;
    bool usedDefault;
};

class WinCompositeCheck : public testing::TestWithParam<CompositeCase> {};

// Converts through ToNarrow, which makes a size query and then the real call, so both passes must
// give the same length for a result to exist. For example, "c" plus a caron with no precomposed
// 1252 form gives two bytes, "c?", and sets usedDefault.
TEST_P(WinCompositeCheck, Converts)
{
    const CompositeCase &c = GetParam();
    const auto converted = win_test::ToNarrow(1252, c.flags, c.text);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, c.expected);
    // Compared with TRUE or FALSE exactly, so a used-default flag still holding ToNarrow's
    // starting value of 2 fails this check.
    EXPECT_EQ(converted->usedDefault, c.usedDefault ? TRUE : FALSE);
}

// Every row but the last adds this flag, so that row shows what happens without composition.
constexpr DWORD kCheck = WC_COMPOSITECHECK;

// SecondMarkAfterComposition shows that only the first mark joins the base, while the second mark
// takes the default character. The name lambda turns each row's name into its test name, so the
// names must be unique and usable as test-name identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinCompositeCheck,
    testing::Values(
        CompositeCase{"AcuteE", kCheck, u"e\u0301", "\xE9", false},
        CompositeCase{"AcuteCapitalE", kCheck, u"Caf\u0045\u0301", "Caf\xC9", false},
        CompositeCase{"UmlautsInAWord", kCheck, u"A\u0308pfel u\u0308ber",
                      "\xC4pfel \xFC"
                      "ber",
                      false},
        CompositeCase{"CaronsOutsideLatin1", kCheck, u"S\u030Cs\u030CZ\u030Cz\u030C",
                      "\x8A\x9A\x8E\x9E", false},
        CompositeCase{"CapitalYDiaeresis", kCheck, u"Y\u0308y\u0308", "\x9F\xFF", false},
        CompositeCase{"CedillaAndRing", kCheck, u"c\u0327A\u030A", "\xE7\xC5", false},
        CompositeCase{"PrecomposedStaysAsItIs", kCheck, u"\u00E9", "\xE9", false},
        CompositeCase{"NoPrecomposedFormSeparates", kCheck, u"c\u030C", "c?", true},
        CompositeCase{"SepCharsIsTheDefault", kCheck | WC_SEPCHARS, u"c\u030C", "c?", true},
        CompositeCase{"DiscardNonSpacing", kCheck | WC_DISCARDNS, u"c\u030Ca", "ca", false},
        CompositeCase{"DefaultCharForTheWholeSequence", kCheck | WC_DEFAULTCHAR, u"c\u030Ca", "?a",
                      true},
        CompositeCase{"SecondMarkAfterComposition", kCheck, u"e\u0301\u0308", "\xE9?", true},
        CompositeCase{"SecondMarkDiscarded", kCheck | WC_DISCARDNS, u"e\u0301\u0308", "\xE9",
                      false},
        CompositeCase{"LeadingMarkHasNoBase", kCheck, u"\u0301e", "?e", true},
        CompositeCase{"WithoutCheckMarksStaySeparate", 0, u"e\u0301", "e?", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Each flag set in the list must be refused with ERROR_INVALID_FLAGS and a zero result. The three
// modes alone lack WC_COMPOSITECHECK, two modes together conflict, and WC_ERR_INVALID_CHARS is
// refused for code page 1252.
TEST(WinCompositeCheckFlags, ModesNeedTheCheckAndExcludeEachOther)
{
    char out[8];
    for (DWORD flags :
         {DWORD{WC_DISCARDNS}, DWORD{WC_DEFAULTCHAR}, DWORD{WC_SEPCHARS},
          DWORD{WC_COMPOSITECHECK | WC_DISCARDNS | WC_DEFAULTCHAR}, DWORD{WC_ERR_INVALID_CHARS}}) {
        SetLastError(0);
        // Streaming flags makes a failure name the flag set that was accepted.
        EXPECT_EQ(WideCharToMultiByte(1252, flags, u"e", 1, out, 8, nullptr, nullptr), 0) << flags;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FLAGS}) << flags;
    }
}

// A default string from the caller replaces the separated mark where "?" would otherwise appear,
// so "c" plus a caron becomes "c_".
TEST(WinCompositeCheckFlags, CallersDefaultCharacterReplacesMarks)
{
    const auto converted = win_test::ToNarrow(1252, WC_COMPOSITECHECK, u"c\u030C", "_");
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, "c_");
}

}  // namespace
