// Access levels as administrators write them: a digit 0-6 or the level's name.
#pragma once

#include "notes/admin.h"

#include <string>

namespace nsfadmin {

// "6", "Manager", "manager", "No Access", "noaccess" ...; anything else is a ToolError.
int parseAclLevel(const std::string &text);
const char *aclLevelName(int level);

// NAME=LEVEL, split at the last "=" because canonical names hold "=" themselves.
notes::admin::AclEntry parseAclAssignment(const std::string &text);

}  // namespace nsfadmin
