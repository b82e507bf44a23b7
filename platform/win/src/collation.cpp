#include "collation.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "code_pages.h"
#include "latin_letters.h"
#include "unicode.h"
#include "win/case_folding.h"

namespace win::collation {
namespace {

// Primary weights: the group decides first, the position inside the group second.
constexpr std::uint32_t kSymbolGroup = 0x1000000;
constexpr std::uint32_t kDigitGroup = 0x2000000;
constexpr std::uint32_t kLetterGroup = 0x3000000;
constexpr std::uint32_t kOtherGroup = 0x4000000;  // characters outside the ANSI repertoire

// Secondary weights besides the combining marks (which weigh 1..0x70 by their code).
constexpr std::uint32_t kNoMark = 0;
constexpr std::uint32_t kStroke = 0x80;
constexpr std::uint32_t kLigature = 0x81;
constexpr std::uint32_t kSuperscript = 0x82;
constexpr std::uint32_t kHook = 0x83;

struct Element {
    std::uint32_t primary;
    std::uint32_t secondary;
    bool upper;
    bool symbol;
};

// Letters of the code page that are not base letter + one combining mark.
struct SpecialLetter {
    char32_t codePoint;
    const char *sortsAs;  // ASCII letters or digits
    std::uint32_t mark;
};

// Small letters only: a capital weighs as its small letter (see AppendElements).
constexpr SpecialLetter kSpecialLetters[] = {
    {0x00E6, "ae", kLigature},   {0x0153, "oe", kLigature},   {0x00DF, "ss", kLigature},
    {0x00FE, "th", kLigature},   {0x00F8, "o", kStroke},      {0x00F0, "d", kStroke},
    {0x0192, "f", kHook},        {0x00AA, "a", kSuperscript}, {0x00BA, "o", kSuperscript},
    {0x00B9, "1", kSuperscript}, {0x00B2, "2", kSuperscript}, {0x00B3, "3", kSuperscript},
};

std::uint32_t MarkWeight(char32_t mark) { return mark - 0x2FF; }

bool AppendAscii(std::vector<Element> &out, char32_t c, std::uint32_t mark)
{
    if (c >= 'a' && c <= 'z') {
        out.push_back({kLetterGroup + (c - 'a'), mark, false, false});
    } else if (c >= '0' && c <= '9') {
        out.push_back({kDigitGroup + (c - '0'), mark, false, false});
    } else {
        return false;
    }
    return true;
}

void AppendSmallLetterElements(std::vector<Element> &out, char32_t c)
{
    if (AppendAscii(out, c, kNoMark)) return;
    if (auto parts = latin::Decompose(c)) {
        AppendAscii(out, parts->base, MarkWeight(parts->mark));
        return;
    }
    auto special = std::find_if(std::begin(kSpecialLetters), std::end(kSpecialLetters),
                                [&](const SpecialLetter &s) { return s.codePoint == c; });
    if (special != std::end(kSpecialLetters)) {
        std::uint32_t mark = special->mark;  // marks the first element only
        for (const char *p = special->sortsAs; *p; ++p, mark = kNoMark)
            AppendAscii(out, char32_t(*p), mark);
        return;
    }
    // The order must not change with the ANSI page, so the Western page's characters are the
    // symbols everywhere.
    static const codepages::SingleBytePage &western = *codepages::Find(1252);
    if (c < 0x80 || codepages::FromUnicode(western, c)) {
        out.push_back({kSymbolGroup + c, kNoMark, false, true});
        return;
    }
    out.push_back({kOtherGroup + c, kNoMark, false, false});
}

// Which letters are capitals is the one case-folding rule's answer: a capital weighs as its
// small letter, marked upper case.
void AppendElements(std::vector<Element> &out, char32_t c)
{
    const char32_t small = text::FoldCase(c);
    const std::size_t first = out.size();
    AppendSmallLetterElements(out, small);
    if (small == c) return;
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].upper = true;
}

std::vector<Element> SortElements(std::u16string_view text, const Options &options)
{
    std::vector<Element> elements;
    elements.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = unicode::DecodeUtf16(text, pos).value_or(unicode::kReplacementCharacter);
        // A decomposed accent weighs like the precomposed letter's accent.
        if (latin::IsCombiningMark(c) && !elements.empty()) {
            elements.back().secondary = elements.back().secondary * 0x100 + MarkWeight(c);
            continue;
        }
        AppendElements(elements, c);
    }
    if (options.ignoreSymbols) {
        std::erase_if(elements, [](const Element &e) { return e.symbol; });
    }
    return elements;
}

template <typename Weight>
int CompareLevel(const std::vector<Element> &a, const std::vector<Element> &b, Weight weight)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto wa = weight(a[i]), wb = weight(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int Compare(std::u16string_view first, std::u16string_view second, const Options &options)
{
    const auto a = SortElements(first, options), b = SortElements(second, options);
    if (int r = CompareLevel(a, b, [](const Element &e) { return e.primary; })) return r;
    if (!options.ignoreNonSpace) {
        if (int r = CompareLevel(a, b, [](const Element &e) { return e.secondary; })) return r;
    }
    if (!options.ignoreCase) {
        // Lower case sorts before upper case.
        if (int r = CompareLevel(a, b, [](const Element &e) { return e.upper; })) return r;
    }
    return 0;
}

}  // namespace win::collation
