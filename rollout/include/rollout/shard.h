// One machine's share of a target list, so a list can be split across machines (GNU
// parallel, a batch scheduler, an indexed job) without any of them knowing the others.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rollout/targets.h"

namespace rollout {

struct Shard {
    std::size_t number = 1;  // 1 .. count
    std::size_t count = 1;
};

// "K/N" with 1 <= K <= N. Throws tools::UsageError for anything else.
Shard ParseShard(const std::string &text);

// The targets sorted by label, then every count-th of them starting with the number-th: the
// shards 1/N .. N/N of one list are disjoint and together hold every target.
std::vector<DatabaseName> PickShard(std::vector<DatabaseName> targets, const Shard &shard);

}  // namespace rollout
