/*
 * Decodes and encodes standard padded base64 as DXL uses it. Both directions share one alphabet;
 * decoding goes through a reverse table built from it at compile time. The decoder packs each four
 * characters into a 24-bit group and writes one to three bytes, depending on how much padding
 * closed the group. The encoder does the reverse, three bytes to four characters, and breaks lines
 * as it writes.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace dxl::detail {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

// Every byte starts as kNotInAlphabet, so only the 64 alphabet characters map to a 6-bit value.
constexpr std::array<int, 256> DecodingTable()
{
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDecoding = DecodingTable();

bool IsLayout(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    for (const char c : text) {
        if (IsLayout(c)) continue;
        if (c == '=') {
            // Padding fills the last group only: "xx==" or "xxx=".
            if (inGroup < 2 + padding) return std::nullopt;
            ++padding;
            // A pad adds six zero bits, so the real bits stay at the top of the group: with "=="
            // only the top 8 bits become a byte.
            group <<= 6;
        } else {
            const int value = kDecoding[static_cast<unsigned char>(c)];
            if (value == kNotInAlphabet || padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        if (++inGroup < 4) continue;
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
        group = 0;
        inGroup = 0;
        // Setting padding to 3 rejects anything after: a later '=' fails at inGroup < 5, and any
        // letter fails on padding > 0.
        if (padding > 0) padding = 3;  // nothing may follow a padded group
    }
    // Leftover characters, such as the last two of six, do not fill a group.
    if (inGroup != 0) return std::nullopt;
    return bytes;
}

std::string EncodeBase64Lines(std::string_view bytes, std::size_t lineWidth)
{
    std::string text;
    // For example, 4 bytes give 8 characters, plus their line ends and one more line end.
    text.reserve((bytes.size() + 2) / 3 * 4 * (lineWidth + 1) / lineWidth + 1);
    std::size_t column = 0;
    const auto put = [&](char c) {
        text += c;
        if (++column == lineWidth) {
            text += '\n';
            column = 0;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[(group >> 18) & 0x3F]);
        put(kAlphabet[(group >> 12) & 0x3F]);
        put(left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        put(left > 2 ? kAlphabet[group & 0x3F] : '=');
    }
    // A last line that is shorter than lineWidth still gets its "\n".
    if (column != 0) text += '\n';
    return text;
}

}  // namespace dxl::detail
