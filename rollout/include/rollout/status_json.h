// A target's status as one JSON document, for tools that read it (the Ansible modules).
#pragma once

#include <string>

#include "rollout/target_status.h"

namespace rollout {

// {"target", "outfitted": "yes"|"partly"|"no", "elements", "templateBuilds", "scriptPatched",
//  "script", "formsWithSubform", "backup", "backupState"}
std::string StatusJson(const TargetStatus &status);

}  // namespace rollout
