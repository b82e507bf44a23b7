// A note as the backup keeps it: its ID, class, $Flags and every item with every value.
#pragma once

#include <string>
#include <vector>

#include "notes/admin.h"
#include "rollout/field_codec.h"

namespace rollout {

struct NoteRecord {
    NOTEID id = 0;
    uint16_t noteClass = 0;
    std::string flags;
    std::vector<notes::admin::Item> items;
};

NoteRecord ReadNoteRecord(const notes::admin::Database &database, NOTEID id);

// A checksum over the items (names, types, flags, values, in order): equal checksums mean
// the note reads the same.
std::string ItemsChecksum(const std::vector<notes::admin::Item> &items);

// One "item" line per item, then the values; read back by ReadItems.
void WriteItems(const std::vector<notes::admin::Item> &items, std::string &out);
std::vector<notes::admin::Item> ReadItems(FieldLineReader &reader, std::size_t count);

// Puts the record's items into the note: every other item removed, each kept one set.
void ReplaceItems(notes::admin::Note &note, const std::vector<notes::admin::Item> &items);

}  // namespace rollout
