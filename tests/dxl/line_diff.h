// The lines one text loses and gains against another, as a line diff shows them.
#pragma once

#include <string>
#include <vector>

namespace dxl_test {

struct LineDiff {
    std::vector<std::string> removed;  // lines of the first text, in order
    std::vector<std::string> added;    // lines of the second text, in order
    bool operator==(const LineDiff &) const = default;
};

// As a unified diff of the two shows them.
LineDiff DiffLines(const std::string &before, const std::string &after);

std::ostream &operator<<(std::ostream &os, const LineDiff &diff);

}  // namespace dxl_test
