#include "win/case_folding.h"

#include <algorithm>

#include "unicode.h"

namespace win::text {
namespace {

constexpr char32_t kCaseDistance = 0x20;  // ASCII and Latin-1 capitals to small letters
constexpr char32_t kCapitalYDiaeresis = 0x178, kSmallYDiaeresis = 0xFF;

bool InRange(char32_t cp, char32_t first, char32_t last) { return cp >= first && cp <= last; }

// Latin Extended-A pairs a capital with the small letter right after it; where the pairs start
// on an even code point the capital is even, elsewhere it is odd.
bool PairsFromEven(char32_t cp)
{
    return InRange(cp, 0x100, 0x12F) || InRange(cp, 0x132, 0x137) || InRange(cp, 0x14A, 0x177);
}
bool PairsFromOdd(char32_t cp) { return InRange(cp, 0x139, 0x148) || InRange(cp, 0x179, 0x17E); }

bool IsCapital(char32_t cp)
{
    if (InRange(cp, 'A', 'Z') || cp == kCapitalYDiaeresis) return true;
    if (InRange(cp, 0xC0, 0xDE)) return cp != 0xD7;  // the multiplication sign is no letter
    if (PairsFromEven(cp)) return cp % 2 == 0;
    if (PairsFromOdd(cp)) return cp % 2 == 1;
    return false;
}

// The capital whose small letter cp is: derived from the folding, so both directions agree.
char32_t UpperCase(char32_t cp)
{
    const char32_t capital = cp == kSmallYDiaeresis ? kCapitalYDiaeresis
                             : cp < 0x100           ? cp - kCaseDistance
                                                    : cp - 1;
    return capital != cp && FoldCase(capital) == cp ? capital : cp;
}

}  // namespace

char32_t FoldCase(char32_t cp)
{
    if (!IsCapital(cp)) return cp;
    if (cp == kCapitalYDiaeresis) return kSmallYDiaeresis;
    return cp < 0x100 ? cp + kCaseDistance : cp + 1;
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        if (const auto cp = unicode::DecodeUtf8(utf8, pos)) {
            unicode::AppendUtf8(out, FoldCase(*cp));
        } else {
            out.append(utf8.substr(start, pos - start));
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view first, std::string_view second)
{
    std::size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        const auto a = static_cast<unsigned char>(first[i]);
        const auto b = static_cast<unsigned char>(second[j]);
        if (a < 0x80 && b < 0x80) {
            if (a != b && FoldCase(char32_t{a}) != FoldCase(char32_t{b})) return false;
            ++i;
            ++j;
            continue;
        }
        const std::size_t firstStart = i, secondStart = j;
        const auto x = unicode::DecodeUtf8(first, i);
        const auto y = unicode::DecodeUtf8(second, j);
        if (x && y) {
            if (FoldCase(*x) != FoldCase(*y)) return false;
        } else if (x || y ||
                   first.substr(firstStart, i - firstStart) !=
                       second.substr(secondStart, j - secondStart)) {
            return false;
        }
    }
    return i == first.size() && j == second.size();
}

// Every letter with a case partner lies in the Basic Multilingual Plane, so code units can be
// compared one by one: surrogates are never letters and keep their order.
int CompareIgnoringCase(std::u16string_view first, std::u16string_view second)
{
    const auto unitLess = [](char16_t a, char16_t b) { return UpperCase(a) < UpperCase(b); };
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                     unitLess)) {
        return -1;
    }
    return std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                        unitLess)
               ? 1
               : 0;
}

}  // namespace win::text
