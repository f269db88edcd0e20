#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gOneThread{false};
thread_local bool tCounted = false;
}  // namespace

namespace bench {

long Allocations() { return gAllocations.load(); }

void CountOnlyThisThread() {
    tCounted = true;
    gOneThread = true;
}

}  // namespace bench

// The counting replacements pair malloc with free; the compiler cannot see that
// every operator new of the program is the one below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (tCounted || !gOneThread.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
