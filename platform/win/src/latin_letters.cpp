/*
 * Holds one table pairing each precomposed letter with its base letter and combining mark, and
 * searches it both ways: Compose finds the letter for a pair, Decompose the pair for a letter,
 * each by linear scan. IsCombiningMark checks the range by value alone.
 */
#include "latin_letters.h"

#include <algorithm>
#include <iterator>

namespace win::latin {
namespace {

// The marks the table uses, each a combining diacritical code point, so IsCombiningMark accepts
// every one of them.
constexpr char32_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303,
                   kDiaeresis = 0x0308, kRing = 0x030A, kCaron = 0x030C, kCedilla = 0x0327;

struct Entry {
    char32_t letter;
    Decomposition parts;
};

// Each letter and each base/mark pair appears once here; a second entry for either would be
// unreachable, because both searches stop at the first match.
constexpr Entry kLetters[] = {
    {0x00C0, {'A', kGrave}},      {0x00C1, {'A', kAcute}},      {0x00C2, {'A', kCircumflex}},
    {0x00C3, {'A', kTilde}},      {0x00C4, {'A', kDiaeresis}},  {0x00C5, {'A', kRing}},
    {0x00C7, {'C', kCedilla}},    {0x00C8, {'E', kGrave}},      {0x00C9, {'E', kAcute}},
    {0x00CA, {'E', kCircumflex}}, {0x00CB, {'E', kDiaeresis}},  {0x00CC, {'I', kGrave}},
    {0x00CD, {'I', kAcute}},      {0x00CE, {'I', kCircumflex}}, {0x00CF, {'I', kDiaeresis}},
    {0x00D1, {'N', kTilde}},      {0x00D2, {'O', kGrave}},      {0x00D3, {'O', kAcute}},
    {0x00D4, {'O', kCircumflex}}, {0x00D5, {'O', kTilde}},      {0x00D6, {'O', kDiaeresis}},
    {0x00D9, {'U', kGrave}},      {0x00DA, {'U', kAcute}},      {0x00DB, {'U', kCircumflex}},
    {0x00DC, {'U', kDiaeresis}},  {0x00DD, {'Y', kAcute}},      {0x00E0, {'a', kGrave}},
    {0x00E1, {'a', kAcute}},      {0x00E2, {'a', kCircumflex}}, {0x00E3, {'a', kTilde}},
    {0x00E4, {'a', kDiaeresis}},  {0x00E5, {'a', kRing}},       {0x00E7, {'c', kCedilla}},
    {0x00E8, {'e', kGrave}},      {0x00E9, {'e', kAcute}},      {0x00EA, {'e', kCircumflex}},
    {0x00EB, {'e', kDiaeresis}},  {0x00EC, {'i', kGrave}},      {0x00ED, {'i', kAcute}},
    {0x00EE, {'i', kCircumflex}}, {0x00EF, {'i', kDiaeresis}},  {0x00F1, {'n', kTilde}},
    {0x00F2, {'o', kGrave}},      {0x00F3, {'o', kAcute}},      {0x00F4, {'o', kCircumflex}},
    {0x00F5, {'o', kTilde}},      {0x00F6, {'o', kDiaeresis}},  {0x00F9, {'u', kGrave}},
    {0x00FA, {'u', kAcute}},      {0x00FB, {'u', kCircumflex}}, {0x00FC, {'u', kDiaeresis}},
    {0x00FD, {'y', kAcute}},      {0x00FF, {'y', kDiaeresis}},  {0x0160, {'S', kCaron}},
    {0x0161, {'s', kCaron}},      {0x0178, {'Y', kDiaeresis}},  {0x017D, {'Z', kCaron}},
    {0x017E, {'z', kCaron}},
};

}  // namespace

bool IsCombiningMark(char32_t codePoint) { return codePoint >= 0x0300 && codePoint <= 0x036F; }

std::optional<char32_t> Compose(char32_t base, char32_t mark)
{
    // Example: base 'e' with kAcute yields U+00E9, and Decompose(U+00E9) returns 'e' with kAcute
    // again.
    auto found = std::find_if(std::begin(kLetters), std::end(kLetters), [&](const Entry &e) {
        return e.parts.base == base && e.parts.mark == mark;
    });
    // A pair the table lacks, such as 'B' with kAcute, gives nothing rather than a near match.
    if (found == std::end(kLetters)) return std::nullopt;
    return found->letter;
}

std::optional<Decomposition> Decompose(char32_t letter)
{
    auto found = std::find_if(std::begin(kLetters), std::end(kLetters),
                              [&](const Entry &e) { return e.letter == letter; });
    if (found == std::end(kLetters)) return std::nullopt;
    return found->parts;
}

}  // namespace win::latin
