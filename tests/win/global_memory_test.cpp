// Global memory blocks: zero-filled when asked, sized, and bad handles refused cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "win/winapi.h"

namespace {

// Returns true for a size of 0, since the loop never runs.
bool AllZero(const void *block, SIZE_T size)
{
    const auto *bytes = static_cast<const unsigned char *>(block);
    for (SIZE_T i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(WinGlobalMemory, GptrBlocksAreZeroFilledAndSized)
{
    // Dirty blocks of the same sizes first, so reused memory would show if it were not cleared.
    for (SIZE_T size : {SIZE_T{1026}, SIZE_T{3076}, SIZE_T{1}}) {
        for (int round = 0; round < 4; ++round) {
            HGLOBAL dirty = GlobalAlloc(GMEM_FIXED, size);
            ASSERT_NE(dirty, nullptr);
            std::memset(dirty, 0xA5, size);
            GlobalFree(dirty);
            // GPTR blocks are fixed, so the handle is the address. GlobalLock returns the handle
            // itself, GlobalUnlock returns FALSE, and a successful GlobalFree returns null.
            HGLOBAL block = GlobalAlloc(GPTR, size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(GlobalSize(block), size);
            EXPECT_TRUE(AllZero(block, size)) << size;
            EXPECT_EQ(GlobalLock(block), block) << "fixed blocks are their own address";
            EXPECT_FALSE(GlobalUnlock(block));
            EXPECT_EQ(GlobalFree(block), nullptr);
        }
    }
}

// A size of 0 still gives distinct non-null handles reporting size 0, and each one needs its own
// free.
TEST(WinGlobalMemory, ZeroByteBlockIsARealBlock)
{
    HGLOBAL first = GlobalAlloc(GPTR, 0);
    HGLOBAL second = GlobalAlloc(GPTR, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(GlobalFree(first), nullptr);
    EXPECT_EQ(GlobalFree(second), nullptr);
}

TEST(WinGlobalMemory, FreeOfNullIsNull) { EXPECT_EQ(GlobalFree(nullptr), nullptr); }

// A vector's memory, a stack address and a pointer into the middle of a real block are all
// refused. GlobalFree returns the pointer unchanged, GlobalSize returns 0 and GlobalLock returns
// null, with ERROR_INVALID_HANDLE. After the real block is freed, a second free is refused the
// same way.
TEST(WinGlobalMemory, BadHandlesFailWithoutTouchingTheHeap)
{
    std::vector<char> notOurs(64);
    int onStack = 0;
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    ASSERT_NE(block, nullptr);
    void *inside = static_cast<char *>(block) + 8;
    for (void *bad : {static_cast<void *>(notOurs.data()), static_cast<void *>(&onStack), inside}) {
        SetLastError(0);
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
        SetLastError(0);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
        EXPECT_EQ(GlobalLock(bad), nullptr);
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
    SetLastError(0);
    EXPECT_EQ(GlobalFree(block), block) << "a second free is refused";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

// SIZE_MAX can never be allocated, so the call returns null with ERROR_NOT_ENOUGH_MEMORY.
TEST(WinGlobalMemory, ImpossibleSizeFailsWithNotEnoughMemory)
{
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GPTR, SIZE_MAX), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_ENOUGH_MEMORY});
}

}  // namespace
