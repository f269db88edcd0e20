#pragma once
// A list kept for the whole run (a log, a history) that grows at either end
// without moving the entries it keeps: they live in blocks of kGrowingLogBlock
// entries, found through a ring of block pointers. An append writes into its
// block or starts a new one; the ring doubles only when every slot holds a
// block, copying one pointer per 1,024 entries (8 KB for a million). A
// std::deque's 512-byte blocks need an index of up to 100 KB for 100,000
// entries, copied whole into fresh pages by one append.
//
// The blocks are raw storage, made ready by a BlockReserve (started by the
// first block, or earlier by makeBlocksReady): the appending thread takes a
// block whose pages are already allocated and written (the first touch of a
// fresh page can stall it for milliseconds on a virtual machine), or
// allocates one itself when none is ready. The log itself belongs to one
// thread.
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "util/BlockReserve.h"

namespace util {

// Entries per block: the ring needs one pointer per 1,024 entries, and a
// block of the largest entries kept (a message, 48 bytes) is 48 KB.
inline constexpr std::size_t kGrowingLogBlock = 1024;
// Slots of a log's first ring: 65,536 entries before it first doubles.
inline constexpr std::size_t kGrowingLogFirstRing = 64;
// Blocks kept ready: one is 1,024 appends away, the second covers a worker
// that a busy machine holds back longer than those appends take.
inline constexpr std::size_t kGrowingLogReadyBlocks = 2;

template <class T>
class GrowingLog {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from the plain operator new");
    static constexpr std::size_t kBlockBytes = kGrowingLogBlock * sizeof(T);

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return (*log_)[at_]; }
        pointer operator->() const { return &(*log_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class GrowingLog;
        const_iterator(const GrowingLog* log, std::size_t at) : log_(log), at_(at) {}
        const GrowingLog* log_ = nullptr;
        std::size_t at_ = 0;
    };

    GrowingLog() = default;
    GrowingLog(std::initializer_list<T> entries) { assign(entries.begin(), entries.end()); }
    GrowingLog(const GrowingLog& other) { assign(other.begin(), other.end()); }
    GrowingLog(GrowingLog&& other) noexcept { swap(other); }
    GrowingLog& operator=(GrowingLog other) noexcept {
        swap(other);
        return *this;
    }
    ~GrowingLog() {
        clear();
        delete[] ring_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        return *slot(first_ + i);
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void push_back(T entry) {
        const std::size_t at = first_ + size_;
        if (at < blocks_ * kGrowingLogBlock) {
            ::new (slot(at)) T(std::move(entry));
        } else {
            T* block = startBlock(0, std::move(entry));
            ring_[(head_ + blocks_) & (capacity_ - 1)] = block;
            ++blocks_;
        }
        ++size_;
    }

    void push_front(T entry) {
        if (first_ > 0) {
            ::new (slot(first_ - 1)) T(std::move(entry));
            --first_;
        } else {
            T* block = startBlock(kGrowingLogBlock - 1, std::move(entry));
            head_ = (head_ + capacity_ - 1) & (capacity_ - 1);
            ring_[head_] = block;
            ++blocks_;
            first_ = kGrowingLogBlock - 1;
        }
        ++size_;
    }

    // Puts the entry at position `at` (0 the front, size() the back); in
    // between, the entries before it each move one place towards the front.
    void insert(std::size_t at, T entry) {
        assert(at <= size_);
        if (at == size_) return push_back(std::move(entry));
        push_front(std::move(entry));
        for (std::size_t i = 0; i < at; ++i) std::swap(mutableAt(i), mutableAt(i + 1));
    }

    // Starts making blocks ready now rather than at the first block, which
    // would otherwise wait for the worker thread to start and allocate
    // itself: for an owner made before the log's first append (its model).
    void makeBlocksReady() {
        if (!reserve_) reserve_ = std::make_unique<BlockReserve>(kBlockBytes, kGrowingLogReadyBlocks);
    }

    // Blocks ready for the next ones the log starts (none before the reserve starts).
    std::size_t readyBlocks() const { return reserve_ ? reserve_->Ready() : 0; }

    void clear() {
        for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&mutableAt(i));
        for (std::size_t b = 0; b < blocks_; ++b)
            ::operator delete(ring_[(head_ + b) & (capacity_ - 1)]);
        blocks_ = first_ = size_ = 0;
    }

    template <class InputIt>
    void assign(InputIt from, InputIt to) {
        clear();
        for (; from != to; ++from) push_back(*from);
    }

    void swap(GrowingLog& other) noexcept {
        std::swap(ring_, other.ring_);
        std::swap(capacity_, other.capacity_);
        std::swap(head_, other.head_);
        std::swap(blocks_, other.blocks_);
        std::swap(first_, other.first_);
        std::swap(size_, other.size_);
        std::swap(reserve_, other.reserve_);
    }

private:
    // The storage of offset `at` from the start of the first block.
    T* slot(std::size_t at) const {
        return ring_[(head_ + at / kGrowingLogBlock) & (capacity_ - 1)] + at % kGrowingLogBlock;
    }
    T& mutableAt(std::size_t i) { return *slot(first_ + i); }

    // A new block holding `entry` at `at`, with a free ring slot for it.
    // Nothing changes if the allocation or the entry's move throws.
    T* startBlock(std::size_t at, T&& entry) {
        if (blocks_ == capacity_) growRing();
        // A log that needs a block will likely need more.
        makeBlocksReady();
        T* block = static_cast<T*>(reserve_->Take());
        try {
            ::new (block + at) T(std::move(entry));
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        return block;
    }

    // The blocks in order from slot 0 of a ring twice as large.
    void growRing() {
        const std::size_t capacity = capacity_ ? 2 * capacity_ : kGrowingLogFirstRing;
        T** ring = new T*[capacity];
        for (std::size_t b = 0; b < blocks_; ++b) ring[b] = ring_[(head_ + b) & (capacity_ - 1)];
        delete[] ring_;
        ring_ = ring;
        capacity_ = capacity;
        head_ = 0;
    }

    T** ring_ = nullptr;
    std::size_t capacity_ = 0;  // a power of two
    std::size_t head_ = 0;      // the ring slot of the first block
    std::size_t blocks_ = 0;
    std::size_t first_ = 0;  // the first entry's place in the first block
    std::size_t size_ = 0;
    std::unique_ptr<BlockReserve> reserve_;  // kept when cleared
};

}  // namespace util
