// The cost of a live link: the real port stack (COM port, comm thread, serial
// driver and its I/O thread), the transport and the controller model,
// connected to the simulated controller, a process of its own that answers
// at 19200 baud 8-O-1 byte by byte as a real line delivers them, and
// following the live data on the 100 ms poll. Its main-thread timers (the
// poll's) run from the main thread's loop, as the program's Qt timers do
// (LoopTimeSource.h).
//
// Over 20 s while live (HALVANE_BENCH_SECONDS sets another span), in CPU time
// (the machine may be busy with other work, so no wall-clock share):
// - the whole process as a share of one core (target at most 1 %), beside
//   the same span of this process with no port open, measured in the same run;
// - the main thread per live frame (target at most 0.2 ms);
// - the context switches of all its threads per second, frames per second,
//   and per frame the port's reads (batches of received bytes) and bytes read;
// - as the reference, the main thread's CPU time for one wake-up through the
//   dispatcher, measured in the same run: on a busy or virtual machine one
//   costs many times what it costs on a quiet one, and a live frame needs
//   two (the poll timer, the reply's receive event); once after 2 ms sleeps,
//   once after 50 ms sleeps as a live link's, which find the caches cold;
// - the main thread per frame of the frame's skeleton (FrameSkeleton.h): its
//   system calls and wake-ups with none of the program's work, the part of
//   the figure this machine sets; the rest is the program's own code.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FrameSkeleton.h"
#include "LoopTimeSource.h"
#include "PacedSimulator.h"
#include "RatioReport.h"
#include "WakeUpCost.h"
#include "link/SerialPort.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "protocol/TIxenConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kProcessTargetPercent = 1.0;
constexpr double kMainThreadTargetMs = 0.2;
constexpr const char* kProcessCounter = "cpu_percent_of_one_core";
constexpr auto kLiveSleep = std::chrono::milliseconds(50);  // half the live poll
constexpr int kLiveSleepWakeUps = 100;

std::chrono::duration<double> Span() {
    const char* env = std::getenv("HALVANE_BENCH_SECONDS");
    return std::chrono::duration<double>(env ? std::max(1.0, std::atof(env)) : 20.0);
}

// The main thread's dispatcher and timers, installed while it lives.
struct MainLoop {
    platform::Dispatcher dispatcher;
    bench::LoopTimeSource time;
    MainLoop() {
        platform::SetMainDispatcher(&dispatcher);
        platform::SetTimeSource(&time);
    }
    ~MainLoop() {
        platform::SetTimeSource(nullptr);
        platform::SetMainDispatcher(nullptr);
    }
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
};

// The main thread's loop as the program's: asleep until a call is posted or
// a timer is due, then runs them; until done() holds or the span is over. The
// dispatcher is pumped when it signalled (a timer's wake-up has nothing to
// read from it), and once at the start for calls posted before.
template <class Done>
bool PumpUntil(MainLoop& loop, Done done, std::chrono::duration<double> span) {
    auto& [dispatcher, time] = loop;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
    bool posted = true;
    for (;;) {
        if (posted) dispatcher.pump();
        time.runDue();
        if (done()) return true;
        const auto now = Clock::now();
        if (now >= end) return false;
        const auto due = std::min(end, time.nextDue().value_or(end));
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(due - now, Clock::duration{}));
        const timespec timeout{static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
        pollfd p{dispatcher.wakeFd(), POLLIN, 0};
        posted = ::ppoll(&p, 1, &timeout, nullptr) != 0;  // an interrupted wait looks again
    }
}

struct Tally {
    long frames = 0, reads = 0, bytes = 0;
    void On(std::int32_t code, void*, std::int32_t) { frames += code == ceLiveFrame; }
    void Read(TComponent*, const void*, DWORD, DWORD n, TCommErrorFlags, DWORD) {
        reads += n > 0;
        bytes += long(n);
    }
};

struct Figures {
    double processPercent = 0, mainMsPerFrame = 0, switchesPerSecond = 0, framesPerSecond = 0;
    double readsPerFrame = 0, bytesPerFrame = 0;
};

// Measures `span` of the main thread's loop, with what the link did in it.
Figures Measure(MainLoop& loop, std::chrono::duration<double> span, const Tally& tally) {
    const Tally before = tally;
    const long switches0 = bench::ProcessContextSwitches();
    const double process0 = bench::ProcessCpuSecondsNow(), main0 = bench::ThreadCpuSeconds();
    const auto start = Clock::now();
    PumpUntil(loop, [] { return false; }, span);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double n = double(tally.frames - before.frames);
    Figures f;
    f.processPercent = 100.0 * (bench::ProcessCpuSecondsNow() - process0) / seconds;
    f.mainMsPerFrame = n > 0 ? 1000.0 * (bench::ThreadCpuSeconds() - main0) / n : 0;
    f.switchesPerSecond = double(bench::ProcessContextSwitches() - switches0) / seconds;
    f.framesPerSecond = n / seconds;
    f.readsPerFrame = n > 0 ? double(tally.reads - before.reads) / n : 0;
    f.bytesPerFrame = n > 0 ? double(tally.bytes - before.bytes) / n : 0;
    return f;
}

void Report(benchmark::State& state, const Figures& f) {
    state.counters[kProcessCounter] = f.processPercent;
    state.counters["main_ms_per_frame"] = f.mainMsPerFrame;
    state.counters["switches_per_s"] = f.switchesPerSecond;
    state.counters["frames_per_s"] = f.framesPerSecond;
    state.counters["reads_per_frame"] = f.readsPerFrame;
    state.counters["bytes_per_frame"] = f.bytesPerFrame;
}

void LiveLink(benchmark::State& state) {
    MainLoop loop;
    Figures figures;
    {
        bench::PacedSimulator simulator(HALVANE_SIM_PROGRAM);
        if (simulator.path().empty()) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port.SetPortName(simulator.path());
        TIxenConnection conn(nullptr);
        conn.SetCommPort(&port);
        conn.SetPortName(simulator.path());
        TSterownik model;
        model::IxenConnectionLink link(conn, model);
        link.BindEvents();
        model.Transport = &link;
        Tally tally;
        model.SetEventHandler(TControllerEventHandler(&tally, &Tally::On));
        port.OnReadEvents.Add(TCommTransferEvent(&tally, &Tally::Read));
        model.Connect();
        // Past the connect procedure's reads: steady live data.
        if (!PumpUntil(loop, [&] { return tally.frames >= 30; }, std::chrono::seconds(60))) {
            state.SkipWithError("no live frames from the simulator");
        } else {
            for (auto _ : state) figures = Measure(loop, Span(), tally);
        }
        model.Transport = nullptr;
        link.UnbindEvents();
        conn.Close();
        conn.SetCommPort(nullptr);
    }
    Report(state, figures);
}
BENCHMARK(LiveLink)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void NoPort(benchmark::State& state) {
    MainLoop loop;
    Figures figures;
    const Tally nothing;
    for (auto _ : state) figures = Measure(loop, Span(), nothing);
    Report(state, figures);
}
BENCHMARK(NoPort)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One wake-up of the main thread: at the measure's own pace, or after sleeps as
// long as a live link's (its two wake-ups per 100 ms frame).
void MainThreadWakeUps(benchmark::State& state, bool afterLiveSleep) {
    MainLoop loop;
    const auto runLoop = [&](auto span) { PumpUntil(loop, [] { return false; }, span); };
    double seconds = 0;
    for (auto _ : state)
        seconds = afterLiveSleep ? bench::MainThreadWakeUpSeconds(runLoop, kLiveSleepWakeUps, kLiveSleep)
                                 : bench::MainThreadWakeUpSeconds(runLoop);
    state.counters["us_per_wake_up"] = seconds * 1e6;
}
// Registered under the names the closing figures look up.
[[maybe_unused]] const benchmark::internal::Benchmark* const kMainThreadWakeUps[] = {
    benchmark::RegisterBenchmark("MainThreadWakeUp", MainThreadWakeUps, false)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond),
    benchmark::RegisterBenchmark("MainThreadWakeUpAfterLiveSleep", MainThreadWakeUps, true)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond),
};

void FrameSkeleton(benchmark::State& state) {
    MainLoop loop;
    const auto runLoop = [&](auto span) { PumpUntil(loop, [] { return false; }, span); };
    const int frames = std::max(10, int(Span().count() * 10));  // the 100 ms poll
    double seconds = 0;
    for (auto _ : state) seconds = bench::MainThreadSecondsPerSkeletonFrame(runLoop, loop.time, frames);
    if (seconds <= 0) state.SkipWithError("no pseudo-terminal or timer");
    state.counters["main_ms_per_frame"] = seconds * 1e3;
}
BENCHMARK(FrameSkeleton)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& live = reporter.byFunction["LiveLink"].counters;
    auto& idle = reporter.byFunction["NoPort"].counters;
    if (live.empty()) return 0;
    const double percent = live[kProcessCounter], ms = live["main_ms_per_frame"];
    std::printf("\nlive link, whole process: %.3f %% of one core (no port: %.3f %%); target at most %g %%: %s\n",
                percent, idle[kProcessCounter], kProcessTargetPercent, percent <= kProcessTargetPercent ? "met" : "NOT met");
    const double wakeUpUs = reporter.byFunction["MainThreadWakeUp"].counters["us_per_wake_up"];
    std::printf("live link, main thread: %.4f ms per live frame; target at most %g ms: %s; %.1f wake-ups' worth "
                "(one wake-up of the main thread costs %.1f us on this machine now)\n",
                ms, kMainThreadTargetMs, ms <= kMainThreadTargetMs ? "met" : "NOT met",
                wakeUpUs > 0 ? ms * 1000 / wakeUpUs : 0.0, wakeUpUs);
    const double coldUs = reporter.byFunction["MainThreadWakeUpAfterLiveSleep"].counters["us_per_wake_up"];
    std::printf("live link, main thread: %.1f wake-ups' worth of wake-ups after %lld ms sleeps (one costs %.1f us)\n",
                coldUs > 0 ? ms * 1000 / coldUs : 0.0, static_cast<long long>(kLiveSleep.count()), coldUs);
    const double skeletonMs = reporter.byFunction["FrameSkeleton"].counters["main_ms_per_frame"];
    if (skeletonMs > 0)
        std::printf("live link, main thread: %.4f ms per frame are the frame's system calls and wake-ups alone (its "
                    "skeleton, with none of the program's work), %.4f ms the program's own code\n",
                    skeletonMs, ms - skeletonMs);
    std::printf("live link: %.1f context switches/s (no port: %.1f), %.2f live frames/s, per frame %.1f reads of "
                "%.1f bytes in all\n",
                live["switches_per_s"], idle["switches_per_s"], live["frames_per_s"], live["reads_per_frame"],
                live["bytes_per_frame"]);
    return 0;
}
