/*
 * Decodes and encodes single code points in UTF-8 and UTF-16, moving a caller's position through
 * the text. DecodeUtf8 asks ClassifyLead for the sequence length and the allowed range of the
 * first continuation byte, which is how overlong forms, surrogates and values above U+10FFFF are
 * refused. A failed decode returns nothing and leaves pos at the first unit it did not consume.
 */
#include "unicode.h"

namespace win::unicode {
namespace {

constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

struct LeadByte {
    int continuationCount;
    char32_t payload;
    unsigned char secondMin;  // first continuation byte range excludes overlongs,
    unsigned char secondMax;  // encoded surrogates and values above U+10FFFF
};

// Order matters: E0 and ED are caught before the general E1 to EF range. C0, C1, F5 and above, and
// bare continuation bytes have no entry.
std::optional<LeadByte> ClassifyLead(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF) return LeadByte{1, char32_t(b & 0x1F), 0x80, 0xBF};
    if (b == 0xE0) return LeadByte{2, char32_t(b & 0x0F), 0xA0, 0xBF};
    if (b == 0xED) return LeadByte{2, char32_t(b & 0x0F), 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return LeadByte{2, char32_t(b & 0x0F), 0x80, 0xBF};
    if (b == 0xF0) return LeadByte{3, char32_t(b & 0x07), 0x90, 0xBF};
    if (b == 0xF4) return LeadByte{3, char32_t(b & 0x07), 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return LeadByte{3, char32_t(b & 0x07), 0x80, 0xBF};
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t &pos)
{
    // Needs pos < text.size(); the lead is always consumed, so a bad byte cannot stall the caller.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    auto kind = ClassifyLead(lead);
    if (!kind) return std::nullopt;
    char32_t codePoint = kind->payload;
    unsigned char min = kind->secondMin, max = kind->secondMax;
    for (int i = 0; i < kind->continuationCount; ++i) {
        if (pos >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[pos]);
        // A bad continuation byte is left unconsumed, so the next call starts from it. Example: C3
        // A9 gives (0x03 << 6) | 0x29 = U+00E9.
        if (next < min || next > max) return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++pos;
        min = 0x80;
        max = 0xBF;
    }
    return codePoint;
}

std::optional<char32_t> DecodeUtf16(std::u16string_view text, std::size_t &pos)
{
    const char16_t unit = text[pos++];
    if (unit < kHighSurrogateFirst || unit > kSurrogateLast) return unit;
    // A lone low surrogate, or a high one at the end, fails after one unit.
    if (unit >= kLowSurrogateFirst || pos >= text.size()) return std::nullopt;
    const char16_t low = text[pos];
    // A high surrogate followed by a non-low unit fails without consuming that unit. D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (low < kLowSurrogateFirst || low > kSurrogateLast) return std::nullopt;
    ++pos;
    return kFirstSupplementary + ((char32_t(unit) - kHighSurrogateFirst) << 10) +
           (char32_t(low) - kLowSurrogateFirst);
}

void AppendUtf8(std::string &out, char32_t cp)
{
    // Anything from 0x10000 up takes the four-byte form, so values must stay at or below U+10FFFF,
    // as the decoders give.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string &out, char32_t cp)
{
    if (cp < kFirstSupplementary) {
        out += static_cast<char16_t>(cp);
        return;
    }
    // Reverses DecodeUtf16: U+1F600 becomes 0xF600, split into D800 + 0x3D and DC00 + 0x200.
    cp -= kFirstSupplementary;
    out += static_cast<char16_t>(kHighSurrogateFirst + (cp >> 10));
    out += static_cast<char16_t>(kLowSurrogateFirst + (cp & 0x3FF));
}

}  // namespace win::unicode
