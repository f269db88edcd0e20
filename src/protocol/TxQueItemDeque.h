/*
 * A double-ended queue of T kept in one vector used as a ring: head_ is the slot of the front item
 * and size_ the count, so logical index i lives at slot (head_ + i) % capacity. Pushes at either
 * end allocate only when the ring is full, and pops and clear never shrink it. Iterators carry the
 * queue and a logical index rather than a slot, reading through operator[]. Insert and erase in
 * the middle shift items one place at a time by swaps.
 */
#pragma once
// The transmit queue: a double-ended queue on one ring of slots. Unlike
// std::deque it keeps its storage once grown, so a steady stream of requests
// through the queue allocates nothing.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "protocol/TxQueItem.h"

template <class T>
class TRingDeque {
public:
    template <class Q, class V>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;

        Iterator() = default;
        Iterator(Q* q, std::size_t i) : q_(q), i_(i) {}
        // A mutable iterator converts to a const one.
        template <class Q2, class V2>
            requires(std::is_const_v<V> && !std::is_const_v<V2>)
        Iterator(const Iterator<Q2, V2>& other) : q_(other.owner()), i_(other.index()) {}

        // Each access maps the index to a slot afresh, so an iterator names a position, not an
        // element: after a push_front the same index reaches a different item.
        reference operator*() const { return (*q_)[i_]; }
        pointer operator->() const { return &(*q_)[i_]; }
        reference operator[](difference_type n) const { return (*q_)[i_ + n]; }
        Iterator& operator++() { return ++i_, *this; }
        Iterator& operator--() { return --i_, *this; }
        Iterator operator++(int) { return {q_, i_++}; }
        Iterator operator--(int) { return {q_, i_--}; }
        Iterator& operator+=(difference_type n) { return i_ += n, *this; }
        Iterator& operator-=(difference_type n) { return i_ -= n, *this; }
        friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
        friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
        friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return difference_type(a.i_) - difference_type(b.i_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }
        std::size_t index() const { return i_; }
        Q* owner() const { return q_; }

    private:
        Q* q_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = Iterator<TRingDeque, T>;
    using const_iterator = Iterator<const TRingDeque, const T>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = T;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // With 8 slots, head_ 6 and i 3, the item sits at slot (6 + 3) % 8 = 1.
    T& operator[](std::size_t i) { return slots_[slot(i)]; }
    const T& operator[](std::size_t i) const { return slots_[slot(i)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void push_back(T value) {
        grow();
        slots_[slot(size_)] = std::move(value);
        ++size_;
    }
    void push_front(T value) {
        grow();
        // The head steps back one slot with wrap-around: with 8 slots and head_ 0 it becomes (0 +
        // 8 - 1) % 8 = 7. Adding the size before subtracting keeps the unsigned sum from going
        // below zero.
        head_ = (head_ + slots_.size() - 1) % slots_.size();
        slots_[head_] = std::move(value);
        ++size_;
    }
    void pop_front() {
        // Overwriting the slot with a fresh T releases what the removed item held, such as a
        // shared byte array, instead of keeping it alive until the slot is reused.
        slots_[head_] = T();
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void pop_back() {
        (*this)[size_ - 1] = T();
        --size_;
    }
    iterator insert(const_iterator pos, T value) {
        const std::size_t at = pos.index();
        push_back(std::move(value));
        // The new item is appended, then swapped down to its place: with 3 items and at 1 it goes
        // to index 3, then swaps with 2 and with 1.
        for (std::size_t i = size_ - 1; i > at; --i) std::swap((*this)[i], (*this)[i - 1]);
        return {this, at};
    }
    iterator erase(const_iterator pos) {
        const std::size_t at = pos.index();
        // The erased item is swapped up to the last index, one neighbour at a time, then popped,
        // so the order of the rest is kept.
        for (std::size_t i = at; i + 1 < size_; ++i) std::swap((*this)[i], (*this)[i + 1]);
        pop_back();
        return {this, at};
    }
    void clear() {
        while (!empty()) pop_back();
        // Resetting the head is possible only because the queue is now empty; the slots stay
        // allocated.
        head_ = 0;
    }
    void swap(TRingDeque& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(head_, other.head_);
        std::swap(size_, other.size_);
    }

private:
    std::size_t slot(std::size_t i) const { return (head_ + i) % slots_.size(); }
    void grow() {
        if (size_ < slots_.size()) return;
        // The first growth makes 8 slots, each later one doubles the count. Items are moved in
        // logical order into slots 0 to size_ - 1, so the head restarts at 0.
        std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = std::move((*this)[i]);
        slots_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

using TTxQue = TRingDeque<TTxQueItem>;
