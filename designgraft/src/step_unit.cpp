/*
 * Holds a unit of work on the target only when it is bound and open, and Commit does nothing
 * otherwise.
 */
#include "step_unit.h"

#include "engine_state.h"

namespace designgraft {

StepUnit::StepUnit()
{
    const auto &target = State().targetDb;
    if (target && target->IsOpen()) unit_.emplace(*target);
}

void StepUnit::Commit()
{
    if (unit_) unit_->Commit();
}

}  // namespace designgraft
