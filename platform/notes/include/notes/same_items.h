// When two notes read the same: the one rule the engine's transfer and the rollout's plan both
// go by, so that what a plan calls "same" is exactly what a run keeps.
#ifndef OUTFITTER_NOTES_SAME_ITEMS_H
#define OUTFITTER_NOTES_SAME_ITEMS_H

#include <vector>

#include "notes/admin.h"
#include "notesapi/export.h"
#include "notesapi/lncpp.h"

namespace notes::admin {

// Each item of one has its equal (name, type, flags, values) in the other, in any order.
// Note IDs, sequence numbers and modification times are no items and play no part, so a
// faithful copy of a note reads the same as its original.
NOTES_EXPORT bool SameItems(const std::vector<Item> &first, const std::vector<Item> &second);

}  // namespace notes::admin

// This suite's extension of the LN classes: SameItems of two open notes (LNERR_NOTE_NOT_OPEN
// is thrown for one that is not).
NOTES_EXPORT LNBOOL LNHaveSameItems(const LNNote &first, const LNNote &second);

#endif
