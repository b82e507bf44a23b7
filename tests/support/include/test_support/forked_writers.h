// Runs the same work in several child processes that start together, as writers on several
// workstations would: each child waits until all are forked, then runs its share.
#pragma once

#include <functional>

namespace test_support {

// Forks `count` children, releases them at once and waits for all of them. Each child runs
// work(index) and exits with what it returns. Fails the current test for every child that
// does not exit with 0. Open no database connection across the call: children inherit it.
void RunForkedTogether(int count, const std::function<int(int)> &work);

}  // namespace test_support
