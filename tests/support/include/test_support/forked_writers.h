// Runs work in child processes: several that start together, as writers on several
// workstations would (each child waits until all are forked, then runs its share), or one
// that runs as an unprivileged account.
#pragma once

#include <functional>

namespace test_support {

// Forks `count` children, releases them at once and waits for all of them. Each child runs
// work(index) and exits with what it returns. Fails the current test for every child that
// does not exit with 0. Open no database connection across the call: children inherit it.
void RunForkedTogether(int count, const std::function<int(int)> &work);

// Runs work() in one child process as an unprivileged account: a test that runs as root (as
// CI does) gives root up for the account "nobody" there, since root reads and writes every
// file whatever its mode. Fails the current test when the child cannot give root up or work()
// does not return 0. The account must be able to reach whatever work() opens.
void RunForkedUnprivileged(const std::function<int()> &work);

}  // namespace test_support
