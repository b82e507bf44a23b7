#include "line_diff.h"

#include <ostream>
#include <sstream>

namespace dxl_test {

namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

LineDiff DiffLines(const std::string &before, const std::string &after)
{
    const std::vector<std::string> first = Lines(before);
    const std::vector<std::string> second = Lines(after);
    // common[i][j]: the longest common subsequence of first[i..] and second[j..].
    std::vector<std::vector<std::size_t>> common(first.size() + 1,
                                                 std::vector<std::size_t>(second.size() + 1));
    for (std::size_t i = first.size(); i-- > 0;) {
        for (std::size_t j = second.size(); j-- > 0;) {
            common[i][j] = first[i] == second[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    LineDiff diff;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() || j < second.size()) {
        if (i < first.size() && j < second.size() && first[i] == second[j]) {
            ++i;
            ++j;
        } else if (j == second.size() ||
                   (i < first.size() && common[i + 1][j] >= common[i][j + 1])) {
            diff.removed.push_back(first[i++]);
        } else {
            diff.added.push_back(second[j++]);
        }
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
