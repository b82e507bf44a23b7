// The changed element written against its source: equal nodes as their bytes, the rest as
// WriteXml writes it, placed the way the source lays its content out.
#include "source_splice.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace dxl::detail {

namespace {

using Nodes = std::span<const XmlNode>;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool SameNode(const XmlNode &first, const XmlNode &second)
{
    if (first.isText != second.isText) return false;
    if (first.isText) return first.cdata == second.cdata && first.text == second.text;
    return first.name == second.name && first.attributes == second.attributes &&
           std::equal(first.children.begin(), first.children.end(), second.children.begin(),
                      second.children.end(), SameNode);
}

bool SameNodes(Nodes first, Nodes second)
{
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), SameNode);
}

// Blank text that breaks a line: the layout between elements standing on lines of their own,
// never a value (a value's line breaks are <break/>s).
bool IsLayoutText(const XmlNode &node)
{
    return node.isText && node.text.find('\n') != std::string::npos &&
           std::all_of(node.text.begin(), node.text.end(), IsBlank);
}

// One attribute of a start tag in the source: [begin, end) from the blanks before its name,
// value the offset of its opening quote.
struct SourceAttribute {
    std::size_t begin = 0;
    std::size_t value = 0;
    std::size_t end = 0;
};

// A start tag in the source, read again for where its parts stand. The element was read from
// this very source, so the tag is well formed.
struct StartTag {
    std::size_t nameEnd = 0;
    std::vector<SourceAttribute> attributes;  // in the order of the element's attributes
    std::size_t close = 0;                    // the blanks and "/>" or ">" that end it
    std::size_t end = 0;
    bool empty = false;  // "/>": the element has no content and no end tag

    StartTag(std::string_view source, const XmlNode &element)
    {
        std::size_t pos = element.begin + 1 + element.name.size();
        nameEnd = pos;
        while (true) {
            const std::size_t blanks = pos;
            while (IsBlank(source[pos]))
                ++pos;
            if (source[pos] == '>' || source[pos] == '/') {
                close = blanks;
                empty = source[pos] == '/';
                end = pos + (empty ? 2 : 1);
                return;
            }
            while (source[pos] != '\'' && source[pos] != '"')
                ++pos;
            const std::size_t value = pos;
            pos = source.find(source[value], value + 1) + 1;
            attributes.push_back({blanks, value, pos});
        }
    }
};

// What the runs of one element's content are written against.
struct Layout {
    const XmlNode &original;
    std::size_t contentBegin;
    bool lined;  // elements on lines of their own
};

class Splicer {
public:
    explicit Splicer(std::string_view source) : source_(source) {}

    // The patched element against its original, or written anew without one.
    void Element(std::string &out, const XmlNode &patched, const XmlNode *original) const
    {
        if (!original || patched.name != original->name) {
            AppendXml(out, patched);
            return;
        }
        if (SameNode(patched, *original)) {
            Copy(out, original->begin, original->end);
            return;
        }
        const StartTag tag(source_, *original);
        AppendStartTag(out, patched, *original, tag);
        const bool ownEnd = !patched.children.empty() || !tag.empty;
        if (!ownEnd) {
            Copy(out, tag.close, tag.end);
            return;
        }
        if (tag.empty) {
            Copy(out, tag.close, tag.end - 2);
            out += '>';
            for (const XmlNode &child : patched.children)
                AppendXml(out, child);
            out += "</" + patched.name + '>';
            return;
        }
        Copy(out, tag.close, tag.end);
        const std::size_t contentEnd = source_.rfind("</", original->end - 1);
        Children(out, patched, *original, tag.end, contentEnd);
        Copy(out, contentEnd, original->end);
    }

private:
    void Copy(std::string &out, std::size_t begin, std::size_t end) const
    {
        out.append(source_.substr(begin, end - begin));
    }

    // The start tag up to its closing blanks: attributes as read where they are unchanged, a
    // changed value rewritten in its place, a removed one gone with its blanks, new ones at
    // the end. Attributes in another order than read get the tag written anew.
    void AppendStartTag(std::string &out, const XmlNode &patched, const XmlNode &original,
                        const StartTag &tag) const
    {
        std::string text(source_.substr(original.begin, tag.nameEnd - original.begin));
        std::size_t kept = 0;
        bool inOrder = true;
        for (std::size_t i = 0; i < original.attributes.size() && inOrder; ++i) {
            const XmlAttribute &was = original.attributes[i];
            const std::string *now = patched.Attribute(was.name);
            if (!now) continue;
            inOrder = kept < patched.attributes.size() && patched.attributes[kept].name == was.name;
            ++kept;
            const SourceAttribute &at = tag.attributes[i];
            if (*now == was.value) {
                text.append(source_.substr(at.begin, at.end - at.begin));
            } else {
                // The blanks, the name and the quotes as read, the value escaped as WriteXml
                // escapes it; in double quotes unless it holds one.
                std::string written;
                AppendXmlAttribute(written, {was.name, *now});
                std::string value = written.substr(written.find('=') + 1);
                if (source_[at.value] == '"' && value.find('"') == std::string::npos)
                    value.front() = value.back() = '"';
                text.append(source_.substr(at.begin, at.value - at.begin));
                text.append(value);
            }
        }
        for (std::size_t i = kept; i < patched.attributes.size() && inOrder; ++i) {
            inOrder = !original.Attribute(patched.attributes[i].name);
            AppendXmlAttribute(text, patched.attributes[i]);
        }
        if (!inOrder) {
            text = '<' + patched.name;
            for (const XmlAttribute &attribute : patched.attributes)
                AppendXmlAttribute(text, attribute);
        }
        out += text;
    }

    // The content of an element kept by name: children taken over from the original (their
    // offsets say which) are anchors; the runs between them are written against the source
    // between the anchors' originals.
    void Children(std::string &out, const XmlNode &patched, const XmlNode &original,
                  std::size_t contentBegin, std::size_t contentEnd) const
    {
        const Nodes now(patched.children);
        const Nodes was(original.children);
        const Layout layout{original, contentBegin, LaidOutInLines(original)};
        std::size_t nowFrom = 0;
        std::size_t wasFrom = 0;
        std::size_t regionBegin = contentBegin;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const std::optional<std::size_t> anchor = OriginalOf(now[i], was, wasFrom);
            if (!anchor) continue;
            Run(out, now.subspan(nowFrom, i - nowFrom), was.subspan(wasFrom, *anchor - wasFrom),
                regionBegin, was[*anchor].begin, layout);
            Element(out, now[i], &was[*anchor]);
            nowFrom = i + 1;
            wasFrom = *anchor + 1;
            regionBegin = was[*anchor].end;
        }
        Run(out, now.subspan(nowFrom), was.subspan(wasFrom), regionBegin, contentEnd, layout);
    }

    // The index of the original child a patched one was taken over from, at or after from.
    static std::optional<std::size_t> OriginalOf(const XmlNode &node, Nodes was, std::size_t from)
    {
        if (node.isText || node.end == 0) return std::nullopt;
        for (std::size_t i = from; i < was.size(); ++i) {
            if (!was[i].isText && was[i].begin == node.begin && was[i].end == node.end &&
                was[i].name == node.name)
                return i;
        }
        return std::nullopt;
    }

    // Elements on lines of their own: only line-breaking blanks between the children.
    static bool LaidOutInLines(const XmlNode &element)
    {
        bool anyElement = false;
        for (const XmlNode &child : element.children) {
            if (child.isText && !IsLayoutText(child)) return false;
            anyElement = anyElement || !child.isText;
        }
        return anyElement;
    }

    // A run of patched children against what stood in the source between the same anchors,
    // [begin, end), whose nodes are was.
    void Run(std::string &out, Nodes now, Nodes was, std::size_t begin, std::size_t end,
             const Layout &layout) const
    {
        if (SameNodes(now, was)) {
            Copy(out, begin, end);
            return;
        }
        const auto isElement = [](const XmlNode &node) { return !node.isText; };
        const bool elementsMoved = std::any_of(now.begin(), now.end(), isElement) ||
                                   std::any_of(was.begin(), was.end(), isElement);
        if (layout.lined && elementsMoved &&
            std::all_of(now.begin(), now.end(),
                        [](const XmlNode &node) { return !node.isText || IsLayoutText(node); })) {
            LinedRun(out, now, was, begin, end, layout);
            return;
        }
        // Content that only grew at one end keeps what it had as read.
        if (!was.empty() && now.size() > was.size() && SameNodes(now.first(was.size()), was)) {
            Copy(out, begin, end);
            Written(out, now.subspan(was.size()), {});
            return;
        }
        if (!was.empty() && now.size() > was.size() && SameNodes(now.last(was.size()), was)) {
            Written(out, now.first(now.size() - was.size()), {});
            Copy(out, begin, end);
            return;
        }
        Written(out, now, was);
    }

    // Nodes written anew. An element takes the place of the original element of its name at
    // its position among the elements, so what it kept of that one stays as read; text keeps
    // the original text's form (CDATA or escaped).
    void Written(std::string &out, Nodes now, Nodes was) const
    {
        std::vector<const XmlNode *> wasElements;
        const XmlNode *wasText = nullptr;
        for (const XmlNode &node : was) {
            if (!node.isText)
                wasElements.push_back(&node);
            else if (!wasText)
                wasText = &node;
        }
        std::size_t elements = 0;
        for (const XmlNode &node : now) {
            if (node.isText) {
                XmlNode text = node;
                if (wasText) text.cdata = wasText->cdata;
                AppendXml(out, text);
                continue;
            }
            const XmlNode *counterpart =
                elements < wasElements.size() ? wasElements[elements] : nullptr;
            ++elements;
            Element(out, node, counterpart);
        }
    }

    // Elements on lines of their own: each owns the blanks before it. A removed element takes
    // its blanks along; a new one gets those of its neighbours; the blanks before the next
    // anchor (or the end tag) stay. New elements between two kept ones go after what follows
    // the first on its line (a comment), which stays there.
    void LinedRun(std::string &out, Nodes now, Nodes was, std::size_t begin, std::size_t end,
                  const Layout &layout) const
    {
        std::vector<const XmlNode *> removed;
        for (const XmlNode &node : was) {
            if (!node.isText) removed.push_back(&node);
        }
        const auto blanksBefore = [&](std::size_t index) {
            const std::size_t from = index == 0 ? begin : removed[index - 1]->end;
            return source_.substr(from, removed[index]->begin - from);
        };
        const std::string_view separator = Separator(layout, begin);
        // Where the elements go in the blanks and comments between the anchors.
        std::size_t at = removed.empty() ? begin : removed.back()->end;
        if (removed.empty()) {
            const std::size_t lineBreak = source_.substr(begin, end - begin).find('\n');
            at = lineBreak == std::string_view::npos ? end : begin + lineBreak;
            if (at > begin && source_[at - 1] == '\r') --at;
            Copy(out, begin, at);
        }
        std::size_t index = 0;
        for (const XmlNode &node : now) {
            if (node.isText) continue;
            const XmlNode *counterpart = index < removed.size() && removed[index]->name == node.name
                                             ? removed[index]
                                             : nullptr;
            out.append(counterpart ? blanksBefore(index) : separator);
            Element(out, node, counterpart);
            ++index;
        }
        Copy(out, at, end);
    }

    // The blanks that put a new element on a line of its own: those before the last original
    // element ahead of the run (the first one's for a run at the start), comments left out.
    std::string_view Separator(const Layout &layout, std::size_t runBegin) const
    {
        std::size_t gapBegin = layout.contentBegin;
        std::string_view gap;
        bool found = false;
        for (const XmlNode &child : layout.original.children) {
            if (child.isText) continue;
            if (!found || child.begin < runBegin)
                gap = source_.substr(gapBegin, child.begin - gapBegin);
            found = true;
            if (child.begin >= runBegin) break;
            gapBegin = child.end;
        }
        std::size_t start = gap.size();
        while (start > 0 && IsBlank(gap[start - 1]))
            --start;
        return gap.substr(start);
    }

    std::string_view source_;
};

}  // namespace

std::string SpliceElement(const XmlNode &patched, const XmlNode &original, std::string_view source)
{
    std::string out;
    out.reserve(original.end - original.begin + 64);
    Splicer(source).Element(out, patched, &original);
    return out;
}

}  // namespace dxl::detail
