#include "line_diff.h"

#include "rollout/line_diff.h"

#include <ostream>
#include <sstream>

namespace dxl_test {

// The lines the suite's own unified diff marks as removed and added.
LineDiff DiffLines(const std::string &before, const std::string &after)
{
    LineDiff diff;
    std::istringstream in(rollout::UnifiedDiff(before, after, "before", "after"));
    std::string line;
    // The two header lines name the texts.
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.starts_with('-'))
            diff.removed.push_back(line.substr(1));
        else if (line.starts_with('+'))
            diff.added.push_back(line.substr(1));
    }
    return diff;
}

std::ostream &operator<<(std::ostream &os, const LineDiff &diff)
{
    for (const std::string &line : diff.removed)
        os << "\n-" << line;
    for (const std::string &line : diff.added)
        os << "\n+" << line;
    return os;
}

}  // namespace dxl_test
