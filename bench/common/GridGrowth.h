#pragma once
// A shown grid growing one row at a time to many rows: each single growth
// step is timed (this thread's processor time, which the target is judged
// by, and the wall clock), the event loop runs every 100 steps so the grid
// repaints, and the closing line gives the worst step (and which it was), the
// count at or above the target, the mean against one refill of a plain
// 1,000-row grid (the cost each step would pay a thousand rows in if the grid
// were refilled), how many steps had page faults (first touches of fresh
// memory), the most in one step and how many of the slow steps had any, and
// the heap allocations per step (the growing thread's; also counting the
// event-loop turns, where work a step queued is done). A second line times a
// fixed computation the same way, as many times: the slow steps of the
// machine itself, for comparison.
#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// Runs grow(i) for i in [0, steps), timing each call, and keeps the figures
// in the state's counters, where ReportGridGrowth reads them; `rows` gives
// the grid's row count once done, kept as a check that every step landed.
void TimeGridGrowth(benchmark::State& state, int steps, const std::function<void(int)>& grow,
                    const std::function<int()>& rows);

// Adds the references, MachineStalls and GridRefill (one refill of a plain
// grid of `columns` columns with 1,000 rows of texts), runs the registered
// benchmarks and prints the closing lines: `what` names the grown grid (e.g. "Message
// history"), `step` one growth step (e.g. "message"), `growth` the function
// of the benchmark that called TimeGridGrowth. Returns the exit code.
int ReportGridGrowth(int argc, char** argv, int columns, const char* growth, const char* what, const char* step,
                     int steps);

}  // namespace bench
