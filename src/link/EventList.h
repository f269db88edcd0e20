#pragma once
// The further subscribers of one port event, besides its published handler:
// an ordered list of closures without duplicates.
#include <array>
#include <cstddef>
#include <list>
#include <new>
#include <vector>

template <class T>
class EventList {
public:
    // Subscribes Handler at the end; true when it is (or already was) subscribed.
    bool Add(const T& Handler) {
        if (!Handler) return false;
        for (const T& entry : entries_)
            if (entry == Handler) return true;
        try {
            entries_.push_back(Handler);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Unsubscribes Handler; true when it was subscribed.
    bool Remove(const T& Handler) {
        bool matched = false;
        for (T& entry : entries_)
            if (entry == Handler) {
                entry = T();
                matched = true;
            }
        entries_.remove_if([](const T& entry) { return !entry; });
        return matched;
    }

    EventList& operator+=(const T& Handler) {
        Add(Handler);
        return *this;
    }
    EventList& operator-=(const T& Handler) {
        Remove(Handler);
        return *this;
    }

    std::size_t Count() const { return entries_.size(); }
    bool Contains(const T& Handler) const {
        for (const T& entry : entries_)
            if (entry == Handler) return true;
        return false;
    }

    // Calls every subscriber in subscription order. The walk goes over the
    // subscribers present when it starts: one that unsubscribes itself or a
    // later one during the walk is not called again, and one added during the
    // walk waits for the next event.
    template <class... Args>
    void Call(Args&&... args) const {
        constexpr std::size_t kInline = 8;  // events have one to three subscribers: no allocation
        std::array<T, kInline> inlineCopy;
        std::vector<T> heapCopy;
        T* copy = inlineCopy.data();
        if (entries_.size() > kInline) {
            heapCopy.assign(entries_.begin(), entries_.end());
            copy = heapCopy.data();
        } else {
            std::copy(entries_.begin(), entries_.end(), inlineCopy.begin());
        }
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Contains(copy[i])) copy[i](args...);
    }

private:
    std::list<T> entries_;
};
