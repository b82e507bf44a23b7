/*
 * Encodes lines of length-prefixed fields, each written as its byte count, a colon and the bytes,
 * with one blank between fields and a newline after the last. Adding "ab" and 7 and then ending
 * the line gives "2:ab 1:7\n". Because lengths govern, a field may hold blanks, colons or
 * newlines. The reader keeps its position between calls.
 */
#include "rollout/field_codec.h"

#include <charconv>
#include <cstdio>

namespace rollout {

FieldLineWriter &FieldLineWriter::Add(std::string_view field)
{
    if (!line_.empty()) line_ += ' ';
    line_ += std::to_string(field.size());
    line_ += ':';
    line_.append(field);
    return *this;
}

FieldLineWriter &FieldLineWriter::Add(uint64_t number) { return Add(std::to_string(number)); }

void FieldLineWriter::EndLine(std::string &out)
{
    out += line_;
    out += '\n';
    line_.clear();
}

std::vector<std::string> FieldLineReader::NextLine()
{
    std::vector<std::string> fields;
    for (;;) {
        if (position_ >= text_.size()) throw FieldFormatError("the file ends inside a line");
        const std::size_t colon = text_.find(':', position_);
        // A length with no digits or more than twelve is refused before parsing.
        if (colon == std::string_view::npos || colon == position_ || colon - position_ > 12)
            throw FieldFormatError("a field has no length");
        const std::size_t length =
            ParseNumber(std::string(text_.substr(position_, colon - position_)));
        // Compared against the bytes left after the colon rather than summed, so a huge length
        // cannot wrap.
        if (length > text_.size() - colon - 1) throw FieldFormatError("a field runs past the end");
        fields.emplace_back(text_.substr(colon + 1, length));
        position_ = colon + 1 + length;
        // Every line, the last included, must end with a newline; text that stops right after a
        // field throws.
        if (position_ >= text_.size()) throw FieldFormatError("the file ends inside a line");
        const char next = text_[position_++];
        if (next == '\n') return fields;
        if (next != ' ') throw FieldFormatError("fields are not separated by a blank");
    }
}

uint64_t ParseNumber(const std::string &field)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars accepts no sign, blank or trailing byte, and a value beyond 64 bits reports an
    // error, so each of these throws.
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        throw FieldFormatError("\"" + field + "\" is not a number");
    return value;
}

std::string Checksum(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace rollout
