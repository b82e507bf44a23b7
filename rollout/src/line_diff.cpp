#include "rollout/line_diff.h"

#include <algorithm>
#include <vector>

namespace rollout {

namespace {

constexpr std::size_t kContext = 3;

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct Step {
    char mark;                  // ' ', '-', '+'
    std::size_t before, after;  // line indexes the step stands at
};

// The edit script of a longest common subsequence; a patch adds a few lines to a script of a
// few hundred, so the common head and tail are cut off before the table is built.
std::vector<Step> EditScript(const std::vector<std::string_view> &a,
                             const std::vector<std::string_view> &b)
{
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
    std::vector<std::vector<uint32_t>> common(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[head + i] == b[head + j]
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<Step> steps;
    for (std::size_t i = 0; i < head; ++i)
        steps.push_back({' ', i, i});
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            steps.push_back({' ', head + i++, head + j++});
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            steps.push_back({'+', head + i, head + j++});
        } else {
            steps.push_back({'-', head + i++, head + j});
        }
    }
    for (std::size_t k = 0; k < tail; ++k)
        steps.push_back({' ', head + n + k, head + m + k});
    return steps;
}

std::string Range(std::size_t start, std::size_t count)
{
    // diff -u numbers from 1; an empty range names the line before it.
    return std::to_string(count ? start + 1 : start) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after,
                        const std::string &beforeName, const std::string &afterName)
{
    if (before == after) return {};
    const auto a = SplitLines(before), b = SplitLines(after);
    const auto steps = EditScript(a, b);
    std::string out = "--- " + beforeName + "\n+++ " + afterName + "\n";
    std::size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].mark == ' ') {
            ++k;
            continue;
        }
        // A hunk: from kContext lines before the change to kContext lines after the last
        // change that is no more than 2 * kContext unchanged lines from the next.
        const std::size_t first = k > kContext ? k - kContext : 0;
        std::size_t last = k;
        for (std::size_t scan = k, quiet = 0; scan < steps.size(); ++scan) {
            if (steps[scan].mark != ' ') {
                last = scan;
                quiet = 0;
            } else if (++quiet > 2 * kContext) {
                break;
            }
        }
        const std::size_t end = std::min(steps.size(), last + 1 + kContext);
        std::size_t countBefore = 0, countAfter = 0;
        for (std::size_t s = first; s < end; ++s) {
            if (steps[s].mark != '+') ++countBefore;
            if (steps[s].mark != '-') ++countAfter;
        }
        out += "@@ -" + Range(steps[first].before, countBefore) + " +" +
               Range(steps[first].after, countAfter) + " @@\n";
        for (std::size_t s = first; s < end; ++s) {
            out += steps[s].mark;
            out += steps[s].mark == '+' ? b[steps[s].after] : a[steps[s].before];
            out += '\n';
        }
        k = end;
    }
    return out;
}

}  // namespace rollout
