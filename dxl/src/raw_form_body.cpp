/*
 * Reads and patches a form body kept as raw rich-text records: $Body items whose only child is a
 * <rawitemdata type='1'> holding Base64. ReadRawBody decodes the items, joins them in document
 * order and parses the result as composite data, mapping a parse error's offset back to its item.
 * AppendRawSubforms writes back the one change the records can show, subforms added at the body's
 * end: it appends their reference records to the last item's Base64 and adds new names to
 * $SubForms and $SubForm_RepIDs. TakeAppendedItems moves the patched body and lists into the
 * current items.
 */
#include "raw_form_body.h"

#include "base64.h"
#include "composite_data.h"
#include "item_values.h"
#include "kept_text_edits.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Base64 lines of a body item when the item has only one to take the width from.
constexpr std::size_t kDefaultLineWidth = 76;
// A subform of the form's own database is listed with a replica ID of zeros.
constexpr const char *kOwnDatabaseReplicaId = "0000000000000000";
// The items that list a form's subforms and the replica IDs of their databases.
constexpr const char *kSubformLists[] = {"$SubForms", "$SubForm_RepIDs"};

// item and data point into the element's tree and stay valid only while it lives; bytes holds the
// decoded data.
struct RawBodyItem {
    const XmlNode *item = nullptr;
    const XmlNode *data = nullptr;  // its <rawitemdata>
    std::string bytes;
};

// The item's only non-text child must be one rawitemdata whose type is exactly "1". Any other
// child, or a second rawitemdata, makes it no raw body, and RawBodyItems skips it.
const XmlNode *RawRichTextData(const XmlNode &item)
{
    const XmlNode *data = nullptr;
    for (const XmlNode &child : item.children) {
        if (child.isText) continue;
        if (child.name != "rawitemdata" || data) return nullptr;
        data = &child;
    }
    const std::string *type = data ? data->Attribute("type") : nullptr;
    return type && *type == "1" ? data : nullptr;
}

// Items come in document order; one whose data is not Base64 throws at the data's line.
std::vector<RawBodyItem> RawBodyItems(const XmlNode &element, const std::string &file)
{
    std::vector<RawBodyItem> items;
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *name = child.Attribute("name");
        if (!name || !SameItemName(*name, "$Body")) continue;
        const XmlNode *data = RawRichTextData(child);
        if (!data) continue;
        std::optional<std::string> bytes = DecodeBase64(data->OwnText());
        if (!bytes) throw Error(file, data->line, "the rawitemdata of $BODY is no Base64");
        items.push_back({&child, data, std::move(*bytes)});
    }
    return items;
}

std::string Concatenated(const std::vector<RawBodyItem> &items)
{
    std::string body;
    for (const RawBodyItem &item : items)
        body += item.bytes;
    return body;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The new content of a <rawitemdata> holding oldContent, whose bytes become bytes: the lines
// of full width that still hold the same bytes stay as they are, the rest is encoded anew in
// the width of the first line, and what followed the last line (its line end, blanks) stays.
std::string ReencodedContent(std::string_view oldContent, std::string_view bytes)
{
    // Lines with no non-blank character are not recorded. begin and end leave out the '\n', and a
    // line containing '=' counts as padded.
    struct Line {
        std::size_t begin, end, next;  // next: after its line end
        std::size_t characters;
        bool padded;
    };
    std::vector<Line> lines;
    for (std::size_t pos = 0; pos < oldContent.size();) {
        std::size_t stop = oldContent.find('\n', pos);
        const std::size_t next = stop == std::string_view::npos ? oldContent.size() : stop + 1;
        if (stop == std::string_view::npos) stop = oldContent.size();
        const std::string_view line = oldContent.substr(pos, stop - pos);
        const auto characters = static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(), [](char c) { return !IsBlank(c); }));
        if (characters > 0)
            lines.push_back({pos, stop, next, characters, line.find('=') != line.npos});
        pos = next;
    }
    // Blank content is replaced by a fresh encoding at width 76, and its blanks are not kept.
    if (lines.empty()) return "\n" + EncodeBase64Lines(bytes, kDefaultLineWidth);
    // The first line sets the width only when more lines follow and its count is a multiple of 4;
    // otherwise the width is 76. Example: lines of 76, 76, 76 and 20 characters give width 76.
    const std::size_t width = lines.size() > 1 && lines.front().characters % 4 == 0
                                  ? lines.front().characters
                                  : kDefaultLineWidth;
    // Lines are kept by shape and count alone, without comparing them: AppendRawSubforms passes
    // bytes that begin with the old ones, so kept lines still decode to that prefix. In the
    // example with 300 new bytes, three lines (228 characters, 171 bytes) stay, and the bytes from
    // 171 on are encoded anew.
    std::size_t keptLines = 0;
    std::size_t keptCharacters = 0;
    // A line kept has its line end: the new lines follow it.
    while (keptLines < lines.size() && lines[keptLines].characters == width &&
           lines[keptLines].next > lines[keptLines].end && !lines[keptLines].padded &&
           (keptCharacters + lines[keptLines].characters) / 4 * 3 <= bytes.size()) {
        keptCharacters += lines[keptLines].characters;
        ++keptLines;
    }
    // With no line kept, the content begins with whatever came before the first line, such as its
    // opening line end.
    const std::size_t keptEnd = keptLines ? lines[keptLines - 1].next : lines.front().begin;
    std::string content(oldContent.substr(0, keptEnd));
    // keptCharacters is a multiple of the width, itself a multiple of 4, so the division is exact.
    std::string encoded = EncodeBase64Lines(bytes.substr(keptCharacters / 4 * 3), width);
    const Line &last = lines.back();
    // A last line that ran into the end tag stays without a line end of its own.
    if (last.next == last.end && !encoded.empty()) encoded.pop_back();
    content += encoded;
    // What followed the old last line, such as the blanks before the end tag, stays after the new
    // lines.
    content += oldContent.substr(std::max(keptEnd, last.next));
    return content;
}

const XmlNode *ItemNamed(const XmlNode &element, std::string_view name)
{
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *itemName = child.Attribute("name");
        if (itemName && SameItemName(*itemName, name)) return &child;
    }
    return nullptr;
}

// The edit that adds values to the text list item of that name: inside its <textlist>, a lone
// <text> made a list, or a new item after the last one (indented as that one).
std::optional<Edit> AddToTextList(std::string_view text, const XmlNode &element,
                                  std::string_view name, const std::vector<std::string> &values)
{
    std::string added;
    for (const std::string &value : values)
        added += WriteXml(TextElement(value));
    // Without such an item, the new one goes after the last <item>. It is indented by the blanks
    // before that item on its line, or by a bare line end when other text shares that line. An
    // element with no item gives nothing.
    const XmlNode *item = ItemNamed(element, name);
    if (!item) {
        const XmlNode *last = nullptr;
        for (const XmlNode &child : element.children) {
            if (!child.isText && child.name == "item") last = &child;
        }
        if (!last) return std::nullopt;
        const std::size_t lineStart = text.rfind('\n', last->begin);
        std::string indent = "\n";
        if (lineStart != std::string_view::npos &&
            text.substr(lineStart, last->begin - lineStart).find_first_not_of(" \t\r\n") ==
                std::string_view::npos)
            indent = std::string(text.substr(lineStart, last->begin - lineStart));
        return Edit{last->end, 0,
                    indent + WriteXml(WriteItem(admin::Item::TextList(std::string(name), values,
                                                                      admin::ItemFlagSummary)))};
    }
    // A <textlist> with content gets the values at the end of its content; an empty one, which has
    // no content range, is rewritten whole.
    const XmlNode *list = item->Child("textlist");
    if (list) {
        const auto range = ContentRange(text, *list);
        if (!range)
            return Edit{list->begin, list->end - list->begin, "<textlist>" + added + "</textlist>"};
        return Edit{range->second, 0, added};
    }
    // A lone <text> is wrapped together with the new values into one list; any other value gives
    // nothing, and the caller throws.
    const XmlNode *single = item->Child("text");
    if (!single) return std::nullopt;
    return Edit{single->begin, single->end - single->begin,
                "<textlist>" +
                    std::string(text.substr(single->begin, single->end - single->begin)) + added +
                    "</textlist>"};
}

bool ListsName(const admin::Item *item, std::string_view name)
{
    return item && std::any_of(item->texts.begin(), item->texts.end(),
                               [&](const std::string &t) { return SameItemName(t, name); });
}

// The subform names appended to the body; nothing when the body changed in another way.
std::optional<std::vector<std::string>> AppendedSubforms(const admin::Item &before,
                                                         const admin::Item &after)
{
    // The body must still be rich text with the old elements as an exact prefix, and every added
    // element must be a subform; names come back in their order. An unchanged length gives an
    // empty list, not nothing.
    if (after.type != admin::ItemType::RichText || after.richText.size() < before.richText.size() ||
        !std::equal(before.richText.begin(), before.richText.end(), after.richText.begin()))
        return std::nullopt;
    std::vector<std::string> names;
    for (std::size_t i = before.richText.size(); i < after.richText.size(); ++i) {
        const admin::RichTextElement &added = after.richText[i];
        if (added.kind != admin::RichTextElement::Kind::Subform) return std::nullopt;
        names.push_back(added.text);
    }
    return names;
}

const admin::Item *BodyOf(const std::vector<admin::Item> &items)
{
    const auto body = std::find_if(items.begin(), items.end(), [](const admin::Item &item) {
        return SameItemName(item.name, "$Body");
    });
    return body == items.end() ? nullptr : &*body;
}

}  // namespace

std::optional<admin::Item> ReadRawBody(const XmlNode &element, const std::string &file)
{
    const std::vector<RawBodyItem> items = RawBodyItems(element, file);
    if (items.empty()) return std::nullopt;
    const std::string body = Concatenated(items);
    try {
        return admin::Item::RichText("$Body", ReadCompositeData(body));
    } catch (const CompositeDataError &error) {
        // The error's offset is into the joined bytes and is walked through the items to the one
        // it falls in. Example: items of 100 and 50 bytes and offset 120 blame the second item at
        // offset 20.
        std::size_t offset = error.Offset();
        const RawBodyItem *at = &items.back();
        for (const RawBodyItem &item : items) {
            if (offset < item.bytes.size()) {
                at = &item;
                break;
            }
            offset -= item.bytes.size();
        }
        throw Error(file, at->item->line,
                    "$BODY cannot be read as rich text: the record at offset " +
                        std::to_string(offset) + " of its data: " + error.what());
    }
}

std::optional<std::string> AppendRawSubforms(std::string_view text, const XmlNode &element,
                                             const NoteContent &stored,
                                             const std::vector<admin::Item> &current,
                                             const std::string &file)
{
    const std::vector<RawBodyItem> items = RawBodyItems(element, file);
    const admin::Item *before = stored.Find("$Body");
    const admin::Item *after = BodyOf(current);
    // Nothing is done when there is no raw body, the stored content had no $Body, or the body is
    // unchanged. A body that is now missing gives no names, and so throws below.
    if (items.empty() || !before || (after && SameItem(*before, *after))) return std::nullopt;
    const std::optional<std::vector<std::string>> names =
        after ? AppendedSubforms(*before, *after) : std::nullopt;
    const RawBodyItem &last = items.back();
    const auto range = ContentRange(text, *last.data);
    if (!names)
        throw Error(file, element.line,
                    "the body kept as rich-text records changed other than by subforms added at "
                    "its end; the records cannot show that change");
    if (!range)
        throw Error(file, last.item->line,
                    "the last $BODY item is an empty element; the records of a subform cannot be "
                    "added to it");

    std::string body = Concatenated(items);
    std::string lastBytes = last.bytes;
    std::vector<Edit> edits;
    // Each subform's records are made against the body that already holds the records of the
    // subforms before it. Only the last item's data grows; the earlier items stay as read.
    for (const std::string &name : *names) {
        std::string records;
        try {
            records = SubformReferenceRecords(body, name);
        } catch (const std::invalid_argument &error) {
            throw Error(file, element.line, "the subform \"" + name + "\": " + error.what());
        }
        body += records;
        lastBytes += records;
    }
    edits.push_back(
        {range->first, range->second - range->first,
         ReencodedContent(text.substr(range->first, range->second - range->first), lastBytes)});
    // Names already in the stored $SubForms are not listed again. Each new one gets the own
    // database's replica ID of zeros, so both lists grow by the same count.
    std::vector<std::string> listed;
    for (const std::string &name : *names) {
        if (!ListsName(stored.Find("$SubForms"), name)) listed.push_back(name);
    }
    if (!listed.empty()) {
        const std::vector<std::string> replicaIds(listed.size(),
                                                  std::string(kOwnDatabaseReplicaId));
        for (const auto &[item, values] : {std::pair{"$SubForms", &std::as_const(listed)},
                                           std::pair{"$SubForm_RepIDs", &replicaIds}}) {
            std::optional<Edit> edit = AddToTextList(text, element, item, *values);
            if (!edit)
                throw Error(file, element.line,
                            std::string(item) + " holds no text list a subform can be added to");
            edits.push_back(std::move(*edit));
        }
    }
    // All edits are offsets into the original text and are applied together.
    return Applied(text, std::move(edits));
}

// For each of $Body and the two subform lists that the patched content has, every current item of
// that name is removed and the patched one appended at the end. Names the patched content lacks
// leave current as it is.
void TakeAppendedItems(const NoteContent &patched, std::vector<admin::Item> &current)
{
    for (const char *list : {"$Body", kSubformLists[0], kSubformLists[1]}) {
        const admin::Item *item = patched.Find(list);
        if (!item) continue;
        std::erase_if(current, [&](const admin::Item &existing) {
            return SameItemName(existing.name, list);
        });
        current.push_back(*item);
    }
}

}  // namespace dxl::detail
