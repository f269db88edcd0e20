// Sending a problem report with a full 10 MiB recording to a local SMTP
// server (STARTTLS, login) while the main thread runs its event loop.
// Measured: the longest stretch of main-thread CPU time in one round of the
// loop (starting the send included): what the report takes from the loop,
// whatever else the machine runs. Target: under 50 ms throughout the send.
// Beside it the longest wall-clock pause between two rounds, against the same
// loop with nothing sent (on a busy machine the scheduler's pauses show in
// both).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "CpuTime.h"
#include "RatioReport.h"
#include "common/SmtpServer.h"
#include "model/ProblemReport.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "platform/MailSender.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLatencyTargetMs = 50;

struct Pauses {
    double wallMs = 0;  // longest gap between two rounds
    double cpuMs = 0;   // longest main-thread CPU time of one round
    void Add(const Pauses& p) {
        wallMs = std::max(wallMs, p.wallMs);
        cpuMs = std::max(cpuMs, p.cpuMs);
    }
};

struct Fixture {
    Fixture() {
        platform::SetMainDispatcher(&dispatcher);
        // A recording that compresses as little as a busy engine's would.
        std::vector<std::uint8_t> recording(TSterownik::kScopeBufferSize);
        std::mt19937 rng(11);
        for (auto& b : recording) b = std::uint8_t(rng());
        file = model::ReportFileName(dir.path().string(), "Make", "Model", {2024, 1, 0, 1, 12, 0, 0, 0});
        controller.SaveReportRecording(recording.data(), recording.size(), file);
        account.endpoint = {"127.0.0.1", server.port(), test_common::SmtpServer::kUser,
                            test_common::SmtpServer::kPassword, false, server.caFile(), 60};
        account.supportAddress = "support@maker.test";
    }
    ~Fixture() { platform::SetMainDispatcher(nullptr); }

    // The main thread's loop until done(): pumps the dispatcher, sleeps on its
    // descriptor at most 1 ms.
    template <class Done>
    Pauses LoopUntil(Done done) {
        Pauses longest;
        auto last = Clock::now();
        while (!done()) {
            const auto now = Clock::now();
            longest.wallMs = std::max(longest.wallMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            const double cpu = bench::ThreadCpuMs();
            dispatcher.pump();
            longest.cpuMs = std::max(longest.cpuMs, bench::ThreadCpuMs() - cpu);
            pollfd p{dispatcher.wakeFd(), POLLIN, 0};
            ::poll(&p, 1, 1);
        }
        return longest;
    }

    platform::Dispatcher dispatcher;
    test_common::ScratchDir dir;
    test_common::SmtpServer server;
    TSterownik controller;
    std::string file;
    platform::MailAccount account;
    double sendSeconds = 1;
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void SendReport(benchmark::State& state) {
    Fixture& f = Shared();
    Pauses longest;
    for (auto _ : state) {
        platform::MailSender sender;
        std::optional<platform::MailOutcome> outcome;
        const auto started = Clock::now();
        const double cpu = bench::ThreadCpuMs();
        sender.Start(f.account.endpoint, model::ComposeReport({"Jan", "1", "j@w.test", "opis"}, f.account, f.file),
                     [&](const platform::MailOutcome& o) { outcome = o; });
        longest.Add({0, bench::ThreadCpuMs() - cpu});
        longest.Add(f.LoopUntil([&] { return outcome.has_value(); }));
        f.sendSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!outcome->sent) state.SkipWithError(("not sent: " + outcome->reason).c_str());
    }
    state.counters["cpu_ms"] = longest.cpuMs;
    state.counters["pause_ms"] = longest.wallMs;
}

void IdleLoop(benchmark::State& state) {
    Fixture& f = Shared();
    Pauses longest;
    for (auto _ : state) {
        const auto end = Clock::now() + std::chrono::duration<double>(f.sendSeconds);
        longest.Add(f.LoopUntil([&] { return Clock::now() >= end; }));
    }
    state.counters["cpu_ms"] = longest.cpuMs;
    state.counters["pause_ms"] = longest.wallMs;
}

BENCHMARK(SendReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(IdleLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto counter = [&](const char* name, const char* which) {
        auto run = reporter.byFunction.find(name);
        return run == reporter.byFunction.end() ? -1.0 : run->second.counters[which];
    };
    const double cpu = counter("SendReport", "cpu_ms");
    const double pause = counter("SendReport", "pause_ms"), idle = counter("IdleLoop", "pause_ms");
    std::printf("\nlongest main-thread stretch in one loop round while sending a 10 MiB report: %.2f ms (target < %.0f ms)\n",
                cpu, kLatencyTargetMs);
    std::printf("longest wall-clock pause of the loop: sending %.1f ms, nothing sent %.1f ms, ratio %.2f\n", pause, idle,
                idle > 0 ? pause / idle : 0);
    return cpu >= 0 && cpu < kLatencyTargetMs ? 0 : 1;
}
