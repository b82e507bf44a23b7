// One unit of work per export: every write a step makes to the target becomes durable at once
// at its end, so a run killed part way leaves each step whole or absent. The writes of a
// single element or form inside it keep their own units, which nest as undo points: one
// element's failure still undoes that element alone.
#ifndef OUTFITTER_DESIGNGRAFT_STEP_UNIT_H
#define OUTFITTER_DESIGNGRAFT_STEP_UNIT_H

#include <optional>

#include "notesapi/lncpp.h"

namespace designgraft {

class StepUnit {
public:
    // Begins on the target when one is bound and open. Without one there is nothing to
    // write to, and the step reports the missing target as it always has.
    StepUnit();
    // Makes the step's writes durable; without it they are all undone when the unit ends.
    void Commit();

private:
    std::optional<LNUnitOfWork> unit_;
};

}  // namespace designgraft

#endif
