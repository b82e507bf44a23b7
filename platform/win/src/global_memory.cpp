// Global memory blocks: real heap allocations whose sizes are kept in a process-wide registry.
// The registry, not a header in front of the block, decides whether a handle is ours: reading
// in front of a foreign pointer would itself be an out-of-bounds access. Addresses are stored
// inverted so that the registry does not keep leaked blocks reachable for LeakSanitizer.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "win/winapi.h"

namespace {

// Larger requests fail cleanly instead of reaching the allocator (sanitizers abort on them).
constexpr SIZE_T kMaxBlockSize = SIZE_T{1} << 40;

class BlockRegistry {
public:
    void Add(void *block, SIZE_T size)
    {
        std::lock_guard lock(mutex_);
        sizes_[Key(block)] = size;
    }

    std::optional<SIZE_T> SizeOf(const void *block) const
    {
        std::lock_guard lock(mutex_);
        auto found = sizes_.find(Key(block));
        if (found == sizes_.end()) return std::nullopt;
        return found->second;
    }

    bool Remove(const void *block)
    {
        std::lock_guard lock(mutex_);
        return sizes_.erase(Key(block)) == 1;
    }

private:
    static std::uintptr_t Key(const void *block)
    {
        return ~reinterpret_cast<std::uintptr_t>(block);
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::uintptr_t, SIZE_T> sizes_;
};

BlockRegistry &Registry()
{
    static BlockRegistry *registry = new BlockRegistry;  // outlives every static destructor
    return *registry;
}

std::optional<SIZE_T> CheckedSize(HGLOBAL hMem)
{
    auto size = hMem ? Registry().SizeOf(hMem) : std::nullopt;
    if (!size) SetLastError(ERROR_INVALID_HANDLE);
    return size;
}

}  // namespace

// Movable blocks never move here, so every handle is also the block's address.
extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if (dwBytes > kMaxBlockSize) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A zero-byte block is still a distinct, freeable block.
    const SIZE_T allocated = dwBytes == 0 ? 1 : dwBytes;
    void *block = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, allocated) : std::malloc(allocated);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Registry().Add(block, dwBytes);
    return block;
}

extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (!hMem) return nullptr;
    if (!Registry().Remove(hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    std::free(hMem);
    return nullptr;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem) { return CheckedSize(hMem).value_or(0); }

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem) { return CheckedSize(hMem) ? hMem : nullptr; }

// Blocks carry no lock count: after an unlock the block is never "still locked".
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    if (CheckedSize(hMem)) SetLastError(ERROR_SUCCESS);
    return FALSE;
}
