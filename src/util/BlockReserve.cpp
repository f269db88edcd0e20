#include "util/BlockReserve.h"

#include <cstring>
#include <new>
#include <system_error>

namespace util {

BlockReserve::BlockReserve(std::size_t blockBytes, std::size_t readyBlocks)
    : blockBytes_(blockBytes), readyBlocks_(readyBlocks) {
    ready_.reserve(readyBlocks_);
    if (readyBlocks_ == 0) return;
    try {
        worker_ = std::thread([this] { refill(); });
    } catch (const std::system_error&) {
        // No thread to spare: the taker allocates every block, as without a reserve.
    }
}

BlockReserve::~BlockReserve() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    for (void* block : ready_) ::operator delete(block);
}

void* BlockReserve::Take() {
    {
        // The worker holds the lock only to look at the list or add a block to it.
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock() && !ready_.empty()) {
            void* block = ready_.back();
            ready_.pop_back();
            lock.unlock();
            wake_.notify_one();
            return block;
        }
    }
    return ::operator new(blockBytes_);
}

std::size_t BlockReserve::Ready() const {
    const std::lock_guard lock(mutex_);
    return ready_.size();
}

void BlockReserve::refill() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || ready_.size() < readyBlocks_; });
        if (stopping_) return;
        lock.unlock();
        void* block = ::operator new(blockBytes_, std::nothrow);
        // Out of memory: the taker's own allocation then reports it.
        if (!block) return;
        // Every page written once, so that the taker's first writes find them mapped.
        std::memset(block, 0, blockBytes_);
        lock.lock();
        ready_.push_back(block);
    }
}

}  // namespace util
