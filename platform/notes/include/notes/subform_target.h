// Whether a form can take a subform reference at the end of its body: the one rule the
// engine's insertion and the rollout's plan both go by, so that a form the plan accepts is a
// form the run can change.
#ifndef OUTFITTER_NOTES_SUBFORM_TARGET_H
#define OUTFITTER_NOTES_SUBFORM_TARGET_H

#include <optional>
#include <string>
#include <vector>

#include "notes/admin.h"
#include "notesapi/export.h"
#include "notesapi/lncpp.h"

namespace notes::admin {

// Why a form with these items cannot take a subform reference at the end of its body
// ("it has no $Body item", ...); nothing when it can. A cursor on a missing or non-rich-text
// $Body has nowhere to put the reference, so an insertion there would change nothing.
NOTES_EXPORT std::optional<std::string> WhySubformCannotBeAppended(const std::vector<Item> &items);

}  // namespace notes::admin

// This suite's extension of the LN classes: the rule above for an open form
// (LNERR_NOTE_NOT_OPEN is thrown for one that is not).
NOTES_EXPORT std::optional<std::string> LNWhySubformCannotBeAppended(const LNForm &form);

#endif
