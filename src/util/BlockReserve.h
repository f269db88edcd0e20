#pragma once
// A few blocks of one size kept ready for a list that grows by whole blocks
// (GrowingLog): a worker thread allocates each block and writes every page
// of it, so the thread that takes one pays neither the allocation nor the
// first touch of fresh pages (on a virtual machine 30 us to 3 ms a page).
// Taking never waits for the worker: when no block is ready, or the worker
// holds the reserve at that moment, Take allocates the block itself.
// Blocks come from ::operator new(blockBytes); whoever takes one frees it
// with ::operator delete(block), also after the reserve is gone.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace util {

class BlockReserve {
public:
    // Starts the worker, which fills the reserve at once. Without a thread
    // (none could be started) every Take allocates.
    BlockReserve(std::size_t blockBytes, std::size_t readyBlocks);
    // Waits for the block the worker is preparing, if any, and frees every
    // block not taken.
    ~BlockReserve();
    BlockReserve(const BlockReserve&) = delete;
    BlockReserve& operator=(const BlockReserve&) = delete;

    // A block of blockBytes, a ready one when there is one; the worker then
    // prepares the next. Throws std::bad_alloc only when it must allocate
    // and cannot.
    void* Take();
    // The blocks ready now.
    std::size_t Ready() const;

private:
    void refill();

    const std::size_t blockBytes_;
    const std::size_t readyBlocks_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<void*> ready_;  // its capacity reserved: a refill never allocates under the lock
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace util
