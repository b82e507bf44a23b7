// Encodings of what the database files store: item values, rich-text bodies and $TITLE.
// The decoders take bytes from files that may be damaged or foreign: they validate every
// length and report failure instead of trusting the input.
#ifndef OUTFITTER_NOTES_CODEC_H
#define OUTFITTER_NOTES_CODEC_H

#include <string>
#include <string_view>
#include <vector>

#include "notes/admin.h"

namespace lnimpl::codec {

std::string EncodeValue(const notes::admin::Item &item);
// Fills the value list that item.type selects; false when the bytes are damaged.
bool DecodeValue(std::string_view bytes, notes::admin::Item &item);

std::string EncodeRichText(const std::vector<notes::admin::RichTextElement> &elements);
bool DecodeRichText(std::string_view bytes, std::vector<notes::admin::RichTextElement> &out);

// $TITLE "Name|alias|alias": parts trimmed of blanks; empty aliases dropped.
using Title = notes::admin::DesignTitle;
Title DecodeTitle(std::string_view title);
std::string EncodeTitle(const Title &title);  // the name, then "|alias" for each alias
std::string JoinAliases(const Title &title);
// What look-ups by name compare: the text trimmed and case-folded. Empty for a blank text,
// which names nothing.
std::string NameKey(std::string_view text);
// The keys of the name and each alias, without empty or repeated ones. The database files
// index notes by these (the note_names table), so they change only with the schema version.
std::vector<std::string> TitleKeys(const Title &title);
// The name or any alias equals text, ignoring case: NameKey(text) is one of TitleKeys(title).
bool TitleMatches(const Title &title, std::string_view text);

}  // namespace lnimpl::codec

#endif
