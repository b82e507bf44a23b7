/*
 * Text helpers for reports and logs: JSON string quoting, finding and escaping characters that do
 * not show on screen, and ISO-8601 UTC timestamps. The Unicode-aware functions walk the text with
 * CodePointAt, which decodes one well-formed UTF-8 sequence at a time and reports anything else as
 * a bad byte for the caller to step over by one.
 */
#include "rollout/text_formats.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

namespace rollout {

std::string JsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

namespace {

// The code point at `at` and its length in bytes; nothing for bytes that are no UTF-8.
std::optional<std::pair<char32_t, std::size_t>> CodePointAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
    // The lead byte fixes the length; 0x80 to 0xC1 (continuations and overlong two-byte leads) and
    // 0xF5 up (past U+10FFFF) are refused.
    const std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    // The lead keeps its low bits under mask 0x1F, 0x0F or 0x07. E.g. C3 A9: 0xC3 & 0x1F = 3, then
    // (3 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and UTF-16
    // surrogates are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return std::pair{value, length};
}

}  // namespace

// C0 controls, DEL, C1 controls, the line and paragraph separators, and the bidirectional
// embedding, override and isolate marks.
bool IsInvisibleControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool HoldsInvisibleControl(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto point = CodePointAt(text, at);
        // A bad byte is skipped alone, so a valid sequence right after it is still checked.
        if (!point) {
            ++at;
            continue;
        }
        if (IsInvisibleControl(point->first)) return true;
        at += point->second;
    }
    return false;
}

std::string EscapedLine(std::string_view text, bool escapedBackslash)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto point = CodePointAt(text, at);
        char escaped[16];
        if (!point) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            out += escaped;
            ++at;
            continue;
        }
        const auto [c, length] = *point;
        if (c == '\\' && escapedBackslash) {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80 && IsInvisibleControl(c)) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            out += escaped;
        } else if (IsInvisibleControl(c)) {
            std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string UtcTime(int64_t milliseconds)
{
    // Milliseconds below a second are dropped; 0 gives "1970-01-01T00:00:00Z". gmtime_r is the
    // POSIX form.
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string UtcNow()
{
    using namespace std::chrono;
    return UtcTime(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace rollout
