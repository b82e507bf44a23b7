// A target's plan as readable text and as one JSON document.
#pragma once

#include <string>

#include "rollout/plan.h"

namespace rollout {

std::string PlanText(const TargetPlan &plan);
// One line, no line break inside.
std::string PlanJson(const TargetPlan &plan);

}  // namespace rollout
