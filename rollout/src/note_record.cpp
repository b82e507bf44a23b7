/*
 * Moves note items in and out of the field-line format. WriteItems writes an "item" header line
 * per item and, only when the item holds values, a "values" line; ReadItems reads that pair back,
 * trusting the header's counts to size the values line. ItemsChecksum hashes that same encoding,
 * so two item lists compare by their written form, item order included. ReadNoteRecord and
 * ReplaceItems link the format to notes in a database.
 */
#include "rollout/note_record.h"

#include <bit>
#include <cstring>

namespace rollout {

namespace admin = notes::admin;

namespace {

// Numbers travel as the bits of the double, so every value reads back exactly.
uint64_t NumberBits(double value) { return std::bit_cast<uint64_t>(value); }
double NumberFromBits(uint64_t bits) { return std::bit_cast<double>(bits); }

void Expect(const std::vector<std::string> &line, const char *tag, std::size_t fields)
{
    // A line is refused unless its tag matches and it has exactly the expected number of fields.
    if (line.empty() || line.front() != tag || line.size() != fields)
        throw FieldFormatError(std::string("a \"") + tag + "\" line was expected");
}

}  // namespace

NoteRecord ReadNoteRecord(const admin::Database &database, NOTEID id)
{
    const auto note = database.OpenNote(id);
    const auto summary = note.Summary();
    return {id, summary.noteClass, summary.flags, note.Items()};
}

void WriteItems(const std::vector<admin::Item> &items, std::string &out)
{
    FieldLineWriter line;
    for (const auto &item : items) {
        const std::size_t values =
            item.texts.size() + item.numbers.size() + item.times.size() + item.richText.size();
        // The header always has eight fields: the tag, name, type, flags and the four value
        // counts.
        line.Add("item")
            .Add(item.name)
            .Add(static_cast<uint64_t>(item.type))
            .Add(item.flags)
            .Add(item.texts.size())
            .Add(item.numbers.size())
            .Add(item.times.size())
            .Add(item.richText.size());
        line.EndLine(out);
        if (values == 0) continue;
        line.Add("values");
        for (const auto &text : item.texts)
            line.Add(text);
        for (const double number : item.numbers)
            line.Add(NumberBits(number));
        // Times are written as their unsigned bits; ReadItems casts them back, so negative times
        // return intact.
        for (const int64_t time : item.times)
            line.Add(static_cast<uint64_t>(time));
        // Each rich text element takes three fields: kind, field type and text.
        for (const auto &element : item.richText)
            line.Add(static_cast<uint64_t>(element.kind))
                .Add(static_cast<uint64_t>(element.fieldType))
                .Add(element.text);
        line.EndLine(out);
    }
}

std::vector<admin::Item> ReadItems(FieldLineReader &reader, std::size_t count)
{
    std::vector<admin::Item> items;
    for (std::size_t i = 0; i < count; ++i) {
        const auto head = reader.NextLine();
        Expect(head, "item", 8);
        admin::Item item;
        item.name = head[1];
        item.type = static_cast<admin::ItemType>(ParseNumber(head[2]));
        item.flags = static_cast<uint16_t>(ParseNumber(head[3]));
        const std::size_t texts = ParseNumber(head[4]), numbers = ParseNumber(head[5]),
                          times = ParseNumber(head[6]), elements = ParseNumber(head[7]);
        if (texts + numbers + times + elements > 0) {
            const auto values = reader.NextLine();
            // For two texts, one number and one element, the values line must hold 1 + 2 + 1 + 3 =
            // 7 fields.
            Expect(values, "values", 1 + texts + numbers + times + 3 * elements);
            std::size_t at = 1;
            for (std::size_t n = 0; n < texts; ++n)
                item.texts.push_back(values[at++]);
            for (std::size_t n = 0; n < numbers; ++n)
                item.numbers.push_back(NumberFromBits(ParseNumber(values[at++])));
            for (std::size_t n = 0; n < times; ++n)
                item.times.push_back(static_cast<int64_t>(ParseNumber(values[at++])));
            for (std::size_t n = 0; n < elements; ++n, at += 3) {
                admin::RichTextElement element;
                element.kind = static_cast<admin::RichTextElement::Kind>(ParseNumber(values[at]));
                element.fieldType = static_cast<int>(ParseNumber(values[at + 1]));
                element.text = values[at + 2];
                item.richText.push_back(std::move(element));
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string ItemsChecksum(const std::vector<admin::Item> &items)
{
    std::string encoded;
    WriteItems(items, encoded);
    return Checksum(encoded);
}

// Names are copied out before any removal, so removal does not run over the items it is emptying;
// every old item goes, so none that is absent from items survives.
void ReplaceItems(admin::Note &note, const std::vector<admin::Item> &items)
{
    std::vector<std::string> names;
    for (const auto &item : note.Items())
        names.push_back(item.name);
    for (const auto &name : names)
        note.RemoveItem(name);
    for (const auto &item : items)
        note.SetItem(item);
}

}  // namespace rollout
