// The oscilloscope's CSV export of a full store (10 MiB of 128-byte live
// records, the store wrapped, so the records are put in time order first):
// the time of one export (target under 2 s) and the peak memory it adds
// beyond the store (target under 64 MB), against writing the same 10 MiB
// raw to a file in the same run.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RatioReport.h"
#include "model/ScopeRecording.h"
#include "model/Sterownik.h"
#include "pages/ScopeCsvExport.h"
#include "sim/EngineState.h"
#include "sim/Identity.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kStoreSize = 10485760;
constexpr std::size_t kRecordSize = 128;
constexpr double kExportTargetSeconds = 2.0;
constexpr double kMemoryTargetMb = 64;

// The store as the view leaves it after wrapping: live records of a running engine.
const std::vector<std::uint8_t>& Store() {
    static const std::vector<std::uint8_t> store = [] {
        std::vector<std::uint8_t> bytes(kStoreSize, 0);
        sim::EngineState engine;
        for (std::size_t at = 0; at + kRecordSize <= kStoreSize; at += kRecordSize) {
            engine.rpm = 800 + double(at / kRecordSize % 400) * 10;
            const sim::Bytes data = sim::buildLiveData(engine, sim::Identity{}.liveFrameOptions());
            std::copy_n(data.begin(), std::min(data.size(), kRecordSize - 6), bytes.begin() + std::ptrdiff_t(at) + 6);
        }
        return bytes;
    }();
    return store;
}

fs::path Target(const char* name) { return fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid())); }

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The view's scales of the simulated controller (its identification gives the injection times' steps).
pages::TCsvScales Scales() {
    TSterownik model;
    const sim::Identity controller;
    model.images().identification[82] = controller.petrolTimeKind;
    model.images().identification[83] = controller.gasTimeKind;
    model.ApplyInjectionTimeScales();
    return pages::CsvScales([&model](int id) {
        const TParametrBiezacy& p = model.GetLiveParameter(id);
        return pages::TCsvScale{p.scale, p.offset, p.unit};
    });
}

double addedMb = -1;

void ExportFullStore(benchmark::State& state) {
    const std::vector<std::uint8_t>& store = Store();
    const fs::path out = Target("halvane-export-");
    const pages::TCsvScales scales = Scales();
    const long before = PeakKb();
    for (auto _ : state) {
        model::RecordStore view{store.data(), store.size(), kRecordSize, 5000, true};
        const std::vector<std::uint8_t> ordered = model::RecordingInTimeOrder(view);
        std::string error;
        const std::string header = pages::CsvHeader("Working mode", [](int id) { return "Parameter " + std::to_string(id); });
        if (!pages::WriteCsvFile(out.string(), header, ordered, int(kRecordSize), scales, error)) state.SkipWithError(error.c_str());
    }
    addedMb = double(PeakKb() - before) / 1024.0;
    fs::remove(out);
}
BENCHMARK(ExportFullStore)->Unit(benchmark::kMillisecond)->Iterations(5);

void WriteRawStore(benchmark::State& state) {
    const std::vector<std::uint8_t>& store = Store();
    const fs::path out = Target("halvane-raw-");
    for (auto _ : state) {
        std::FILE* file = std::fopen(out.c_str(), "wb");
        if (!file || std::fwrite(store.data(), 1, store.size(), file) != store.size()) state.SkipWithError("write");
        if (file) std::fclose(file);
    }
    fs::remove(out);
}
BENCHMARK(WriteRawStore)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    Store();  // built before the figures, so its memory is not counted as the export's
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byFunction;
    const double exportMs = k["ExportFullStore"].realTime, rawMs = k["WriteRawStore"].realTime;
    if (exportMs > 0)
        std::printf("\nCSV export of a full store: %.0f ms (target under %.0f ms), %.1f times writing the store raw "
                    "(%.1f ms); peak memory added %.1f MB (target under %.0f MB)\n",
                    exportMs, kExportTargetSeconds * 1000, rawMs > 0 ? exportMs / rawMs : 0.0, rawMs, addedMb,
                    kMemoryTargetMb);
    return 0;
}
