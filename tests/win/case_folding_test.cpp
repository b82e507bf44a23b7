// The one case-folding rule: which letters fold, that the Notes client's stored name index
// stays readable (the rule's results never change silently), and the case-blind order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support/ill_formed_texts.h"
#include "win/case_folding.h"

namespace {

using win::text::CompareIgnoringCase;
using win::text::EqualsIgnoringCase;
using win::text::FoldCase;

TEST(CaseFolding, LettersWithAPartnerFoldToTheSmallLetter)
{
    const struct {
        char32_t capital, small;
    } pairs[] = {
        {U'A', U'a'},           {U'Z', U'z'},           {0xC0, 0xE0} /* À */,
        {0xDE, 0xFE} /* Þ */,   {0x100, 0x101} /* Ā */, {0x132, 0x133} /* Ĳ */,
        {0x139, 0x13A} /* Ĺ */, {0x10C, 0x10D} /* Č */, {0x14A, 0x14B} /* Ŋ */,
        {0x178, 0xFF} /* Ÿ */,  {0x17D, 0x17E} /* Ž */,
    };
    for (const auto &p : pairs) {
        EXPECT_EQ(FoldCase(p.capital), p.small) << std::hex << std::uint32_t(p.capital);
        EXPECT_EQ(FoldCase(p.small), p.small) << std::hex << std::uint32_t(p.small);
    }
}

TEST(CaseFolding, OtherCharactersAreOnlyTheirOwnCase)
{
    const char32_t unchanged[] = {
        0xD7 /* × */,  0xDF /* ß */,  0x130 /* İ */, 0x131 /* ı */, 0x138 /* ĸ */,
        0x149 /* ŉ */, 0x17F /* ſ */, 0x3A3 /* Σ */, 0x414 /* Д */, U'@',
        U'[',          U'_',          0xD800,        0x1F600,
    };
    for (char32_t c : unchanged)
        EXPECT_EQ(FoldCase(c), c) << std::hex << std::uint32_t(c);
}

// Database files of the Notes client keep names folded by this rule. The digest covers the
// folded value of every code point; it was taken from the rule those files were written with,
// so a different result means the files' name index would have to be rebuilt.
TEST(CaseFolding, EveryCodePointFoldsAsStoredNameIndexesExpect)
{
    std::uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a
    int folded = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char32_t f = FoldCase(c);
        folded += f != c;
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (f >> shift) & 0xFF;
            digest *= 0x100000001b3ull;
        }
    }
    EXPECT_EQ(folded, 118);
    EXPECT_EQ(digest, 0x35AC055E94C45A4Aull);
}

TEST(CaseFolding, Utf8TextsFoldAndKeepIllFormedBytes)
{
    EXPECT_EQ(FoldCase(std::string_view("\xC4\x8Crka \xC3\x89T\xC3\x89")),
              "\xC4\x8Drka \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(FoldCase(std::string_view("A\xED\xA0\x80Z\xFF")), "a\xED\xA0\x80z\xFF");
    EXPECT_EQ(FoldCase(std::string_view("\xC5\xB8")), "\xC3\xBF");  // Ÿ to ÿ changes the length
    EXPECT_EQ(FoldCase(std::string_view("")), "");
}

// Equality without folded copies answers as comparing the folded texts does, for every pair
// of well-formed and ill-formed texts, letters of other scripts and texts of unequal length.
TEST(CaseFolding, EqualityIgnoringCaseAgreesWithTheFoldedTexts)
{
    std::vector<std::string> texts = {"",
                                      "Form",
                                      "FORM",
                                      "form ",
                                      "\xC4\x8Crka",
                                      "\xC4\x8Drka",
                                      "\xC5\xB8",
                                      "\xC3\xBF",
                                      "\xCE\xA3",
                                      "\xCF\x83",
                                      "A\xED\xA0\x80Z",
                                      "a\xED\xA0\x80z",
                                      "a\xED\xA0\x81z",
                                      "\xC3",
                                      "\xC3"
                                      "A",
                                      "\xC3"
                                      "a"};
    for (const auto &row : illformed::kByteTexts)
        texts.emplace_back(row.bytes);
    for (const std::string &first : texts) {
        for (const std::string &second : texts) {
            SCOPED_TRACE(first + " | " + second);
            EXPECT_EQ(EqualsIgnoringCase(first, second), FoldCase(first) == FoldCase(second));
        }
    }
    EXPECT_TRUE(EqualsIgnoringCase("$Title", "$TITLE"));
    EXPECT_TRUE(EqualsIgnoringCase("\xC4\x8Crka", "\xC4\x8DRKA"));
    EXPECT_FALSE(EqualsIgnoringCase("\xCE\xA3", "\xCF\x83"));  // Greek does not fold
}

TEST(CaseFolding, ComparisonIgnoresCaseAndOrdersByCapitals)
{
    EXPECT_EQ(CompareIgnoringCase(u"CLSID", u"clsid"), 0);
    EXPECT_EQ(CompareIgnoringCase(u"\u010Crka", u"\u010Drka"), 0);
    EXPECT_EQ(CompareIgnoringCase(u"\u0178", u"\u00FF"), 0);
    EXPECT_NE(CompareIgnoringCase(u"\u03A3", u"\u03C3"), 0);  // Greek does not fold
    EXPECT_LT(CompareIgnoringCase(u"abc", u"ABD"), 0);
    EXPECT_LT(CompareIgnoringCase(u"ab", u"ABC"), 0);
    EXPECT_GT(CompareIgnoringCase(u"b", u"A"), 0);
    // As Windows orders registry keys: '_' comes after the letters, not between the cases.
    EXPECT_LT(CompareIgnoringCase(u"zeta", u"_x"), 0);
    EXPECT_GT(CompareIgnoringCase(u"_x", u"Zeta"), 0);
}

}  // namespace
