/*
 * Runs work in forked children that are held at a pipe until every child exists, so they start
 * together; the parent then waits for each and expects exit status 0. The unprivileged variant
 * runs one child that first gives up root.
 */
#include "test_support/forked_writers.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace test_support {

void RunForkedTogether(int count, const std::function<int(int)> &work)
{
    int release[2];
    ASSERT_EQ(0, pipe(release));
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child must close its own copy of the write end, or its read would never see end
            // of file.
            close(release[1]);
            char c;
            (void)!read(release[0], &c, 1);  // returns at end of file: the parent let go
            _exit(work(index));
        }
        children.push_back(child);
    }
    // Closing the parent's last write end releases every waiting child at once.
    close(release[0]);
    close(release[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child " << child << " failed";
    }
}

void RunForkedUnprivileged(const std::function<int()> &work)
{
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotDropRoot = 125;
    RunForkedTogether(1, [&](int) {
        // Groups and group ID are dropped before the user ID, because after setuid the process can
        // no longer change them; a non-root process runs work unchanged.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return kCannotDropRoot;
        return work();
    });
}

}  // namespace test_support
