#pragma once
// The reference for figures given in CPU time of a link's threads: what one
// wake-up of the main thread costs on this machine now (the sleep, the
// switch to the thread and back, the dispatcher's call), measured in the same
// run as the figure. On a busy or virtual machine it is many times what it is
// on a quiet one, and a live link's cost is mostly wake-ups.
#include <chrono>
#include <thread>

#include "CpuTime.h"
#include "platform/Dispatcher.h"

namespace bench {

// The main thread's CPU time per wake-up, in seconds: a worker posts an
// empty call to the main dispatcher every `every` (2 ms unless given),
// `count` times, while runLoop(span) runs the main thread's loop for the
// span. The longer the thread sleeps, the more of its caches the machine's
// other work has taken meanwhile, and the more its wake-up costs.
template <class RunLoop>
double MainThreadWakeUpSeconds(RunLoop runLoop, int count = 500,
                               std::chrono::milliseconds every = std::chrono::milliseconds(2)) {
    const double before = ThreadCpuSeconds();
    std::thread worker([count, every] {
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(every);
            platform::Queue([] {});
        }
    });
    runLoop(every * (count + 50));
    worker.join();
    return (ThreadCpuSeconds() - before) / count;
}

}  // namespace bench
