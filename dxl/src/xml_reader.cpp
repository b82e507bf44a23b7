// The XML reader: a recursive-descent parser over the source bytes that keeps, for each
// element, where it stands in the source, so that what is not understood can be written back
// byte for byte.
#include "dxl/xml.h"

#include "win/text_codecs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace dxl {

namespace {

// Bytes from 0x80 up count as name characters, so a name in any non-ASCII script passes byte by
// byte; CheckUtf8 has already ensured those bytes form valid sequences.
bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The XML character ranges: tab, line feed, carriage return and everything from 0x20 up except the
// surrogates 0xD800 to 0xDFFF and 0xFFFE and 0xFFFF.
bool IsXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Goes through UTF-16. For 0x1F600: minus 0x10000 is 0xF600, high unit 0xD800 + 0x3D = 0xD83D, low
// unit 0xDC00 + 0x200 = 0xDE00. A failed conversion yields the empty string.
std::string CodePointToUtf8(std::uint32_t c)
{
    std::u16string units;
    if (c >= 0x10000) {
        c -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (c >> 10));
        units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        units += static_cast<char16_t>(c);
    }
    return win::text::Utf16ToUtf8(units).value_or(std::string());
}

// Holds a view of the source and a reference to the file name, so both must outlive it; ParseXml
// builds one per call. pos_ only ever moves forward.
class Parser {
public:
    Parser(std::string_view source, const std::string &file, const XmlLimits &limits)
        : source_(source), file_(file), limits_(limits)
    {}

    XmlDocument Parse()
    {
        if (source_.size() > limits_.maxBytes)
            throw Error(file_, 0,
                        "is larger than " + std::to_string(limits_.maxBytes) +
                            " bytes, the limit for a DXL document");
        CheckUtf8();
        if (source_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        XmlDocument document;
        // The declaration is recognised only when "<?xml" is followed by a blank, so
        // "<?xml-stylesheet ...?>" is left to SkipMisc as a processing instruction.
        if (Peek("<?xml") && pos_ + 5 < source_.size() && IsBlank(source_[pos_ + 5]))
            ReadDeclaration();
        // Only this call passes a place for the doctype name; after the root, ReadDoctype gets
        // null and refuses a DOCTYPE as misplaced.
        SkipMisc(&document.doctypeName);
        if (AtEnd()) Fail("the document has no root element");
        if (source_[pos_] != '<')
            Fail("not an XML document: found " + Found() + " where '<' was expected");
        document.root = ReadElement(1);
        SkipMisc(nullptr);
        if (!AtEnd()) Fail("content after the root element");
        return document;
    }

private:
    [[noreturn]] void Fail(const std::string &message) const
    {
        throw Error(file_, LineAt(pos_), message, ColumnAt(pos_));
    }

    // The column of an offset: characters (not bytes) from the start of its line, from 1.
    std::size_t ColumnAt(std::size_t offset) const
    {
        // lineStart is just past the last line feed before the offset, or 0 on the first line.
        // Each byte that is not a continuation byte (10xxxxxx) adds one: in the line "aé<" with
        // the offset at '<', 'a' and the lead byte of 'é' count, its second byte does not, giving
        // column 3.
        const std::size_t stop = std::min(offset, source_.size());
        const std::size_t lineStart = stop == 0
                                          ? 0
                                          : (source_.rfind('\n', stop - 1) == std::string_view::npos
                                                 ? 0
                                                 : source_.rfind('\n', stop - 1) + 1);
        std::size_t column = 1;
        for (std::size_t i = lineStart; i < stop; ++i) {
            if ((static_cast<unsigned char>(source_[i]) & 0xC0) != 0x80) ++column;
        }
        return column;
    }

    // What stands at the current position, for "found ... where ... was expected".
    std::string Found() const
    {
        if (AtEnd()) return "the end of the document";
        // Takes the lead byte and up to three continuation bytes, so a multi-byte character is
        // quoted whole.
        std::size_t length = 1;
        while (pos_ + length < source_.size() && length < 4 &&
               (static_cast<unsigned char>(source_[pos_ + length]) & 0xC0) == 0x80)
            ++length;
        const std::string_view character = source_.substr(pos_, length);
        if (character == "\n") return "a line break";
        if (static_cast<unsigned char>(character[0]) < 0x20) return "a control character";
        return "'" + std::string(character) + "'";
    }

    std::size_t LineAt(std::size_t offset) const
    {
        // Lines are counted from the last offset asked for, as parsing moves forward; an earlier
        // offset restarts the count from the start. Mutable so the const error helpers can update
        // it.
        if (offset < lineOffset_) {
            lineOffset_ = 0;
            line_ = 1;
        }
        const std::size_t stop = std::min(offset, source_.size());
        line_ += static_cast<std::size_t>(
            std::count(source_.begin() + static_cast<std::ptrdiff_t>(lineOffset_),
                       source_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        lineOffset_ = stop;
        return line_;
    }

    // A line feed is never part of a multi-byte sequence, so checking line by line finds the
    // line of the first ill-formed byte.
    void CheckUtf8() const
    {
        // Only an invalid document is rescanned line by line. The loop always throws: if the whole
        // is invalid some line alone is invalid, and the last line (stop is npos) takes the rest.
        if (win::text::IsValidUtf8(source_)) return;
        std::size_t start = 0;
        for (std::size_t line = 1;; ++line) {
            const std::size_t stop = source_.find('\n', start);
            if (!win::text::IsValidUtf8(source_.substr(start, stop - start)))
                throw Error(file_, line, "the document is not valid UTF-8");
            start = stop + 1;
        }
    }

    bool AtEnd() const { return pos_ >= source_.size(); }
    bool Peek(std::string_view text) const { return source_.substr(pos_, text.size()) == text; }

    void Expect(std::string_view text, const char *what)
    {
        if (!Peek(text)) Fail(std::string("expected ") + what + ", found " + Found());
        pos_ += text.size();
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(source_[pos_]))
            ++pos_;
    }

    // Moves past the next occurrence of terminator.
    void SkipPast(std::string_view terminator, const char *what)
    {
        const std::size_t found = source_.find(terminator, pos_);
        if (found == std::string_view::npos) Fail(std::string("unterminated ") + what);
        pos_ = found + terminator.size();
    }

    // A name starts with a letter, '_', ':' or a non-ASCII byte; digits, '-' and '.' may only
    // follow. An empty name fails.
    std::string ReadName()
    {
        const std::size_t start = pos_;
        if (AtEnd() || !IsNameStart(static_cast<unsigned char>(source_[pos_])))
            Fail("expected a name, found " + Found());
        while (!AtEnd() && IsNameChar(static_cast<unsigned char>(source_[pos_])))
            ++pos_;
        return std::string(source_.substr(start, pos_ - start));
    }

    // Returns the raw bytes between matching quotes, with no reference expansion or line-end
    // handling; only the declaration and the DOCTYPE use it.
    std::string ReadQuoted()
    {
        if (AtEnd() || (source_[pos_] != '\'' && source_[pos_] != '"'))
            Fail("expected a quoted value, found " + Found());
        const char quote = source_[pos_++];
        const std::size_t stop = source_.find(quote, pos_);
        if (stop == std::string_view::npos) Fail("unterminated quoted value");
        std::string raw(source_.substr(pos_, stop - pos_));
        pos_ = stop + 1;
        return raw;
    }

    void ReadDeclaration()
    {
        // Skips "<?xml"; the search for "?>" only makes an unterminated declaration fail before
        // its pseudo-attributes are read.
        pos_ += 5;
        const std::size_t stop = source_.find("?>", pos_);
        if (stop == std::string_view::npos) Fail("unterminated XML declaration");
        while (true) {
            SkipBlanks();
            if (Peek("?>")) break;
            const std::string name = ReadName();
            SkipBlanks();
            Expect("=", "'=' in the XML declaration");
            SkipBlanks();
            std::string value = ReadQuoted();
            // Lowercased so "UTF-8" and "utf8" pass; any other encoding fails, while version and
            // standalone values are read and not checked.
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name == "encoding" && value != "utf-8" && value != "utf8")
                Fail("the document is encoded in " + value + "; only UTF-8 is read");
        }
        pos_ += 2;
    }

    // The external subset is only named, never read. An internal subset is where entities
    // are declared, so a document with one is refused rather than read without them.
    void ReadDoctype(std::string *name)
    {
        // A null name means the DOCTYPE came after the root; a non-empty one, a second DOCTYPE.
        // The 9 skips "<!DOCTYPE".
        if (name == nullptr || !name->empty()) Fail("a misplaced document type declaration");
        pos_ += 9;
        SkipBlanks();
        *name = ReadName();
        while (true) {
            SkipBlanks();
            if (AtEnd()) Fail("unterminated document type declaration");
            const char c = source_[pos_];
            if (c == '>') break;
            if (c == '[')
                Fail("the document type declaration has an internal subset (entity "
                     "declarations); it is not accepted");
            // After the root name, SYSTEM or PUBLIC and their quoted identifiers are consumed as
            // names or quoted texts until '>'; any other token fails in ReadName.
            if (c == '\'' || c == '"')
                ReadQuoted();
            else
                ReadName();
        }
        ++pos_;
    }

    // Comments, processing instructions and blanks around the root element.
    void SkipMisc(std::string *doctypeName)
    {
        while (true) {
            SkipBlanks();
            if (Peek("<!--")) {
                SkipPast("-->", "comment");
            } else if (Peek("<?")) {
                SkipPast("?>", "processing instruction");
            } else if (Peek("<!DOCTYPE")) {
                ReadDoctype(doctypeName);
            } else {
                return;
            }
        }
    }

    // Appends the character a reference at pos_ ('&') stands for.
    void ReadReference(std::string &out)
    {
        const std::size_t semicolon = source_.find(';', pos_);
        // The ';' must come at most 12 bytes after the '&': "&amp;" has it 4 on, so a stray '&'
        // fails here instead of swallowing a later reference.
        if (semicolon == std::string_view::npos || semicolon - pos_ > 12)
            Fail("a '&' that starts no reference");
        const std::string_view name = source_.substr(pos_ + 1, semicolon - pos_ - 1);
        static const std::pair<std::string_view, char> predefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto &[entity, character] : predefined) {
            if (name == entity) {
                out += character;
                pos_ = semicolon + 1;
                return;
            }
        }
        if (name.size() < 2 || name[0] != '#')
            Fail("the entity \"" + std::string(name) +
                 "\" is not one of the five predefined ones; entities are not expanded");
        // Only a lowercase 'x' marks hex: "&#X41;" reads "X41" as decimal digits and fails as
        // malformed.
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            // The bound is checked before each multiply, so value stays within 32 bits: at most
            // 0x10FFFF * 16 + 15 before the next check fails it.
            if (digit < 0 || value > 0x10FFFF) Fail("a malformed character reference");
            value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
        }
        // "&#x;" has no digits and fails here; "&#233;" gives 233 and appends its UTF-8 bytes C3
        // A9.
        if (digits.empty() || !IsXmlChar(value))
            Fail("the character reference &" + std::string(name) + "; is no XML character");
        out += CodePointToUtf8(value);
        pos_ = semicolon + 1;
    }

    // Line ends become line feeds, as XML reads them.
    std::size_t AppendLiteral(std::string &out, std::size_t stop, bool attribute)
    {
        // Both CR LF and a lone CR become one line feed, the pair consuming two bytes. In
        // attribute values line feed and tab then become spaces; every other control byte fails.
        // pos_ ends at stop.
        for (; pos_ < stop; ++pos_) {
            char c = source_[pos_];
            if (c == '\r') {
                if (pos_ + 1 < stop && source_[pos_ + 1] == '\n') ++pos_;
                c = '\n';
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                Fail("a control character that XML does not allow");
            if (attribute && (c == '\n' || c == '\t')) c = ' ';
            out += c;
        }
        return pos_;
    }

    std::string ReadAttributeValue()
    {
        if (AtEnd() || (source_[pos_] != '\'' && source_[pos_] != '"'))
            Fail("expected a quoted attribute value, found " + Found());
        const char quote = source_[pos_++];
        std::string value;
        while (true) {
            // Alternates references and literal runs; each run stops at the quote, '<' or '&', so
            // the next pass of the loop decides what that byte means.
            if (AtEnd()) Fail("unterminated attribute value");
            const char c = source_[pos_];
            if (c == quote) break;
            if (c == '<') Fail("a '<' inside an attribute value");
            if (c == '&') {
                ReadReference(value);
                continue;
            }
            const std::size_t stop = source_.find_first_of(std::string{quote, '<', '&'}, pos_);
            AppendLiteral(value, stop == std::string_view::npos ? source_.size() : stop, true);
        }
        ++pos_;
        return value;
    }

    void AddText(XmlNode &parent, std::string text, bool cdata)
    {
        // Empty text makes no node. Text next to a text node of the same kind is merged, so
        // "<![CDATA[x]]><![CDATA[y]]>" yields one CDATA node "xy".
        if (text.empty()) return;
        if (!parent.children.empty() && parent.children.back().isText &&
            parent.children.back().cdata == cdata) {
            parent.children.back().text += text;
            return;
        }
        XmlNode node = XmlNode::Text(std::move(text));
        node.cdata = cdata;
        parent.children.push_back(std::move(node));
    }

    XmlNode ReadElement(std::size_t depth)
    {
        // The depth is checked before anything is read, the root being depth 1; each nested
        // element recurses with depth + 1.
        if (depth > limits_.maxDepth)
            Fail("elements nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
        XmlNode element;
        // begin and end bracket the element's bytes in the source, from its '<' to just past its
        // '/>' or closing '>'.
        element.begin = pos_;
        element.line = LineAt(pos_);
        ++pos_;
        element.name = ReadName();
        while (true) {
            // before catches a missing blank: after the name or an attribute, anything but blanks,
            // '>' or '/>' fails, so "<a x='1'y='2'>" is refused.
            const std::size_t before = pos_;
            SkipBlanks();
            if (Peek("/>")) {
                pos_ += 2;
                element.end = pos_;
                return element;
            }
            if (Peek(">")) break;
            if (pos_ == before)
                Fail("expected an attribute, '>' or '/>' in <" + element.name + ">, found " +
                     Found());
            // Checked before reading another attribute, so exactly maxAttributes are allowed and
            // one more fails.
            if (element.attributes.size() == limits_.maxAttributes)
                Fail("<" + element.name + "> has more than " +
                     std::to_string(limits_.maxAttributes) + " attributes");
            XmlAttribute attribute;
            attribute.name = ReadName();
            if (element.Attribute(attribute.name))
                Fail("the attribute " + attribute.name + " is given twice");
            SkipBlanks();
            Expect("=", "'=' after an attribute name");
            SkipBlanks();
            attribute.value = ReadAttributeValue();
            element.attributes.push_back(std::move(attribute));
        }
        ++pos_;
        ReadContent(element, depth);
        element.end = pos_;
        return element;
    }

    void ReadContent(XmlNode &element, std::size_t depth)
    {
        // text collects literal runs and references across comments and processing instructions,
        // so "a<!--c-->b" becomes one text "ab"; it is flushed before a CDATA section or child
        // element and at the close tag.
        std::string text;
        while (true) {
            if (AtEnd()) Fail("the element <" + element.name + "> is not closed");
            const char c = source_[pos_];
            if (c == '&') {
                ReadReference(text);
                continue;
            }
            if (c != '<') {
                const std::size_t stop = source_.find_first_of("<&", pos_);
                AppendLiteral(text, stop == std::string_view::npos ? source_.size() : stop, false);
                continue;
            }
            if (Peek("<![CDATA[")) {
                AddText(element, std::exchange(text, {}), false);
                // Inside CDATA, references are not expanded; line ends are still normalised and
                // control bytes still refused. AppendLiteral leaves pos_ at the "]]>", which is
                // then skipped.
                pos_ += 9;
                const std::size_t stop = source_.find("]]>", pos_);
                if (stop == std::string_view::npos) Fail("unterminated CDATA section");
                std::string data;
                AppendLiteral(data, stop, false);
                pos_ = stop + 3;
                AddText(element, std::move(data), true);
            } else if (Peek("<!--")) {
                SkipPast("-->", "comment");
            } else if (Peek("<?")) {
                SkipPast("?>", "processing instruction");
            } else if (Peek("</")) {
                AddText(element, std::move(text), false);
                pos_ += 2;
                // The close tag must repeat the name exactly; blanks are allowed before its '>',
                // as in "</a >".
                if (ReadName() != element.name)
                    Fail("the element <" + element.name + "> is closed by another name");
                SkipBlanks();
                Expect(">", "'>'");
                return;
            } else if (Peek("<!")) {
                // Any other "<!" here, a DOCTYPE included, is refused.
                Fail("a declaration inside an element");
            } else {
                AddText(element, std::exchange(text, {}), false);
                element.children.push_back(ReadElement(depth + 1));
            }
        }
    }

    std::string_view source_;
    const std::string &file_;
    XmlLimits limits_;
    std::size_t pos_ = 0;
    mutable std::size_t lineOffset_ = 0;
    mutable std::size_t line_ = 1;
};

}  // namespace

// The message reads file:line:column: message, e.g. "a.dxl:3:7: content after the root element";
// the column part is left out when column is 0.
Error::Error(std::string file, std::size_t line, const std::string &message, std::size_t column)
    : std::runtime_error(file + ":" + std::to_string(line) +
                         (column > 0 ? ":" + std::to_string(column) : std::string()) + ": " +
                         message),
      file_(std::move(file)), line_(line), column_(column)
{}

XmlDocument ParseXml(std::string_view source, const std::string &file, const XmlLimits &limits)
{
    return Parser(source, file, limits).Parse();
}

}  // namespace dxl
