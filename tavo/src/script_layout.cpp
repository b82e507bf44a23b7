/*
 * Answers whether a line stands in a given LotusScript section, or inside a given Sub in it, by
 * walking the text line by line and keeping track of which section the last marker line opened.
 * AnyLine does the walking and hands each line, with its section flag, to a visitor. The two
 * public checks differ only in that visitor. Words splits a line into the keywords that IsSubLine
 * and IsEndSubLine compare without case.
 */
#include "script_layout.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tavo {

namespace {

constexpr std::string_view kMarkerStart = "'++LotusScript Development Environment:";

bool SameWord(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal also compares lengths, so "Sub" matches "sub" but not "Subs".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line's words before any comment: runs of characters other than blanks and "(".
class Words {
public:
    // Everything from the first apostrophe on is a comment and is dropped, so words in a trailing
    // comment are never read.
    explicit Words(std::string_view line) : rest_(line.substr(0, line.find('\''))) {}

    std::string_view Next()
    {
        const auto start = std::find_if_not(rest_.begin(), rest_.end(), IsBlank);
        const auto end =
            std::find_if(start, rest_.end(), [](char c) { return IsBlank(c) || c == '('; });
        const std::string_view word(start, end);
        // The one delimiter that ended the word is skipped, so "Sub Initialize(x)" yields "Sub",
        // then "Initialize", then "x)".
        rest_ = std::string_view(end == rest_.end() ? end : end + 1, rest_.end());
        return word;
    }

private:
    std::string_view rest_;
};

bool IsSubLine(std::string_view line, std::string_view subName)
{
    Words words(line);
    std::string_view word = words.Next();
    // An optional Public or Private before Sub is passed over, so "Private Sub Initialize" counts
    // as the Sub line too.
    if (SameWord(word, "Public") || SameWord(word, "Private")) word = words.Next();
    return SameWord(word, "Sub") && SameWord(words.Next(), subName);
}

bool IsEndSubLine(std::string_view line)
{
    Words words(line);
    return SameWord(words.Next(), "End") && SameWord(words.Next(), "Sub");
}

// Calls visit(line, inSection) for each line of text that is no marker line, where inSection
// tells whether the line stands in a section opened by sectionMarker, and visit(nullopt, ...)
// for each marker line. Stops at the first visit that returns true.
template <class Visit>
bool AnyLine(std::string_view text, std::string_view sectionMarker, Visit &&visit)
{
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with(kMarkerStart)) {
            // After the marker's text only ":" or the line end may follow: a marker ending
            // "2:2:Initialize" opens the section for "...2:2:Initialize:1:10" but not for
            // "...2:2:InitializeAll".
            const std::string_view after = line.substr(std::min(sectionMarker.size(), line.size()));
            inSection = line.starts_with(sectionMarker) && (after.empty() || after[0] == ':');
            // Marker lines reach the visitor as nullopt, and its result is ignored there, so a
            // marker line never stops the walk.
            visit(std::nullopt, inSection);
            continue;
        }
        if (visit(std::optional(line), inSection)) return true;
    }
    return false;
}

}  // namespace

bool HasLineInSection(std::string_view text, std::string_view sectionMarker,
                      std::string_view lineStart)
{
    return AnyLine(text, sectionMarker, [&](std::optional<std::string_view> line, bool inSection) {
        return inSection && line && line->starts_with(lineStart);
    });
}

bool HasLineInSub(std::string_view text, std::string_view sectionMarker, std::string_view subName,
                  std::string_view lineStart)
{
    bool inSub = false;
    return AnyLine(text, sectionMarker, [&](std::optional<std::string_view> line, bool inSection) {
        if (!line || !inSection) {
            inSub = false;  // a procedure ends with its section
            return false;
        }
        if (IsSubLine(*line, subName))
            inSub = true;
        else if (IsEndSubLine(*line))
            inSub = false;
        else if (inSub && line->starts_with(lineStart))
            return true;
        return false;
    });
}

}  // namespace tavo
