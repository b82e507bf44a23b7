// A unified diff of two texts, line by line, as `diff -u` shows it.
#pragma once

#include <string>
#include <string_view>

namespace rollout {

// Empty when the texts are equal. Hunks carry three lines of context.
std::string UnifiedDiff(std::string_view before, std::string_view after,
                        const std::string &beforeName, const std::string &afterName);

}  // namespace rollout
