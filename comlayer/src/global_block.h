// A block of global memory that the picker library handed over: freed with GlobalFree when the
// holder goes, on every path out of a method.
#pragma once

#include "win/winapi.h"

namespace comlayer {

template <class T>
class GlobalBlock {
public:
    GlobalBlock() = default;
    ~GlobalBlock()
    {
        if (block_) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock &) = delete;
    GlobalBlock &operator=(const GlobalBlock &) = delete;

    // Where the library stores the block's address; starts null.
    T **Out() { return &block_; }
    T *Get() const { return block_; }
    // The block's size in bytes (0 for none), which bounds every read of it.
    size_t Bytes() const { return block_ ? GlobalSize(block_) : 0; }

private:
    T *block_ = nullptr;
};

}  // namespace comlayer
