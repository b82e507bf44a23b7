/*
 * Converts a database script between two forms: the events of a <databasescript> element, one
 * <code> each, and the single sectioned text the store keeps in $DbScript, where each section
 * opens with an editor marker line. JoinedEventScripts builds that text from the events, and
 * SplitSections takes it apart again. When the current script differs from the stored one,
 * PatchedScript rewrites the kept element's text through Edit ranges given to Applied, so bytes it
 * does not touch stay as read. A <databasescript> is patched event by event; a raw <note> has its
 * $DBScript <text> replaced. RawScriptText and RawScriptItem keep a raw item's trailing <break/>
 * out of the script.
 */
#include "kept_script.h"

#include "item_values.h"
#include "kept_text_edits.h"

#include <algorithm>
#include <cctype>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

constexpr std::string_view kScriptItem = "$DbScript";
constexpr std::string_view kMarkerPrefix = "'++LotusScript Development Environment:";
constexpr std::string_view kOptions = "(Options)";
constexpr std::string_view kForward = "(Forward)";
constexpr std::string_view kDeclarations = "(Declarations)";

// ASCII comparison ignoring case; the lengths must match, so a shorter prefix cut by substr never
// equals a longer word.
bool SameWord(std::string_view first, std::string_view second)
{
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The section an event's code stands in: the editor names a routine's section after the Sub,
// whose name Designer writes in lower case as the event.
std::string SectionOf(std::string_view event)
{
    // "OPTIONS" maps to "(Options)" and "initialize" to "Initialize". "forward" is not mapped and
    // becomes "Forward".
    if (SameWord(event, "options")) return std::string(kOptions);
    if (SameWord(event, "declarations")) return std::string(kDeclarations);
    std::string name(event);
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The marker line of a section, with the editor's own version fields.
std::string MarkerOf(std::string_view section)
{
    // "(Options)" gives the prefix + "2:5:(Options):0:74", and "Initialize" gives the prefix +
    // "2:2:Initialize:1:12".
    const bool fixed = section.starts_with('(');
    const std::string_view tail = section == kOptions   ? ":0:74"
                                  : section == kForward ? ":0:1"
                                  : fixed               ? ":0:10"
                                                        : ":1:12";
    return std::string(kMarkerPrefix) + (fixed ? "2:5:" : "2:2:") + std::string(section) +
           std::string(tail);
}

bool IsSectionName(std::string_view event)
{
    // Letters, digits and '_' only. This keeps a ':' or line end out of the marker line, where
    // SplitSections cuts the name at the next colon.
    return !event.empty() && std::all_of(event.begin(), event.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

bool HoldsMarkerLine(std::string_view code)
{
    // True when the prefix opens the text or any line in it.
    return code.starts_with(kMarkerPrefix) ||
           code.find("\n" + std::string(kMarkerPrefix)) != std::string_view::npos;
}

// A <code> of the element with its script.
struct EventCode {
    std::string event;
    const XmlNode *code = nullptr;
    const XmlNode *script = nullptr;  // its <lotusscript>
};

// Only <code> children that hold a <lotusscript> count. A missing event attribute gives an empty
// event name, which JoinedEventScripts refuses.
std::vector<EventCode> EventCodes(const XmlNode &element)
{
    std::vector<EventCode> events;
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "code") continue;
        const XmlNode *script = child.Child("lotusscript");
        if (!script) continue;
        const std::string *event = child.Attribute("event");
        events.push_back({event ? *event : std::string(), &child, script});
    }
    return events;
}

// One section of a script in the editor's layout: the name its marker line gives, and the
// code between that line and the line end before the next marker.
struct Section {
    std::string name;
    std::string code;
};

struct Sections {
    std::string lead;  // what stands before the first marker line
    std::vector<Section> sections;
};

Sections SplitSections(std::string_view script)
{
    std::vector<std::size_t> markers;
    for (std::size_t at = script.find(kMarkerPrefix); at != std::string_view::npos;
         at = script.find(kMarkerPrefix, at + 1)) {
        // A prefix counts only at the start of a line; the search resumes at at + 1, so a prefix
        // in mid-line is skipped.
        if (at == 0 || script[at - 1] == '\n') markers.push_back(at);
    }
    Sections split;
    split.lead = std::string(script.substr(0, markers.empty() ? script.size() : markers.front()));
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const std::size_t lineEnd = std::min(script.find('\n', markers[i]), script.size());
        const std::string_view line = script.substr(markers[i] + kMarkerPrefix.size(),
                                                    lineEnd - markers[i] - kMarkerPrefix.size());
        // "2:5:(Options):0:74": the name is the third field.
        std::string_view name = line;
        // Drops up to two colon-separated fields: "2:5:(Options):0:74" becomes "(Options):0:74",
        // then the name is cut at the next ':'.
        for (int field = 0; field < 2 && name.find(':') != std::string_view::npos; ++field)
            name.remove_prefix(name.find(':') + 1);
        name = name.substr(0, name.find(':'));
        const std::size_t begin = std::min(lineEnd + 1, script.size());
        // The line end in front of the next marker separates the sections.
        const std::size_t end =
            i + 1 < markers.size() ? std::max(begin, markers[i + 1] - 1) : script.size();
        split.sections.push_back(
            {std::string(name), std::string(script.substr(begin, end - begin))});
    }
    return split;
}

// Every non-blank line, once trimmed of spaces, tabs and '\r', must start with "Declare " in any
// case. Empty code passes.
bool OnlyDeclarations(std::string_view code)
{
    std::size_t pos = 0;
    while (pos < code.size()) {
        const std::size_t stop = std::min(code.find('\n', pos), code.size());
        std::string_view line = code.substr(pos, stop - pos);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.empty() && !SameWord(line.substr(0, 8), "Declare ")) return false;
        pos = stop + 1;
    }
    return true;
}

// The declaration the editor keeps in the (Forward) section for a routine's code: its first
// "Sub" or "Function" line, declared. The patch rules look for the declarations there.
std::optional<std::string> ForwardDeclaration(std::string_view code)
{
    std::size_t pos = 0;
    while (pos < code.size()) {
        const std::size_t stop = std::min(code.find('\n', pos), code.size());
        std::string_view line = code.substr(pos, stop - pos);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        // Leading blanks are not trimmed, so an indented Sub is not found. "Sub Initialize" gives
        // "Declare Sub Initialize".
        if (SameWord(line.substr(0, 4), "Sub ") || SameWord(line.substr(0, 9), "Function "))
            return "Declare " + std::string(line);
        pos = stop + 1;
    }
    return std::nullopt;
}

std::string Escaped(const std::string &text, bool cdata)
{
    // The text is serialized as XML, inside CDATA when asked, so it can be spliced into the
    // element's text.
    XmlNode node = XmlNode::Text(text);
    node.cdata = cdata;
    return WriteXml(node);
}

std::string CodeElementText(const std::string &event, const std::string &code)
{
    XmlNode script = XmlNode::Element("lotusscript");
    script.children.push_back(XmlNode::Text(code));
    XmlNode element = XmlNode::Element("code", {{"event", event}});
    element.children.push_back(std::move(script));
    return WriteXml(element);
}

// The element's closing tag; a self-closing element is opened first.
Edit InsertionAtEnd(std::string_view text, const XmlNode &element, const std::string &inserted)
{
    // With content, the text goes just before the closing tag, adding a newline before it only
    // when the content does not already end with one. Without a content range, the element is
    // taken to end in "/>", and those two bytes are replaced by an opened and closed element.
    if (const auto range = ContentRange(text, element)) {
        const bool lineBefore = range->second > range->first && text[range->second - 1] == '\n';
        return {range->second, 0, lineBefore ? inserted + "\n" : "\n" + inserted + "\n"};
    }
    const std::size_t close = element.end - 2;  // "/>"
    return {close, 2, ">\n" + inserted + "\n</" + element.name + ">"};
}

std::optional<std::string> PatchedEventScripts(std::string_view text, const XmlNode &element,
                                               const std::string &script, const std::string &file)
{
    // Sections are walked in script order, and each edit refers to offsets in the original text;
    // Applied applies them all at once.
    const Sections split = SplitSections(script);
    const auto refuse = [&](const std::string &why) {
        return Error(file, element.line,
                     "the database script changed in a way its events cannot show: " + why);
    };
    // Text before the first marker has no event to hold it. Any non-empty script without marker
    // lines therefore fails here.
    if (!split.lead.empty()) throw refuse("text stands before its first section");
    const std::vector<EventCode> events = EventCodes(element);
    std::vector<bool> matched(events.size(), false);
    std::vector<Edit> edits;
    std::optional<std::size_t> afterPrevious;  // the end of the last <code> passed
    for (const Section &section : split.sections) {
        // (Forward) is checked but never written back, since the element holds no such event.
        if (section.name == kForward) {
            // Designer declares the routines itself; the declarations go with the section.
            if (!OnlyDeclarations(section.code))
                throw refuse("the (Forward) section holds more than declarations");
            continue;
        }
        // Matched by name ignoring case against the section each event's name maps to.
        const auto event = std::find_if(events.begin(), events.end(), [&](const EventCode &e) {
            return SameWord(SectionOf(e.event), section.name);
        });
        if (event == events.end()) {
            // An empty section with no event adds no empty <code>.
            if (section.code.empty()) continue;
            std::string name = section.name == kOptions        ? "options"
                               : section.name == kDeclarations ? "declarations"
                                                               : section.name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // "(Options)" maps to "options". Any other name is lower-cased, and one with
            // parentheses or other characters is refused.
            if (!IsSectionName(name))
                throw refuse("the section \"" + section.name + "\" can be no event of its own");
            const std::string code = CodeElementText(name, section.code);
            // A new event goes after the last matched <code>, else before the first <code>, else
            // at the end of the element.
            if (afterPrevious) {
                edits.push_back({*afterPrevious, 0, "\n" + code});
            } else if (!events.empty()) {
                edits.push_back({events.front().code->begin, 0, code + "\n"});
            } else {
                edits.push_back(InsertionAtEnd(text, element, code));
            }
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(event - events.begin());
        if (matched[index]) throw refuse("the section " + section.name + " stands twice");
        matched[index] = true;
        afterPrevious = event->code->end;
        // Unchanged code makes no edit, which keeps the element's bytes as read.
        if (event->script->OwnText() == section.code) continue;
        const bool cdata =
            std::any_of(event->script->children.begin(), event->script->children.end(),
                        [](const XmlNode &child) { return child.cdata; });
        // CDATA is kept when any child of the old <lotusscript> used it. An element with no
        // content range is replaced whole.
        if (const auto range = ContentRange(text, *event->script)) {
            edits.push_back(
                {range->first, range->second - range->first, Escaped(section.code, cdata)});
        } else {
            edits.push_back({event->script->begin, event->script->end - event->script->begin,
                             "<lotusscript>" + Escaped(section.code, cdata) + "</lotusscript>"});
        }
    }
    // An event with no section is refused only when it held code; empty events stay as they are.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!matched[i] && !events[i].script->OwnText().empty())
            throw refuse("the event '" + events[i].event + "' is gone");
    }
    return Applied(text, std::move(edits));
}

// The first <item> named $DbScript in any case.
const XmlNode *RawScriptElement(const XmlNode &element)
{
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *name = child.Attribute("name");
        if (name && SameItemName(*name, kScriptItem)) return &child;
    }
    return nullptr;
}

// Domino writes a script line by line: a <break/> only at its very end.
bool WrittenLineByLine(const XmlNode &text)
{
    // Only the last child may be an element: text then break passes, while text, break, text
    // fails. No children also passes.
    for (std::size_t i = 0; i < text.children.size(); ++i) {
        if (!text.children[i].isText && i + 1 != text.children.size()) return false;
    }
    return true;
}

bool EndsWithBreak(const XmlNode &text)
{
    return !text.children.empty() && !text.children.back().isText;
}

// The content of a $DBScript <text> holding script, in the layout of the one it replaces.
std::string RawScriptContent(const std::string &script, const XmlNode &before)
{
    // When the old text had breaks inside it, each "\n" becomes a <break/>. Otherwise the whole
    // script is one escaped text, followed by a <break/> only if the old one ended with one.
    if (!WrittenLineByLine(before)) {
        std::string content;
        for (const XmlNode &child : TextElement(script).children)
            AppendXml(content, child);
        return content;
    }
    return Escaped(script, false) + (EndsWithBreak(before) ? "<break/>" : "");
}

std::optional<std::string> PatchedRawScript(std::string_view text, const XmlNode &element,
                                            const std::string &script)
{
    const XmlNode *item = RawScriptElement(element);
    // With no script item, the new one goes after the last <item>, or at the end of the element
    // when there is none.
    if (!item) {
        // The note had no script text; the item goes after its last one, as Domino lists it.
        std::optional<std::size_t> lastItem;
        for (const XmlNode &child : element.children) {
            if (!child.isText && child.name == "item") lastItem = child.end;
        }
        const std::string written = WriteXml(RawScriptItem(script));
        if (!lastItem) return Applied(text, {InsertionAtEnd(text, element, written)});
        return Applied(text, {{*lastItem, 0, "\n" + written}});
    }
    const XmlNode *value = item->Child("text");
    // An item without a <text> value gives no patch.
    if (!value) return std::nullopt;
    const std::string content = RawScriptContent(script, *value);
    if (const auto range = ContentRange(text, *value))
        return Applied(text, {{range->first, range->second - range->first, content}});
    return Applied(text,
                   {{value->begin, value->end - value->begin, "<text>" + content + "</text>"}});
}

}  // namespace

bool HoldsEventScripts(const XmlNode &element)
{
    if (element.name != "databasescript") return false;
    const std::vector<EventCode> events = EventCodes(element);
    // No events, or several, count as event scripts. A single event whose code already has marker
    // lines holds the sectioned text itself.
    return events.size() != 1 || !HoldsMarkerLine(events.front().script->OwnText());
}

std::string JoinedEventScripts(const XmlNode &element, const std::string &file)
{
    // Options and declarations take fixed slots; every other event is appended as its own marked
    // section in element order, and its Sub or Function line is declared under (Forward).
    std::string options, forward, declarations, routines;
    std::vector<std::string> seen;
    for (const EventCode &event : EventCodes(element)) {
        const std::string section = SectionOf(event.event);
        if (!IsSectionName(event.event))
            throw Error(file, event.code->line,
                        "<code event='" + event.event + "'> cannot name a section of the script");
        // Duplicates are caught on the mapped section, so "Initialize" and "initialize" clash.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const std::string &name) { return SameWord(name, section); }))
            throw Error(file, event.code->line,
                        "the database script names the event '" + event.event + "' twice");
        seen.push_back(section);
        const std::string code = event.script->OwnText();
        // A marker line inside an event would split it into a separate section when SplitSections
        // reads the text back.
        if (HoldsMarkerLine(code))
            throw Error(file, event.code->line,
                        "the event '" + event.event + "' holds a line starting with \"" +
                            std::string(kMarkerPrefix) + "\", which would read as a section");
        if (section == kOptions) {
            options = code;
        } else if (section == kDeclarations) {
            declarations = code;
        } else {
            routines += "\n" + MarkerOf(section) + "\n" + code;
            if (const std::optional<std::string> declaration = ForwardDeclaration(code))
                forward += *declaration + "\n";
        }
    }
    // Example: options "Option Public" and initialize "Sub X\nEnd Sub" give the Options marker,
    // "Option Public", the Forward marker, "Declare Sub X" and an empty line, the Declarations
    // marker and an empty line, then the Initialize marker and the Sub.
    return MarkerOf(kOptions) + "\n" + options + "\n" + MarkerOf(kForward) + "\n" + forward + "\n" +
           MarkerOf(kDeclarations) + "\n" + declarations + routines;
}

std::string RawScriptText(const XmlNode &text)
{
    std::string script = TextWithBreaks(text);
    // pop_back drops the "\n" that the final <break/> added, so "abc<break/>" reads as "abc".
    if (WrittenLineByLine(text) && EndsWithBreak(text)) script.pop_back();
    return script;
}

XmlNode RawScriptItem(const std::string &script)
{
    // The name differs in case from kScriptItem; every lookup here compares names ignoring case.
    XmlNode item = XmlNode::Element("item", {{"name", "$DBScript"}, {"summary", "false"}});
    XmlNode value = XmlNode::Element("text");
    if (!script.empty()) value.children.push_back(XmlNode::Text(script));
    // The trailing <break/> is always written, so RawScriptText returns the script unchanged, and
    // "" for an empty script.
    value.children.push_back(XmlNode::Element("break"));
    item.children.push_back(std::move(value));
    return item;
}

std::optional<std::string> PatchedScript(std::string_view text, const XmlNode &element,
                                         const NoteContent &stored,
                                         const std::vector<admin::Item> &current,
                                         const std::string &file)
{
    // Gives nothing when there is no current script item or its texts equal the stored ones; only
    // the first text is used.
    if (stored.kind != admin::NoteKind::DatabaseScript) return std::nullopt;
    const admin::Item *before = stored.Find(std::string(kScriptItem));
    const auto after = std::find_if(current.begin(), current.end(), [](const admin::Item &item) {
        return SameItemName(item.name, kScriptItem);
    });
    if (after == current.end() || (before && before->texts == after->texts)) return std::nullopt;
    const std::string script = after->texts.empty() ? std::string() : after->texts.front();
    if (element.name == "note") return PatchedRawScript(text, element, script);
    // Any other element, including a <databasescript> whose single event holds marker lines, gets
    // no patch.
    if (HoldsEventScripts(element)) return PatchedEventScripts(text, element, script, file);
    return std::nullopt;
}

void TakePatchedScript(const NoteContent &patched, std::vector<admin::Item> &current)
{
    const admin::Item *script = patched.Find(std::string(kScriptItem));
    // Every current item named $DbScript in any case takes the patched texts.
    if (!script || patched.kind != admin::NoteKind::DatabaseScript) return;
    for (admin::Item &item : current) {
        if (SameItemName(item.name, kScriptItem)) item.texts = script->texts;
    }
}

}  // namespace dxl::detail
