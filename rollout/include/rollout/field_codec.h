// The backup file's line format: each line a list of fields, each field written as its byte
// length, ':' and the bytes, so that any text (line breaks and NULs included) reads back
// exactly and a cut or altered line is noticed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rollout {

class FieldFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FieldLineWriter {
public:
    FieldLineWriter &Add(std::string_view field);
    FieldLineWriter &Add(uint64_t number);
    // Ends the line and appends it to out.
    void EndLine(std::string &out);

private:
    std::string line_;
};

// Reads the lines of text one at a time; throws FieldFormatError for anything malformed.
class FieldLineReader {
public:
    explicit FieldLineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return position_ >= text_.size(); }
    // The byte offset of the next line.
    std::size_t Position() const { return position_; }
    std::vector<std::string> NextLine();

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

uint64_t ParseNumber(const std::string &field);

// FNV-1a, 64 bits, as 16 lower-case hexadecimal digits.
std::string Checksum(std::string_view bytes);

}  // namespace rollout
