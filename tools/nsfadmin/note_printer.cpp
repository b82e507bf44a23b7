/*
 * Formats a database's notes as plain text for nsfadmin: a design listing, a note's identity
 * block, and its items with their values. The value helpers escape strings, render times as ISO
 * UTC with milliseconds and numbers with 15 significant digits, and name item types and flags.
 * printItems picks the helper by item type and hands rich text to printRichText, one element a
 * line.
 */
#include "note_printer.h"

#include "dxl/dxl.h"

#include "design_source.h"
#include "note_labels.h"

#include <QDateTime>

#include <cstdio>
#include <iomanip>
#include <sstream>

namespace nsfadmin {

namespace admin = notes::admin;

namespace {

// Values are shown on one line, so line breaks and other control characters are escaped.
std::string quoted(const std::string &text)
{
    // Bytes of 0x80 and above fail the control test after the unsigned cast, so UTF-8 text is
    // copied unchanged.
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\t': result += "\\t"; break;
        case '\r': result += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                // Other control bytes become \x with two hex digits, e.g. byte 7 prints as \x07.
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
                result += escape;
            } else {
                result += c;
            }
        }
    }
    return result + "\"";
}

std::string timeText(int64_t millisecondsUtc)
{
    // The value counts milliseconds from the Unix epoch, and the text is always in UTC, e.g. 0
    // prints 1970-01-01T00:00:00.000Z.
    return QDateTime::fromMSecsSinceEpoch(millisecondsUtc, Qt::UTC)
        .toString(Qt::ISODateWithMs)
        .toStdString();
}

std::string numberText(double value)
{
    std::ostringstream text;
    // Fifteen significant digits show a stored 0.1 as 0.1 rather than its binary expansion, where
    // default stream formatting would stop at six digits.
    text << std::setprecision(15) << value;
    return text.str();
}

const char *itemTypeName(admin::ItemType type)
{
    switch (type) {
    case admin::ItemType::RichText: return "rich text";
    case admin::ItemType::Number: return "number";
    case admin::ItemType::NumberList: return "number list";
    case admin::ItemType::Time: return "time";
    case admin::ItemType::Text: return "text";
    case admin::ItemType::TextList: return "text list";
    }
    // Reached only for a value outside the enumerators listed.
    return "unknown type";
}

std::string flagNames(uint16_t flags)
{
    static const std::pair<uint16_t, const char *> names[] = {
        {admin::ItemFlagSummary, "summary"},     {admin::ItemFlagNames, "names"},
        {admin::ItemFlagReaders, "readers"},     {admin::ItemFlagAuthors, "authors"},
        {admin::ItemFlagProtected, "protected"},
    };
    std::string text;
    for (const auto &[flag, name] : names) {
        // Each set flag adds ", name", so the result continues the type inside the parentheses,
        // e.g. "(text, summary, names)". With no flags it adds nothing.
        if (flags & flag) text += std::string(", ") + name;
    }
    return text;
}

std::string fieldTypeText(int code)
{
    // The check assumes FieldType values run contiguously from Text to Readers. Any other code
    // prints as unknown with its number, e.g. "unknown (99)".
    const bool known =
        code >= static_cast<int>(FieldType::Text) && code <= static_cast<int>(FieldType::Readers);
    const std::string name = known ? fieldTypeName(static_cast<FieldType>(code)) : "unknown";
    return name + " (" + std::to_string(code) + ")";
}

void printRichText(std::ostream &out, const std::vector<admin::RichTextElement> &elements)
{
    for (const admin::RichTextElement &element : elements) {
        switch (element.kind) {
        case admin::RichTextElement::Kind::Paragraph:
            out << "  paragraph " << quoted(element.text) << '\n';
            break;
        case admin::RichTextElement::Kind::Field:
            out << "  field " << element.text << ' ' << fieldTypeText(element.fieldType) << '\n';
            break;
        case admin::RichTextElement::Kind::Subform:
            out << "  subform " << element.text << '\n';
            break;
        }
    }
}

template <class T, class Format>
void printValues(std::ostream &out, const std::vector<T> &values, Format format)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i == 0 ? " " : ", ") << format(values[i]);
}

}  // namespace

void printDesignList(std::ostream &out, const admin::Database &database)
{
    for (const admin::NoteSummary &note : database.Notes()) {
        // Documents are skipped; only design notes are listed.
        if (!isDesignNote(note)) continue;
        const std::optional<dxl::KeptElement> kept = dxl::DescribeKeptNote(database, note.id);
        // A kept DXL description, when present, supplies both kind and name. The kind column is
        // left aligned and padded to 14 characters.
        out << std::left << std::setw(14) << (kept ? kept->kind : noteKindLabel(note)) << "  "
            << tavo::NoteIdText(note.id) << "  " << (kept ? kept->name : note.title) << '\n';
    }
}

void printNoteHeader(std::ostream &out, const admin::NoteSummary &note)
{
    char noteClass[8];
    std::snprintf(noteClass, sizeof noteClass, "0x%04X", note.noteClass);
    out << "note      " << tavo::NoteIdText(note.id) << " (" << note.id << ")\n"
        << "kind      " << noteKindLabel(note) << '\n'
        << "title     " << note.title << '\n'
        << "UNID      " << note.unid << '\n'
        << "class     " << noteClass << '\n'
        << "flags     " << note.flags << '\n'
        << "sequence  " << note.sequence << '\n'
        << "modified  " << timeText(note.modified) << '\n';
}

void printItems(std::ostream &out, const std::vector<admin::Item> &items)
{
    for (const admin::Item &item : items) {
        out << item.name << " (" << itemTypeName(item.type) << flagNames(item.flags) << "):";
        switch (item.type) {
        case admin::ItemType::RichText:
            out << '\n';
            printRichText(out, item.richText);
            // continue skips the newline below, since each rich text element already ends its own
            // line.
            continue;
        case admin::ItemType::Number:
        case admin::ItemType::NumberList: printValues(out, item.numbers, numberText); break;
        case admin::ItemType::Time: printValues(out, item.times, timeText); break;
        case admin::ItemType::Text:
        case admin::ItemType::TextList: printValues(out, item.texts, quoted); break;
        }
        out << '\n';
    }
}

}  // namespace nsfadmin
