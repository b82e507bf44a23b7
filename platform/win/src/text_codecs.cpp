/*
 * Converts between one-byte code pages, UTF-8 and UTF-16 by decoding to code points and
 * re-encoding them. Toward a code page, an AnsiWriter maps each code point, writes the default
 * character where no byte exists and remembers that it did; with a composite mode set, a base
 * letter and the marks after it go to PutComposite as one group. The UTF forms share Transcode,
 * and the ANSI and UTF-8 helpers pass through UTF-16.
 */
#include "win/text_codecs.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "code_page_text.h"
#include "code_pages.h"
#include "latin_letters.h"
#include "unicode.h"

namespace win::text {
namespace {

// One decoded UTF-16 code point; nothing stands for an unpaired surrogate.
using CodePoint = std::optional<char32_t>;

// Unpaired surrogates stay in place as empty entries, so the marks after a base can be looked
// ahead for by index.
std::vector<CodePoint> DecodeAll(std::u16string_view text)
{
    std::vector<CodePoint> points;
    for (std::size_t pos = 0; pos < text.size();)
        points.push_back(unicode::DecodeUtf16(text, pos));
    return points;
}

bool IsMark(const CodePoint &cp) { return cp && latin::IsCombiningMark(*cp); }

// Holds references to the page and options, so it must not outlive them.
class AnsiWriter {
public:
    AnsiWriter(const codepages::SingleBytePage &page, const AnsiOptions &options)
        : page_(page), options_(options)
    {}

    void Put(const CodePoint &cp)
    {
        // An unpaired surrogate and a code point the page lacks both become the default character.
        auto byte = cp ? codepages::FromUnicode(page_, *cp) : std::nullopt;
        if (byte) {
            out_ += static_cast<char>(*byte);
        } else {
            PutDefault();
        }
    }

    void PutDefault()
    {
        out_ += options_.defaultChar;
        usedDefault_ = true;
    }

    std::string &Text() { return out_; }
    bool UsedDefault() const { return usedDefault_; }

private:
    const codepages::SingleBytePage &page_;
    const AnsiOptions &options_;
    std::string out_;
    bool usedDefault_ = false;
};

// A base character followed by combining marks: first try to compose with the first mark,
// then deal with the marks that are left as the composite mode says.
void PutComposite(AnsiWriter &writer, CompositeCheck mode, char32_t base, const CodePoint *marks,
                  std::size_t markCount)
{
    // Needs at least one mark. Only the first mark is tried for composition; with two marks where
    // the first composes, rest is 1 and markCount 2, so the mode decides about the second.
    CodePoint head = base;
    std::size_t rest = 0;
    if (auto composed = latin::Compose(base, *marks[0])) {
        head = *composed;
        rest = 1;
    }
    if (rest == markCount) {
        writer.Put(head);
        return;
    }
    switch (mode) {
    case CompositeCheck::DefaultChar: writer.PutDefault(); return;
    case CompositeCheck::DiscardNonSpacing: writer.Put(head); return;
    case CompositeCheck::SeparateChars:
    case CompositeCheck::Off:
        writer.Put(head);
        // Each leftover mark goes through Put, which writes the default character for a mark the
        // page lacks.
        for (std::size_t i = rest; i < markCount; ++i)
            writer.Put(marks[i]);
        return;
    }
}

}  // namespace

std::u16string SingleByteToUtf16(const codepages::SingleBytePage &page, std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += codepages::ToUnicode(page, static_cast<unsigned char>(c));
    return out;
}

std::string Utf16ToSingleByte(const codepages::SingleBytePage &page, std::u16string_view text,
                              const AnsiOptions &options, bool *usedDefault)
{
    const std::vector<CodePoint> points = DecodeAll(text);
    AnsiWriter writer(page, options);
    for (std::size_t i = 0; i < points.size();) {
        const CodePoint &cp = points[i++];
        // A mark with no base before it, such as one at the very start, is written on its own.
        if (options.composite == CompositeCheck::Off || !cp || IsMark(cp)) {
            writer.Put(cp);
            continue;
        }
        std::size_t marksEnd = i;
        while (marksEnd < points.size() && IsMark(points[marksEnd]))
            ++marksEnd;
        if (marksEnd == i) {
            writer.Put(cp);
            continue;
        }
        // marksEnd - i is at least one here; i then skips past the marks just used.
        PutComposite(writer, options.composite, *cp, &points[i], marksEnd - i);
        i = marksEnd;
    }
    if (usedDefault) *usedDefault = writer.UsedDefault();
    return std::move(writer.Text());
}

namespace {

// Decodes every code point of one form and writes it in the other; ill-formed input becomes
// U+FFFD, or gives nothing when rejectInvalid is set.
template <class Out, class In, class Decode, class Append>
std::optional<Out> Transcode(In text, bool rejectInvalid, Decode decode, Append append)
{
    Out out;
    // One unit per input unit: an upper bound from UTF-8 to UTF-16, possibly short the other way.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // Each decoder consumes at least one unit, so the loop always ends.
        auto cp = decode(text, pos);
        if (!cp && rejectInvalid) return std::nullopt;
        append(out, cp.value_or(unicode::kReplacementCharacter));
    }
    return out;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, bool rejectInvalid)
{
    return Transcode<std::u16string>(utf8, rejectInvalid, unicode::DecodeUtf8,
                                     unicode::AppendUtf16);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool rejectInvalid)
{
    return Transcode<std::string>(text, rejectInvalid, unicode::DecodeUtf16, unicode::AppendUtf8);
}

bool IsValidUtf8(std::string_view bytes)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Runs of ASCII, the bulk of most texts, need no decoding: eight bytes at a time.
        uint64_t word = 0;
        // Reads eight bytes with memcpy, which needs no alignment; if any high bit is set, the
        // bytes are checked one at a time from pos.
        if (bytes.size() - pos >= sizeof word) {
            std::memcpy(&word, bytes.data() + pos, sizeof word);
            if ((word & kHighBits) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!unicode::DecodeUtf8(bytes, pos)) return false;
    }
    return true;
}

std::u16string AnsiToUtf16(std::string_view ansi)
{
    return SingleByteToUtf16(codepages::Ansi(), ansi);
}

std::string Utf16ToAnsi(std::u16string_view text, const AnsiOptions &options, bool *usedDefault)
{
    return Utf16ToSingleByte(codepages::Ansi(), text, options, usedDefault);
}

// The dereference holds because Transcode gives nothing only when rejectInvalid is set.
std::string AnsiToUtf8(std::string_view ansi) { return *Utf16ToUtf8(AnsiToUtf16(ansi)); }

// Ill-formed UTF-8 becomes U+FFFD first, which the page then maps or replaces with '?'.
std::string Utf8ToAnsi(std::string_view utf8) { return Utf16ToAnsi(*Utf8ToUtf16(utf8)); }

}  // namespace win::text
