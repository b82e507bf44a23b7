// The text nsfadmin prints for notes and their items.
#pragma once

#include "notes/admin.h"

#include <ostream>
#include <vector>

namespace nsfadmin {

// One line per design note: kind, note ID, "Name|alias|alias". A note kept as the DXL it came
// in shows the kind and name that DXL gives it.
void printDesignList(std::ostream &out, const notes::admin::Database &database);

// The note's identity (ID, kind, title, UNID, class, flags, sequence, modification time).
void printNoteHeader(std::ostream &out, const notes::admin::NoteSummary &note);

// Every item with its type, flags and values; rich text one element a line.
void printItems(std::ostream &out, const std::vector<notes::admin::Item> &items);

}  // namespace nsfadmin
