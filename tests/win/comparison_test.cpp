// CompareString and lstrcmpi: accented 1252 letters equal their other case when case is
// ignored, and texts sort as a user expects (symbols, digits, letters; accents next to the
// base letter).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "test_support/environment_variable.h"
#include "win/winapi.h"

namespace {

int CompareAnsi(DWORD flags, const std::string &a, const std::string &b)
{
    return CompareStringA(LOCALE_USER_DEFAULT, flags, a.c_str(), -1, b.c_str(), -1);
}

// Capital and small letters of 1252 beyond ASCII: the Latin-1 block (0xC0..0xDE against
// 0xE0..0xFE, without the multiplication and division signs) and the pairs in 0x80..0x9F.
std::vector<std::pair<char, char>> AccentedCasePairs()
{
    std::vector<std::pair<char, char>> pairs;
    for (unsigned upper = 0xC0; upper <= 0xDE; ++upper) {
        if (upper == 0xD7) continue;
        pairs.emplace_back(static_cast<char>(upper), static_cast<char>(upper + 0x20));
    }
    pairs.emplace_back('\x8A', '\x9A');  // Š š
    pairs.emplace_back('\x8C', '\x9C');  // Œ œ
    pairs.emplace_back('\x8E', '\x9E');  // Ž ž
    pairs.emplace_back('\x9F', '\xFF');  // Ÿ ÿ
    return pairs;
}

TEST(WinCompareString, EveryLetterEqualsItsOtherCaseIgnoringCase)
{
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, std::string(1, c), std::string(1, char(c - 32))),
                  CSTR_EQUAL)
            << c;
    }
    for (const auto &[upper, lower] : AccentedCasePairs()) {
        const std::string capital = std::string("x") + upper + "y",
                          small = std::string("X") + lower + "Y";
        EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, capital, small), CSTR_EQUAL)
            << std::hex << unsigned(static_cast<unsigned char>(upper));
        EXPECT_NE(CompareAnsi(0, capital, small), CSTR_EQUAL) << "case counts without the flag";
    }
}

TEST(WinCompareString, AccentsAreNotCase)
{
    EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, "\xE4pfel", "APFEL"), CSTR_GREATER_THAN);
    EXPECT_EQ(CompareAnsi(NORM_IGNORECASE | NORM_IGNORENONSPACE, "\xE4pfel", "APFEL"), CSTR_EQUAL);
    EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, "\xE9t\xE9", "\xC9T\xC9"), CSTR_EQUAL);
}

TEST(WinCompareString, SortsAsAUserExpects)
{
    // Symbols before digits before letters; an accented letter right after its base letter,
    // never after 'z'; digits compare one by one.
    const std::vector<std::string> expected = {
        "!",
        "#1",
        "1",
        "10",
        "2",
        "a",
        "\xE4",
        "ab",
        "\xC4"
        "b",
        "ac",
        "e",
        "\xE9",
        "ez",
        "oe",
        "\x9C",
        "of",
        "s",
        "\x9A",
        "sz",
        "z",
        "\x9E",
        "Zebra",
    };
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, expected[i], expected[i + 1]), CSTR_LESS_THAN)
            << expected[i] << " before " << expected[i + 1];
        EXPECT_EQ(CompareAnsi(NORM_IGNORECASE, expected[i + 1], expected[i]), CSTR_GREATER_THAN);
    }
    std::vector<std::string> shuffled = expected;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(shuffled.begin(), shuffled.end(), [](const auto &a, const auto &b) {
        return CompareAnsi(NORM_IGNORECASE, a, b) == CSTR_LESS_THAN;
    });
    EXPECT_EQ(shuffled, expected);
}

TEST(WinCompareString, LowerCaseSortsBeforeUpperCase)
{
    EXPECT_EQ(CompareAnsi(0, "a", "A"), CSTR_LESS_THAN);
    EXPECT_EQ(CompareAnsi(0, "Ab", "ac"), CSTR_LESS_THAN) << "letters decide before case";
}

TEST(WinCompareString, CountsLimitTheTexts)
{
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "abcdef", 3, "ABCxyz", 3),
              CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "abc", 2, "ab", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "", -1, "a", -1), CSTR_LESS_THAN);
}

TEST(WinCompareString, WideTextsComposeMarks)
{
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"caf\u00E9", -1, u"cafe\u0301", -1),
              CSTR_EQUAL);
    EXPECT_EQ(
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u0160KODA", -1, u"s\u030Ckoda", -1),
        CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u00C4", -1, u"\u00E4", -1),
              CSTR_EQUAL);
}

// Case is the suite's one folding rule also for letters outside the code page: Latin
// Extended-A letters have a case, Greek ones are told apart by their letters.
TEST(WinCompareString, CaseFollowsTheOneFoldingRule)
{
    EXPECT_EQ(
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u010Crka", -1, u"\u010Drka", -1),
        CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"\u010Drka", -1, u"\u010Crka", -1),
              CSTR_LESS_THAN);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"\u010Crka", -1, u"\u010Dt", -1),
              CSTR_LESS_THAN)
        << "letters decide before case";
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u0178", -1, u"\u00FF", -1),
              CSTR_EQUAL);
    EXPECT_NE(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u03A3", -1, u"\u03C3", -1),
              CSTR_EQUAL);
}

TEST(WinCompareString, IgnoreSymbols)
{
    EXPECT_EQ(CompareAnsi(NORM_IGNORESYMBOLS, "co-op", "coop"), CSTR_EQUAL);
    EXPECT_EQ(CompareAnsi(0, "co-op", "coop"), CSTR_LESS_THAN);
}

TEST(WinCompareString, BadArgumentsFail)
{
    SetLastError(0);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "a", -1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    SetLastError(0);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", -1, nullptr, -1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    SetLastError(0);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0x40000000, "a", -1, "a", -1), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FLAGS});
}

TEST(WinLstrcmpi, ReturnsSignOfTheOrder)
{
    EXPECT_EQ(lstrcmpiA("Local", "LOCAL"), 0);
    EXPECT_LT(lstrcmpiA("apple", "Banana"), 0);
    EXPECT_GT(lstrcmpiA("Z\xFCrich", "zurich"), 0);
    EXPECT_EQ(lstrcmpiA("\xC4RGER", "\xE4rger"), 0);
    EXPECT_LT(lstrcmpiA(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
}

TEST(WinLstrlen, CountsCodeUnits)
{
    EXPECT_EQ(lstrlenA("\xE4pfel"), 5);
    EXPECT_EQ(lstrlenW(u"\U0001F600"), 2);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

// A language with letters of its own orders them as its users expect; English and C keep the
// suite's order, accents next to their base letter.
TEST(WinCompareString, ALanguageSortsByItsOwnAlphabet)
{
    const struct {
        const char *locale;
        DWORD flags;
        std::u16string first, second;
        int expected;
    } cases[] = {
        {"sl_SI.UTF-8", 0, u"cz", u"\u010Das", CSTR_LESS_THAN},  // č is a letter after c
        {"hr_HR.UTF-8", 0, u"sz", u"\u0161al", CSTR_LESS_THAN},  // and š after s
        {"sv_SE.UTF-8", 0, u"zebra", u"\u00E4pple", CSTR_LESS_THAN},
        {"de_DE.UTF-8", 0, u"\u00E4pfel", u"zebra", CSTR_LESS_THAN},
        {"C", 0, u"\u00E4pple", u"zebra", CSTR_LESS_THAN},
        {"en_US.UTF-8", 0, u"\u00E4pple", u"zebra", CSTR_LESS_THAN},
        {"sl_SI.UTF-8", NORM_IGNORECASE, u"\u010CAS", u"\u010Das", CSTR_EQUAL},
        {"sl_SI.UTF-8", 0, u"\u010CAS", u"\u010Das", CSTR_GREATER_THAN},
        // Ignoring accents is the suite's order in every language.
        {"sl_SI.UTF-8", NORM_IGNORENONSPACE, u"caf\u00E9", u"cafe", CSTR_EQUAL},
    };
    for (const auto &c : cases) {
        test_support::ScopedEnvironmentVariable locale("LC_ALL", c.locale);
        const auto length = [](const std::u16string &text) {
            return static_cast<int>(text.size());
        };
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.first.c_str(), length(c.first),
                                 c.second.c_str(), length(c.second)),
                  c.expected)
            << c.locale << " flags " << c.flags;
    }
}

}  // namespace
