// Idle cost of the LAN module client: the process CPU time over 10 s with a
// client listening for announcements (its UDP listener thread asleep in
// poll, its TCP worker not yet made), against the same 10 s without one.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "RatioReport.h"
#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "ports/IxenConnectComm.h"

namespace {

constexpr auto kIdle = std::chrono::seconds(10);

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void Idle(benchmark::State& state, bool listening) {
    platform::Dispatcher dispatcher;
    platform::SetMainDispatcher(&dispatcher);
    std::unique_ptr<TIxenConnectComm> client;
    if (listening) {
        TIxenConnectComm::TSettings s;
        s.ListenAddress = "127.0.0.1";
        s.UDPPort = 0;
        client = std::make_unique<TIxenConnectComm>(nullptr, s);
        if (!client->Listening()) {
            state.SkipWithError("the client does not listen");
            return;
        }
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        test_common::PumpUntil(dispatcher, [] { return false; }, kIdle, 100);
        cpu = ProcessCpuSeconds() - before;
    }
    client.reset();
    platform::SetMainDispatcher(nullptr);
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / std::chrono::duration<double>(kIdle).count();
}

void BM_IdleListeningClient(benchmark::State& state) { Idle(state, true); }
void BM_IdleNoClient(benchmark::State& state) { Idle(state, false); }

}  // namespace

BENCHMARK(BM_IdleListeningClient)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleNoClient)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const double client = reporter.byFunction["BM_IdleListeningClient"].counters["cpu_percent_of_one_core"];
    const double none = reporter.byFunction["BM_IdleNoClient"].counters["cpu_percent_of_one_core"];
    std::printf("\nidle listening LAN client: %.4f %% of one core over 10 s (no client: %.4f %%); target under 0.5 %%: %s\n",
                client, none, client < 0.5 ? "met" : "NOT met");
    return 0;
}
