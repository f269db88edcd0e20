// CPU and heap allocations of one live frame in the model: the record copy,
// the decoding of every block and the record stamp, with a notification
// handler installed and a wait-reason list on every frame. Reference in the
// same run: copying the frame into the record and summing its bytes once,
// the least work that touches every byte. Target: no allocation per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReport.h"
#include "model/Sterownik.h"
#include "util/ByteSums.h"

namespace {

void Put16(std::vector<std::uint8_t>& f, unsigned v) {
    f.push_back(std::uint8_t(v));
    f.push_back(std::uint8_t(v >> 8));
}

// A gas-mode frame of an 8-channel controller waiting for the change-over
// (work state 20, two reasons), with an OBD block, a map row and a
// calibration block.
std::vector<std::uint8_t> Frame() {
    std::vector<std::uint8_t> f = {0x0B, 0x3D, 0x5F, 0x17, 0x26, 0x0A, 0x5A, 9, 0x03, 0x01, 20, 0x05};
    Put16(f, 82);
    f.insert(f.end(), {22, 3, 4});
    f.push_back(32);
    for (unsigned v : {35u, 100u, 90u, 90u}) Put16(f, v);
    f.insert(f.end(), {125, 0x04});
    for (unsigned v : {188u, 158u, 2800u, 0u, 163u, 128u, 0u, 2800u, 2400u, 2800u, 0u}) Put16(f, v);
    f.push_back(32);
    for (int c = 0; c < 8; ++c) {
        Put16(f, 750 + c);
        Put16(f, 900 + c);
    }
    f.insert(f.end(), {10, 0xC3, 0, 0x05, 0, 0, 0x0C, 0x1A, 0xF8, 0x05, 0x5A});
    f.push_back(34);
    f.insert(f.end(), {13, 7});
    for (int i = 0; i < 32; ++i) f.push_back(std::uint8_t(100 + i));
    f.insert(f.end(), {10, 0, 0, 0, 0, 0xF0, 150, 25, 64, 192, 7});
    return f;
}

struct Handler {
    long events = 0;
    void On(std::int32_t, void*, std::int32_t) { ++events; }
};

void LiveFrame(benchmark::State& state) {
    TSterownik model;
    Handler handler;
    model.SetEventHandler(TControllerEventHandler(&handler, &Handler::On));
    model.ControllerInfo().numbers[TSterownik::kLiveRecordPositionNumber] = 128;
    model.SetObdSource(1);
    const std::vector<std::uint8_t> frame = Frame();
    auto once = [&] {
        model.StoreLiveFrame(frame.data(), frame.size());
        model.ProcessLiveFrame(model.LiveRecord(), frame.size());
        model.StampLiveRecord();
    };
    once();  // warm up: the wait-reason list takes its storage
    const long before = bench::Allocations();
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(model.LiveRecord());
    }
    state.counters["allocs_per_op"] = bench::AllocationsPerIteration(before, state);
}

void CopyAndSum(benchmark::State& state) {
    const std::vector<std::uint8_t> frame = Frame();
    std::uint8_t record[512];
    for (auto _ : state) {
        std::memcpy(record, frame.data(), frame.size());
        std::memset(record + frame.size(), 0, sizeof record - frame.size());
        benchmark::DoNotOptimize(ByteSum(record, record + frame.size(), 0));
    }
}

BENCHMARK(LiveFrame);
BENCHMARK(CopyAndSum);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byName;
    const double frame = k["LiveFrame"].cpuTime, copy = k["CopyAndSum"].cpuTime;
    if (frame > 0 && copy > 0)
        std::printf("\nLive frame %.1f ns (%.5f%% of the 100 ms poll), %.3f allocations per frame (target 0); "
                    "copy and sum alone %.1f ns; ratio %.2f\n",
                    frame, 100.0 * frame / 1e8, k["LiveFrame"].counters["allocs_per_op"], copy, frame / copy);
    return 0;
}
