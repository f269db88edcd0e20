// Saving and loading an oscilloscope file with a full 10 MiB recording, against
// 7-Zip writing (`7z a -tzip -mem=AES256`) and extracting (`7z x`) the same
// bytes in the same run. Target: ours at most 1.0 of 7-Zip's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "RatioReport.h"
#include "model/Sterownik.h"

namespace {

namespace fs = std::filesystem;

// Owns the shared scratch directory, the model with its filled scope buffer, and the archive saved
// from it; the archive's entries are also extracted as loose files, which the 7z benchmark packs
// again.
struct Fixture {
    Fixture() {
        // mkdtemp replaces the trailing XXXXXX in the array itself, so `pattern` holds the created
        // path afterwards; every benchmark writes under it, hence the abort on failure.
        char pattern[] = "/tmp/halvane-bench-archive-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir = pattern;
        // Live frames as the oscilloscope records them: a fixed header, slowly
        // moving readings and a little noise.
        std::mt19937 rng(7);
        auto& scope = model.images().scope;
        for (std::size_t record = 0; record < TSterownik::kScopeBufferSize / 512; ++record) {
            std::uint8_t* r = scope + record * 512;
            // Bytes 0..11 are the same in every record; the rest follow the formula, e.g. i = 20
            // in record 100: 140 + 100 / 8 = 152.
            for (int i = 0; i < 512; ++i) r[i] = std::uint8_t(i < 12 ? 0x40 + i : (i * 7 + record / (1 + i % 13)) & 0xFF);
            // 12 + rng() % 200 lands in 12..211, so the noise never touches the first 12 bytes.
            for (int i = 0; i < 24; ++i) r[12 + rng() % 200] = std::uint8_t(rng());
        }
        model.ArchiveState().scopeLengthToSave = std::uint32_t(TSterownik::kScopeBufferSize);
        model.images().identification[5] = 3;
        ours = dir + "/ours.wScope";
        // This file is only read afterwards: the load benchmarks read it and the save benchmark
        // writes elsewhere.
        model.SaveArchive(akScope, ours);
        // The same entries as files, for 7-Zip to pack.
        std::system(("7z x -y -bd -p'" + model.ArchivePassword() + "' -o'" + dir + "/entries' '" + ours +
                     "' >/dev/null 2>&1")
                        .c_str());
    }
    ~Fixture() { fs::remove_all(dir); }
    std::string dir, ours;
    TSterownik model;
};

// Built once, on the first call, which every benchmark makes before its timed loop; the destructor
// removes the directory at exit.
Fixture& Files() {
    static Fixture f;
    return f;
}

void Run(benchmark::State& state, const std::string& command) {
    // A failed command marks the run as errored; KeepingReporter drops errored runs, so main's
    // lookup yields -1 and the printed ratio comes out negative.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) state.SkipWithError("7z failed");
}

void SaveOurs(benchmark::State& state) {
    Fixture& f = Files();
    for (auto _ : state) f.model.SaveArchive(akScope, f.dir + "/save.wScope");
    // Throughput counts the recording's bytes, not the archive's, so both sides report the same
    // payload.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(TSterownik::kScopeBufferSize));
}

void Save7z(benchmark::State& state) {
    Fixture& f = Files();
    const std::string out = f.dir + "/7z.zip";
    for (auto _ : state) {
        state.PauseTiming();
        // Removed outside the timing, so `7z a` creates a fresh archive each iteration rather than
        // adding to the last one.
        fs::remove(out);
        state.ResumeTiming();
        Run(state, "cd '" + f.dir + "/entries' && 7z a -tzip -mem=AES256 -bd -p'" + f.model.ArchivePassword() + "' '" +
                       out + "' header set scope ixenobdscanner rsp");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(TSterownik::kScopeBufferSize));
}

void LoadOurs(benchmark::State& state) {
    Fixture& f = Files();
    for (auto _ : state) f.model.LoadArchive(akScope, f.ours, false);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(TSterownik::kScopeBufferSize));
}

void Load7z(benchmark::State& state) {
    Fixture& f = Files();
    for (auto _ : state)
        Run(state, "7z x -y -bd -p'" + f.model.ArchivePassword() + "' -o'" + f.dir + "/x' '" + f.ours + "'");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(TSterownik::kScopeBufferSize));
}

// Real time, because 7z runs in a child process whose work this process's CPU time would not show.
BENCHMARK(SaveOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Save7z)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(LoadOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Load7z)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    // A benchmark filtered out or errored gives -1.
    auto time = [&](const char* name) {
        auto run = reporter.byFunction.find(name);
        return run == reporter.byFunction.end() ? -1.0 : run->second.realTime;
    };
    // Below 1.0 ours is faster, e.g. 80 ms against 100 ms prints 0.80.
    std::printf("\nsave 10 MiB recording, ours / 7z a (target <= 1.0): %.2f\n", time("SaveOurs") / time("Save7z"));
    std::printf("load 10 MiB recording, ours / 7z x (target <= 1.0): %.2f\n", time("LoadOurs") / time("Load7z"));
    return 0;
}
