/*
 * Turns a registry Tree into the text of Windows registry exports and reads that text back.
 * Writing walks each root's keys in name order, emitting a "[path]" line and one line per value; a
 * value is written as a quoted text, a dword or hex bytes, whichever keeps its exact bytes.
 * Reading is done by Reader, which takes the text line by line, checks the store header, opens or
 * creates the key of each "[...]" line and adds the value lines below it to that key. Every
 * malformed line becomes a TextError carrying the line's number.
 */
#include "registry_text.h"

#include <cstdio>
#include <optional>

#include "com/text.h"
#include "win/text_codecs.h"

namespace com::registry {
namespace {

// Control characters cannot stand inside a quoted line, so texts holding them are written
// as hex(1) bytes instead; the value survives unchanged either way.
bool printable(std::u16string_view text)
{
    for (char16_t c : text) {
        // Paired surrogates are refused here too, so any text holding one is written as hex(1).
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return false;
    }
    return true;
}

void appendQuoted(std::string &out, std::u16string_view text)
{
    out.push_back('"');
    for (char c : com::utf16ToUtf8(text)) {
        // Only the quote and the backslash are escaped; these are the only two escapes
        // Reader::quoted accepts.
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendHex(std::string &out, const char *prefix, const std::vector<BYTE> &data)
{
    out += prefix;
    char buf[4];
    for (size_t i = 0; i < data.size(); ++i) {
        // The first byte has no comma before it, so bytes 01 and ab give "01,ab" and no data gives
        // an empty list.
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", data[i]);
        out += buf;
    }
}

void appendValue(std::string &out, const Value &value, std::string_view newline)
{
    // The empty name is the default value, written @; Reader refuses an empty quoted name, so ""
    // never appears.
    if (value.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, value.name);
    }
    out += '=';
    // Only REG_SZ data that plainString accepts, with no control characters, is quoted; other
    // REG_SZ data falls through to the generic hex(type) branch below.
    auto text = value.type == REG_SZ ? plainString(value.data) : std::nullopt;
    if (text && printable(*text)) {
        appendQuoted(out, *text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char buf[16];
        // The four stored bytes are little-endian: 2a,00,00,00 gives 42, written "dword:0000002a".
        const DWORD v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                        (static_cast<DWORD>(value.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        out += buf;
    } else if (value.type == REG_BINARY) {
        appendHex(out, "hex:", value.data);
    } else {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
        appendHex(out, prefix, value.data);
    }
    out += newline;
}

// Each key's section, then its children's in name order. The walk keeps its own list of keys
// still to write, so the depth of the tree never becomes the depth of the call stack.
void appendSections(std::string &out, const Key &top, const std::u16string &topPath,
                    std::string_view newline, bool skipBareTop)
{
    std::vector<std::pair<const Key *, std::u16string>> pending{{&top, topPath}};
    while (!pending.empty()) {
        auto [key, path] = std::move(pending.back());
        pending.pop_back();
        // Only the top key may be skipped, and only when it has no values; its children still get
        // sections, and the reader recreates the missing parents from their paths. An empty key
        // below the top always keeps its section, so it survives a rewrite.
        const bool bare = skipBareTop && key == &top && key->values().empty();
        if (!bare) {
            out += '[';
            out += com::utf16ToUtf8(path);
            out += ']';
            out += newline;
            for (const auto &value : key->values())
                appendValue(out, value, newline);
            out += newline;
        }
        const auto children = key->children();
        // The children are pushed in reverse, so the first by name is popped first and the output
        // stays in name order, each key before its descendants.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.emplace_back(*child, path + u'\\' + (*child)->name());
        }
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Tree read()
    {
        std::string_view line;
        // The header must be the exact first line; any other first line, or an empty file, is
        // refused.
        if (!nextLine(line) || line != kStoreHeader) {
            fail("the file does not start with \"" + std::string(kStoreHeader) + "\"");
        }
        Key *current = nullptr;
        while (nextLine(line)) {
            // Lines starting with ';' are comments. A value line is always nonempty here, so
            // value() may read line[0].
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '[') {
                current = &section(line);
            } else {
                if (!current) fail("a value before the first [key] line");
                value(*current, line);
            }
        }
        return std::move(tree_);
    }

private:
    [[noreturn]] void fail(const std::string &message) const { throw TextError(lineNo_, message); }

    bool nextLine(std::string_view &line)
    {
        if (pos_ >= text_.size()) return false;
        // A last line without a newline is still read. A text ending in a newline yields no extra
        // empty line, because pos_ then equals the text's size.
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        // Lines ending in CR LF are read like lines ending in LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++lineNo_;
        return true;
    }

    Key &section(std::string_view line)
    {
        if (line.back() != ']') fail("a [key] line without its closing ]");
        // For "[]" the name is empty, splitKeyPath returns an empty list, and the line is refused
        // below.
        const auto parts = splitKeyPath(nameText(line.substr(1, line.size() - 2)));
        if (!parts || parts->empty()) fail("an empty or malformed key name");
        // The first part must name a root; the limits of keyPathFault apply only to the parts
        // below it.
        const auto root = rootFromName(parts->front());
        if (!root) fail("unknown root key \"" + com::utf16ToUtf8(parts->front()) + "\"");
        const std::span<const std::u16string> below(parts->begin() + 1, parts->end());
        if (const auto fault = keyPathFault(below)) fail(*fault);
        Key *key = &tree_.root(*root);
        bool created = false;
        // A key named by a second section is the same key; its values join the ones already read,
        // and duplicates among them are refused in value().
        for (const auto &part : below)
            key = &key->childOrCreate(part, created);
        return *key;
    }

    // A key or value name from the file. The writer only writes valid UTF-8; other bytes would
    // not come back as themselves at the next write.
    std::u16string nameText(std::string_view utf8) const
    {
        // Ill-formed UTF-8 (encoded surrogates included) is refused, not read as U+FFFD.
        std::optional<std::u16string> name = win::text::Utf8ToUtf16(utf8, /*rejectInvalid=*/true);
        if (!name) fail(std::string(kRefusedCharacters));
        return *std::move(name);
    }

    // The UTF-8 of a quoted text starting at line[pos]; pos ends after the closing quote.
    std::string quoted(std::string_view line, size_t &pos)
    {
        std::string raw;
        ++pos;
        while (pos < line.size() && line[pos] != '"') {
            if (line[pos] == '\\') {
                // A backslash must be followed by a quote or another backslash. A backslash at the
                // very end of the line is refused too.
                if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) {
                    fail("an unknown escape in a quoted text");
                }
            }
            raw.push_back(line[pos++]);
        }
        if (pos >= line.size()) fail("a quoted text without its closing quote");
        ++pos;
        return raw;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::vector<BYTE> hexBytes(std::string_view text)
    {
        std::vector<BYTE> data;
        size_t i = 0;
        while (i < text.size()) {
            // Each byte needs exactly two hex digits, so "1,ab" is refused.
            if (i + 2 > text.size() || hexDigit(text[i]) < 0 || hexDigit(text[i + 1]) < 0) {
                fail("malformed hex data");
            }
            data.push_back(static_cast<BYTE>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])));
            i += 2;
            if (i < text.size()) {
                // A trailing comma is refused. An empty list is allowed and gives no bytes.
                if (text[i] != ',' || i + 1 == text.size()) fail("malformed hex data");
                ++i;
            }
        }
        return data;
    }

    void value(Key &key, std::string_view line)
    {
        size_t pos = 0;
        std::u16string name;
        // line[0] decides the form: @ for the default value, or a quoted name.
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            name = nameText(quoted(line, pos));
            if (name.empty()) fail("an empty value name (the default value is written @)");
            if (const auto fault = valueNameFault(name)) fail(*fault);
        } else {
            fail("neither a [key] line nor a value line");
        }
        if (pos >= line.size() || line[pos] != '=') fail("a value name without =");
        ++pos;
        // Duplicates are found ignoring case, because Key::value compares names that way.
        if (key.value(name)) fail("the value \"" + com::utf16ToUtf8(name) + "\" appears twice");
        const std::string_view data = line.substr(pos);
        if (!data.empty() && data[0] == '"') {
            size_t end = pos;
            const auto text = com::utf8ToUtf16(quoted(line, end));
            // Only the closing quote may end a quoted value; anything after it is refused.
            if (end != line.size()) fail("text after the closing quote");
            key.setValue(name, REG_SZ, stringData(text));
        } else if (data.substr(0, 6) == "dword:") {
            const auto digits = data.substr(6);
            // Exactly eight digits are taken, and eight hex digits always fit in a DWORD.
            if (digits.size() != 8) fail("a dword needs eight hex digits");
            DWORD v = 0;
            for (char c : digits) {
                if (hexDigit(c) < 0) fail("a dword needs eight hex digits");
                v = v * 16 + static_cast<DWORD>(hexDigit(c));
            }
            key.setValue(name, REG_DWORD,
                         {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8),
                          static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)});
        } else if (data.substr(0, 4) == "hex:") {
            key.setValue(name, REG_BINARY, hexBytes(data.substr(4)));
        } else if (data.substr(0, 4) == "hex(") {
            const size_t close = data.find("):");
            if (close == std::string_view::npos || close == 4) fail("malformed hex(type) data");
            DWORD type = 0;
            for (char c : data.substr(4, close - 4)) {
                // The check runs before the shift, so the type never passes 32 bits; leading zeros
                // are accepted, so "hex(0007):" gives type 7.
                if (hexDigit(c) < 0 || type > 0x0FFFFFFF) fail("malformed hex(type) data");
                type = type * 16 + static_cast<DWORD>(hexDigit(c));
            }
            key.setValue(name, type, hexBytes(data.substr(close + 2)));
        } else {
            fail("unknown value data");
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
    Tree tree_;
};

}  // namespace

std::string writeSections(std::string_view header, const Key &key, const std::u16string &path,
                          std::string_view newline)
{
    std::string out(header);
    out += newline;
    out += newline;
    // The key itself always gets a section here, even when it holds no values.
    appendSections(out, key, path, newline, false);
    return out;
}

std::string writeStore(const Tree &tree)
{
    std::string out(kStoreHeader);
    // The store always ends its lines with "\n", whatever line ending it was read with.
    out += "\n\n";
    // Roots are written in kRoots order; a root with no values gets no section of its own.
    for (Root root : kRoots) {
        appendSections(out, tree.root(root), std::u16string(rootName(root)), "\n", true);
    }
    return out;
}

Tree readStore(std::string_view text) { return Reader(text).read(); }

}  // namespace com::registry
