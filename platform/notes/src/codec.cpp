/*
 * Converts item values, rich text and design titles to and from the forms the store keeps.
 * Encoding writes a 32-bit little-endian count, then either length-prefixed strings or raw numbers
 * and times copied in host byte order. Decoding reads through a bounds-checked Reader and fails on
 * short input, implausible counts, leftover bytes, invalid UTF-8 or embedded NULs. A title is a
 * name plus aliases separated by '|'. The key functions trim and fold case so that lookups ignore
 * both.
 */
#include "codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text.h"

namespace lnimpl::codec {
namespace {

using notes::admin::Item;
using notes::admin::ItemType;
using notes::admin::RichTextElement;

constexpr std::string_view kRichTextMagic = "RTB1";

// Writes the least significant byte first, whatever the host order: 0x01020304 becomes the bytes
// 04 03 02 01.
void PutU32(std::string &out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void PutBytes(std::string &out, std::string_view s)
{
    PutU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Copies the value's bytes in host order, unlike PutU32, so stored numbers and times follow the
// byte order of the machine that wrote them.
template <class T>
void PutRaw(std::string &out, T v)
{
    char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof(T));
    out.append(buf, sizeof(T));
}

// Bounds-checked reader over untrusted bytes.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U32(uint32_t &v)
    {
        if (Remaining() < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
        pos_ += 4;
        return true;
    }
    bool U8(uint8_t &v)
    {
        if (Remaining() < 1) return false;
        v = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    // A length larger than what remains fails before any copy. A string containing invalid UTF-8
    // or a NUL is still consumed but reported as a failure, which ends the decode.
    bool Text(std::string &s)
    {
        uint32_t len;
        if (!U32(len) || len > Remaining()) return false;
        s.assign(bytes_.substr(pos_, len));
        pos_ += len;
        return text::IsValidUtf8(s) && s.find('\0') == std::string::npos;
    }
    template <class T>
    bool Raw(T &v)
    {
        if (Remaining() < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool Literal(std::string_view s)
    {
        // substr clamps at the end of the input, so a short input compares unequal instead of
        // being read past.
        if (bytes_.substr(pos_, s.size()) != s) return false;
        pos_ += s.size();
        return true;
    }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A count is plausible only if each element needs at least minBytes of what is left.
bool Count(Reader &r, uint32_t &n, std::size_t minBytes)
{
    // Example: with 20 bytes left and minBytes 8, any count above 2 is rejected, so a forged huge
    // count cannot make resize allocate far more than the input could fill.
    return r.U32(n) && n <= r.Remaining() / minBytes;
}

// Only spaces and tabs are trimmed; an all-blank string gives an empty one.
std::string Trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string EncodeValue(const Item &item)
{
    std::string out;
    switch (item.type) {
    case ItemType::Text:
    case ItemType::TextList:
        PutU32(out, static_cast<uint32_t>(item.texts.size()));
        for (const auto &t : item.texts)
            PutBytes(out, t);
        break;
    case ItemType::Number:
    case ItemType::NumberList:
        PutU32(out, static_cast<uint32_t>(item.numbers.size()));
        for (double d : item.numbers)
            PutRaw(out, d);
        break;
    case ItemType::Time:
        PutU32(out, static_cast<uint32_t>(item.times.size()));
        for (int64_t t : item.times)
            PutRaw(out, t);
        break;
    case ItemType::RichText: out = EncodeRichText(item.richText); break;
    }
    return out;
}

bool DecodeValue(std::string_view bytes, Item &item)
{
    Reader r(bytes);
    uint32_t n = 0;
    switch (item.type) {
    case ItemType::Text:
    case ItemType::TextList:
        // Each string needs at least its 4-byte length prefix, hence 4 as the minimum per element.
        if (!Count(r, n, 4)) return false;
        item.texts.resize(n);
        for (auto &t : item.texts)
            if (!r.Text(t)) return false;
        // AtEnd rejects trailing bytes, so an encoding with extra data after the last value does
        // not decode.
        return r.AtEnd();
    case ItemType::Number:
    case ItemType::NumberList:
        if (!Count(r, n, sizeof(double))) return false;
        item.numbers.resize(n);
        // Count has already shown that n values fit, so these reads cannot run short, which is why
        // their results go unchecked.
        for (auto &d : item.numbers)
            r.Raw(d);
        return r.AtEnd();
    case ItemType::Time:
        if (!Count(r, n, sizeof(int64_t))) return false;
        item.times.resize(n);
        for (auto &t : item.times)
            r.Raw(t);
        return r.AtEnd();
    // Rich text decodes from the whole byte string, because its encoding carries its own magic and
    // count.
    case ItemType::RichText: return DecodeRichText(bytes, item.richText);
    }
    return false;
}

std::string EncodeRichText(const std::vector<RichTextElement> &elements)
{
    // Layout: the magic, the count, then for each element a kind byte, a 32-bit field type for
    // Field elements only, and the length-prefixed text.
    std::string out(kRichTextMagic);
    PutU32(out, static_cast<uint32_t>(elements.size()));
    for (const auto &e : elements) {
        out += static_cast<char>(e.kind);
        if (e.kind == RichTextElement::Kind::Field) PutU32(out, static_cast<uint32_t>(e.fieldType));
        PutBytes(out, e.text);
    }
    return out;
}

bool DecodeRichText(std::string_view bytes, std::vector<RichTextElement> &out)
{
    Reader r(bytes);
    uint32_t n;
    // 5 bytes is the smallest element: one kind byte plus the 4-byte length of an empty text.
    if (!r.Literal(kRichTextMagic) || !Count(r, n, 5)) return false;
    std::vector<RichTextElement> elements(n);
    for (auto &e : elements) {
        uint8_t kind;
        // Only kind bytes 1 to 3 are accepted; any other value fails the decode.
        if (!r.U8(kind) || kind < 1 || kind > 3) return false;
        e.kind = static_cast<RichTextElement::Kind>(kind);
        if (e.kind == RichTextElement::Kind::Field) {
            uint32_t type;
            // A field type above 0xFFFF is rejected, so every decoded field type fits in 16 bits.
            if (!r.U32(type) || type > 0xFFFF) return false;
            e.fieldType = static_cast<int>(type);
        }
        if (!r.Text(e.text)) return false;
    }
    if (!r.AtEnd()) return false;
    // out is replaced only after a complete successful decode, so any failure leaves it unchanged.
    out = std::move(elements);
    return true;
}

// The first part, trimmed, is the name even when empty; later parts are trimmed aliases, and empty
// ones are dropped. Example: " Form A | a ||b" gives the name "Form A" and the aliases "a" and
// "b".
Title DecodeTitle(std::string_view title)
{
    Title t;
    bool first = true;
    std::size_t start = 0;
    while (true) {
        const auto bar = title.find('|', start);
        const auto part = Trim(title.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (first)
            t.name = part;
        else if (!part.empty())
            t.aliases.push_back(part);
        first = false;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return t;
}

// Without aliases the name is returned alone, with no trailing '|'.
std::string EncodeTitle(const Title &title)
{
    const std::string aliases = JoinAliases(title);
    return aliases.empty() ? title.name : title.name + '|' + aliases;
}

std::string JoinAliases(const Title &title)
{
    std::string out;
    for (const auto &a : title.aliases) {
        if (!out.empty()) out += '|';
        out += a;
    }
    return out;
}

std::string NameKey(std::string_view text) { return text::FoldCase(Trim(text)); }

// The folded name comes first, then the aliases. Empty and duplicate keys are left out, so the
// name "Main" with the alias "MAIN" gives one key.
std::vector<std::string> TitleKeys(const Title &title)
{
    std::vector<std::string> keys;
    const auto add = [&keys](const std::string &part) {
        std::string key = text::FoldCase(part);
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    };
    add(title.name);
    for (const auto &a : title.aliases)
        add(a);
    return keys;
}

// Blank text matches nothing, not even a title with an empty name. Otherwise the text is trimmed
// and folded, then compared with each key. Example: "  main " matches the title "Main|m".
bool TitleMatches(const Title &title, std::string_view text)
{
    const std::string wanted = NameKey(text);
    if (wanted.empty()) return false;
    const auto keys = TitleKeys(title);
    return std::find(keys.begin(), keys.end(), wanted) != keys.end();
}

}  // namespace lnimpl::codec
