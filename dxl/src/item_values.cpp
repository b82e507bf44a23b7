/*
 * Converts items between DXL <item> elements and the store's Item values. ReadItem checks for a
 * non-empty name, exactly one value element and flag attributes that read only "true" or "false".
 * It then hands the value element to ReadValue, which parses text, text lists, numbers, number
 * lists, UTC-based date-times and rich text, and yields nothing for anything else, so the caller
 * keeps that element as text. WriteItem and RewriteItem go the other way: they set the name and
 * flag attributes, then replace the children with the single element ValueNode builds. Line breaks
 * become "\n" on reading (TextWithBreaks) and <break/> on writing (TextElement).
 */
#include "item_values.h"

#include "rich_text.h"

#include "win/case_folding.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Ties one boolean attribute of <item> to the item flag bit it stands for.
struct FlagAttribute {
    const char *name;
    uint16_t flag;
};

// ReadItem and RewriteItem both walk this table, so a flag added here is read and written alike.
constexpr FlagAttribute kFlagAttributes[] = {
    {"summary", admin::ItemFlagSummary},     {"names", admin::ItemFlagNames},
    {"readers", admin::ItemFlagReaders},     {"authors", admin::ItemFlagAuthors},
    {"protected", admin::ItemFlagProtected},
};

// Only space, tab and newline are trimmed, and what remains must parse to its very end, so "12x"
// or a blank text gives nothing. from_chars also refuses a leading '+'. Example: " 3.5\n" has
// first 1 and last 3, which keeps "3.5".
std::optional<double> ParseNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\n");
    const std::size_t last = text.find_last_not_of(" \t\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, last - first + 1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Needs exactly count ASCII digits starting at at. It fails when the text is too short or a byte
// is not a digit, and value may then hold a partial result.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int &value)
{
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "20261130T120000,00+01": date, time, hundredths, zone offset in hours (and minutes). A time
// without a date or zone names no instant: it is kept, not modelled.
std::optional<int64_t> ParseDateTime(std::string_view text)
{
    // The optional parts start at zero, so a missing ",hh" or missing zone minutes add nothing.
    int year, month, day, hour, minute, second, hundredths = 0, zoneHours = 0, zoneMinutes = 0;
    // The fields sit at fixed offsets: yyyymmdd at 0, 'T' at 8, hhmmss at 9. The size check guards
    // the read of text[8], which the day's digits do not cover.
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 4, 2, month) ||
        !ReadDigits(text, 6, 2, day) || text.size() < 9 || text[8] != 'T' ||
        !ReadDigits(text, 9, 2, hour) || !ReadDigits(text, 11, 2, minute) ||
        !ReadDigits(text, 13, 2, second))
        return std::nullopt;
    std::size_t at = 15;
    // Hundredths are optional and, when present, are exactly two digits after a comma at offset
    // 15.
    if (at < text.size() && text[at] == ',') {
        if (!ReadDigits(text, at + 1, 2, hundredths)) return std::nullopt;
        at += 3;
    }
    // A zone is required, so a text that ends after the time gives nothing.
    if (at >= text.size()) return std::nullopt;
    int sign = 0;
    // 'Z' counts only as the last character; it means offset zero.
    if (text[at] == 'Z' && at + 1 == text.size()) {
        sign = 1;
    } else if (text[at] == '+' || text[at] == '-') {
        sign = text[at] == '+' ? 1 : -1;
        if (!ReadDigits(text, at + 1, 2, zoneHours)) return std::nullopt;
        at += 3;
        // After "+hh" the text either ends or has exactly two more digits for minutes: "+0530"
        // gives 5 h 30 min, while "+05:30" fails on the ':'.
        if (at < text.size() && !ReadDigits(text, at, 2, zoneMinutes)) return std::nullopt;
        if (at < text.size() && at + 2 != text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses dates such as February 30 or month 13; hour 24 and second 60 are refused here
    // too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const int64_t days = sys_days(date).time_since_epoch().count();
    // The offset is subtracted to reach UTC. Example: "19700101T010000,50+01" gives 3600 - 3600 =
    // 0 seconds, then 0 * 1000 + 50 * 10 = 500 ms.
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second -
                            sign * (zoneHours * 3600 + zoneMinutes * 60);
    return seconds * 1000 + hundredths * 10;
}

// Always writes UTC with "+00", truncating to hundredths, so 500 ms becomes
// "19700101T000000,50+00" and the zone that was read is not kept. floor<days> keeps the time of
// day non-negative for instants before 1970.
std::string FormatDateTime(int64_t milliseconds)
{
    using namespace std::chrono;
    const sys_time<std::chrono::milliseconds> time{std::chrono::milliseconds(milliseconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<std::chrono::milliseconds>(time - day)};
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d,%02d+00", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count() / 10));
    return text;
}

// The value element of an item: its one child element; blanks around it do not count.
const XmlNode *ValueElement(const XmlNode &item)
{
    // Yields nothing when non-blank text stands beside the value, when there are two elements, or
    // when there is none. Only space, tab and newline count as blank.
    const XmlNode *value = nullptr;
    for (const XmlNode &child : item.children) {
        if (child.isText) {
            if (child.text.find_first_not_of(" \t\n") != std::string::npos) return nullptr;
            continue;
        }
        if (value) return nullptr;
        value = &child;
    }
    return value;
}

// Every element child named childName, or nothing when anything else is inside.
std::optional<std::vector<const XmlNode *>> ListEntries(const XmlNode &list,
                                                        std::string_view childName)
{
    // An empty list gives an empty vector, not nothing; any other element or non-blank text
    // refuses the whole list.
    std::vector<const XmlNode *> entries;
    for (const XmlNode &child : list.children) {
        if (child.isText) {
            if (child.text.find_first_not_of(" \t\n") != std::string::npos) return std::nullopt;
        } else if (child.name == childName) {
            entries.push_back(&child);
        } else {
            return std::nullopt;
        }
    }
    return entries;
}

// Accepts only text and <break> children, so a <text> holding markup such as runs makes ReadValue
// give nothing.
bool IsPlainText(const XmlNode &text)
{
    for (const XmlNode &child : text.children) {
        if (!child.isText && child.name != "break") return false;
    }
    return true;
}

// Each branch gives nothing on any shape it does not fully understand, which leaves that item kept
// only in its element's text.
std::optional<admin::Item> ReadValue(const XmlNode &value, std::string name, uint16_t flags)
{
    if (value.name == "text") {
        if (!IsPlainText(value)) return std::nullopt;
        return admin::Item::Text(std::move(name), TextWithBreaks(value), flags);
    }
    if (value.name == "textlist") {
        const auto entries = ListEntries(value, "text");
        if (!entries) return std::nullopt;
        std::vector<std::string> texts;
        for (const XmlNode *entry : *entries) {
            if (!IsPlainText(*entry)) return std::nullopt;
            texts.push_back(TextWithBreaks(*entry));
        }
        return admin::Item::TextList(std::move(name), std::move(texts), flags);
    }
    if (value.name == "number") {
        const std::optional<double> number = ParseNumber(value.OwnText());
        // More than one child node is refused even when OwnText parses; an empty <number/> fails
        // in ParseNumber.
        if (!number || value.children.size() > 1) return std::nullopt;
        return admin::Item::Number(std::move(name), *number, flags);
    }
    if (value.name == "numberlist") {
        const auto entries = ListEntries(value, "number");
        if (!entries) return std::nullopt;
        std::vector<double> numbers;
        for (const XmlNode *entry : *entries) {
            const std::optional<double> number = ParseNumber(entry->OwnText());
            if (!number || entry->children.size() > 1) return std::nullopt;
            numbers.push_back(*number);
        }
        return admin::Item::NumberList(std::move(name), std::move(numbers), flags);
    }
    if (value.name == "datetime") {
        const std::optional<int64_t> time = ParseDateTime(value.OwnText());
        // Any attribute on <datetime> refuses the value as well.
        if (!time || !value.attributes.empty() || value.children.size() > 1) return std::nullopt;
        return admin::Item::Time(std::move(name), *time, flags);
    }
    if (value.name == "richtext") {
        // Rich text is always taken, whatever its content.
        return admin::Item::RichText(std::move(name), ReadRichText(value), flags);
    }
    return std::nullopt;
}

// Inverse of ReadValue. A single-value type writes only its first value, falling back to an empty
// text, 0, or time 0 (the epoch) when the item holds none.
XmlNode ValueNode(const admin::Item &item)
{
    switch (item.type) {
    case admin::ItemType::Text:
        return TextElement(item.texts.empty() ? std::string() : item.texts.front());
    case admin::ItemType::TextList: {
        XmlNode list = XmlNode::Element("textlist");
        for (const std::string &text : item.texts)
            list.children.push_back(TextElement(text));
        return list;
    }
    case admin::ItemType::Number: {
        XmlNode number = XmlNode::Element("number");
        number.children.push_back(
            XmlNode::Text(FormatNumber(item.numbers.empty() ? 0 : item.numbers.front())));
        return number;
    }
    case admin::ItemType::NumberList: {
        XmlNode list = XmlNode::Element("numberlist");
        for (const double value : item.numbers) {
            XmlNode number = XmlNode::Element("number");
            number.children.push_back(XmlNode::Text(FormatNumber(value)));
            list.children.push_back(std::move(number));
        }
        return list;
    }
    case admin::ItemType::Time: {
        XmlNode time = XmlNode::Element("datetime");
        time.children.push_back(
            XmlNode::Text(FormatDateTime(item.times.empty() ? 0 : item.times.front())));
        return time;
    }
    // This case leaves the switch; the rich text element is built after it, and any value outside
    // the listed cases reaches that code too.
    case admin::ItemType::RichText: break;
    }
    XmlNode richText = XmlNode::Element("richtext");
    richText.children = WriteRichText(item.richText);
    return richText;
}

}  // namespace

bool SameItemName(std::string_view first, std::string_view second)
{
    return win::text::EqualsIgnoringCase(first, second);
}

// Every element child, not only <break>, adds a "\n": "a<break/>b" gives "a\nb".
std::string TextWithBreaks(const XmlNode &text)
{
    std::string result;
    for (const XmlNode &child : text.children)
        result += child.isText ? child.text : std::string("\n");
    return result;
}

// Empty lines add no text node, so "a\n\nb" gives a, break, break, b. "a\n" ends with a break, and
// "" gives an empty <text/>.
XmlNode TextElement(std::string_view text)
{
    XmlNode element = XmlNode::Element("text");
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = text.find('\n', start);
        // When stop is npos, substr clamps the length to the rest of the text, which yields the
        // last line.
        const std::string_view line = text.substr(start, stop - start);
        if (!line.empty()) element.children.push_back(XmlNode::Text(std::string(line)));
        if (stop == std::string_view::npos) break;
        element.children.push_back(XmlNode::Element("break"));
        start = stop + 1;
    }
    return element;
}

// A flag attribute spelled other than exactly "true" or "false" (for example "TRUE" or "yes")
// refuses the whole item.
std::optional<admin::Item> ReadItem(const XmlNode &item)
{
    const std::string *name = item.Attribute("name");
    const XmlNode *value = ValueElement(item);
    if (!name || name->empty() || !value) return std::nullopt;
    uint16_t flags = 0;
    for (const FlagAttribute &flag : kFlagAttributes) {
        const std::string *setting = item.Attribute(flag.name);
        if (setting && *setting == "true") flags |= flag.flag;
        if (setting && *setting != "true" && *setting != "false") return std::nullopt;
    }
    return ReadValue(*value, *name, flags);
}

void RewriteItem(XmlNode &element, const admin::Item &item)
{
    // The element keeps its own spelling of the name: Notes reads names in any case.
    const std::string *name = element.Attribute("name");
    // A name equal but for case is left as written; any other name is overwritten with item.name.
    if (!name || !SameItemName(*name, item.name)) element.SetAttribute("name", item.name);
    // An "on" flag is written as "true". For an "off" flag, an attribute reading "false" stays,
    // any other value is removed, and an absent one stays absent.
    for (const FlagAttribute &flag : kFlagAttributes) {
        const std::string *setting = element.Attribute(flag.name);
        // A flag said to be off, as Domino says it of a script's text, stays said.
        if (item.flags & flag.flag)
            element.SetAttribute(flag.name, "true");
        else if (setting && *setting != "false")
            element.RemoveAttribute(flag.name);
    }
    // All children are replaced, including whitespace between elements, so the element holds
    // exactly one value element afterwards.
    element.children.clear();
    element.children.push_back(ValueNode(item));
}

// Starts from a bare element, so only the name and the flags that are on get written.
XmlNode WriteItem(const admin::Item &item)
{
    XmlNode element = XmlNode::Element("item");
    RewriteItem(element, item);
    return element;
}

}  // namespace dxl::detail
