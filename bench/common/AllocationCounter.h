#pragma once
// Counts the program's heap allocations: linking this replaces the global
// operator new with one that counts before it allocates.
#include <benchmark/benchmark.h>

namespace bench {

// Allocations counted so far; a benchmark takes the difference around its loop.
long Allocations();

// From now on only the calling thread's allocations are counted (a session's
// simulator, comm and timer threads are not the figure's concern).
void CountOnlyThisThread();

// The allocations since `before` per iteration of the benchmark's loop.
inline double AllocationsPerIteration(long before, const benchmark::State& state) {
    return double(Allocations() - before) / double(state.iterations());
}

}  // namespace bench
