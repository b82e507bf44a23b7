// Raw forms as Domino's DXL export writes them: <note class='form'> whose $BODY is Notes' own
// rich-text records in Base64. Suites that import such forms build them here from records of
// their own making, and check what an export made of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// One record with a 16-bit length (signature byte, 0xFF, length), padded to an even size as
// Notes writes it.
std::string CompositeRecord(std::uint8_t signature, const std::string &body);

// A paragraph of one run of text: its paragraph, style and text records.
std::string TextParagraph(const std::string &text);

// The records of a form body with one paragraph of text per entry (paragraph, style and text
// records, each padded to an even size as Notes writes them).
std::string RawBodyRecords(const std::vector<std::string> &paragraphs);

// <note class='form'> titled title (name and aliases) with records as its one $BODY item, in
// Base64 lines of 76 characters, followed by moreItems (<item> elements, verbatim).
std::string RawFormNote(const std::string &title, const std::string &records,
                        const std::string &moreItems = "");

// A DXL document of a database holding the elements.
std::string DxlDatabaseDocument(const std::string &elements);

// The Base64 lines a raw form's $BODY holds once the subform named is appended to the records
// as Notes holds a subform at the end of a body.
std::string RawBodyWithSubform(const std::string &records, const std::string &subformName);

}  // namespace test_support
