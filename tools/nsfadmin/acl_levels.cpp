/*
 * Converts ACL access levels between the digits 0-6 and their names, and splits NAME=LEVEL
 * assignments. A level's number is its index in kLevelNames, so parsing and printing read the same
 * table.
 */
#include "acl_levels.h"

#include "tool_errors.h"

#include <array>
#include <cctype>

namespace nsfadmin {

namespace {

// The index is the level number: "Editor" sits at 4, so it parses to 4 and level 4 prints as
// Editor.
constexpr std::array<const char *, 7> kLevelNames{"No Access", "Depositor", "Reader", "Author",
                                                  "Editor",    "Designer",  "Manager"};

// Lower case without blanks, hyphens or underscores: "No Access" and "no-access" match.
std::string folded(const std::string &text)
{
    std::string result;
    for (const char c : text) {
        if (c != ' ' && c != '-' && c != '_')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

int parseAclLevel(const std::string &text)
{
    // Only one digit from 0 to 6 is read as a number; "7" or "06" fall through to the name match,
    // find nothing and are refused.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '6') return text[0] - '0';
    for (std::size_t level = 0; level < kLevelNames.size(); ++level) {
        // Both sides are folded, so "NO_ACCESS" and "noaccess" both give 0.
        if (folded(text) == folded(kLevelNames[level])) return static_cast<int>(level);
    }
    throw ToolError("access level \"" + text +
                    "\" is out of range: use 0-6 or No Access, Depositor, Reader, Author, "
                    "Editor, Designer, Manager");
}

const char *aclLevelName(int level)
{
    // Numbers outside 0-6 print as "Unknown" and do not index the table.
    if (level < 0 || level >= static_cast<int>(kLevelNames.size())) return "Unknown";
    return kLevelNames[static_cast<std::size_t>(level)];
}

notes::admin::AclEntry parseAclAssignment(const std::string &text)
{
    // The split is at the last "=": "CN=Ana/O=Acme=6" gives the name "CN=Ana/O=Acme" and level 6.
    // A leading "=" leaves no name and is refused, and an empty level fails in parseAclLevel.
    const std::size_t split = text.rfind('=');
    if (split == std::string::npos || split == 0)
        throw ToolError("ACL entry \"" + text + "\" is not NAME=LEVEL");
    return {text.substr(0, split), parseAclLevel(text.substr(split + 1))};
}

}  // namespace nsfadmin
