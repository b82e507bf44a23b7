/*
 * Parses --shard K/N and deals the targets, sorted by label, round-robin into N shards, so runs
 * with K from 1 to N together cover each target exactly once.
 */
#include "rollout/shard.h"

#include <algorithm>
#include <cctype>

#include "tools/command_line.h"

namespace rollout {

namespace {

constexpr std::size_t kMaxShards = 100000;

// A number of 1 to 6 digits; 0 when the text is no such number.
std::size_t ShardNumber(const std::string &text)
{
    // At most six digits keeps stoul from overflowing and rejects signs and spaces.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoul(text);
}

}  // namespace

Shard ParseShard(const std::string &text)
{
    const auto slash = text.find('/');
    const std::size_t number = slash == std::string::npos ? 0 : ShardNumber(text.substr(0, slash));
    const std::size_t count = slash == std::string::npos ? 0 : ShardNumber(text.substr(slash + 1));
    // "2/5" is accepted; "5/2", "0/3" and "3" are refused.
    if (number == 0 || count == 0 || number > count || count > kMaxShards)
        throw tools::UsageError("--shard takes K/N with 1 <= K <= N <= " +
                                std::to_string(kMaxShards) + ", not \"" + text + "\"");
    return {number, count};
}

std::vector<DatabaseName> PickShard(std::vector<DatabaseName> targets, const Shard &shard)
{
    std::sort(targets.begin(), targets.end(),
              [](const DatabaseName &a, const DatabaseName &b) { return a.Label() < b.Label(); });
    std::vector<DatabaseName> picked;
    // With count 3, shard 2 takes indexes 1, 4, 7 and so on.
    for (std::size_t i = shard.number - 1; i < targets.size(); i += shard.count)
        picked.push_back(targets[i]);
    return picked;
}

}  // namespace rollout
