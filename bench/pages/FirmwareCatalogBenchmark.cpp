// The controller's firmware catalog over a folder of 200 image files (run on
// every identification, filter click and language change; target under
// 100 ms): the scan of the folder with each file's header read, and the
// listing for the identified controller. The reference is a bare listing of
// the same folder (names and sizes, nothing read) in the same run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RatioReport.h"
#include "common/FirmwareImages.h"
#include "pages/FirmwareCatalog.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 200;

// 200 controller images of several builds, modes and dates, and a few other files, in <root>/Firmware.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("halvane-bench-firmware-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(root);
        fs::create_directories(root / "Firmware");
        for (int i = 0; i < kFiles; ++i) {
            test_images::ControllerImageSpec spec;
            spec.build = std::uint8_t(60 + i % 150);
            spec.targetDevice = std::uint8_t(i % 5);
            spec.year = std::uint8_t(10 + i % 17);
            spec.seed = std::uint8_t(i);
            const test_images::Bytes image = test_images::ControllerImage(spec);
            std::ofstream(root / "Firmware" / ("image" + std::to_string(i) + (i % 2 ? ".img" : ".IMG")), std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        }
    }
    ~Folder() { fs::remove_all(root); }
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void CatalogScan(benchmark::State& state) {
    const std::vector<std::string> roots = {TheFolder().root.string()};
    std::array<std::uint8_t, 94> identification{};
    identification[2] = 2, identification[3] = 1, identification[4] = 4, identification[5] = 3;
    identification[42] = 1;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto files = pages::ScanFirmwareFiles(roots, pages::TFirmwareKind::Controller);
        const auto listing = pages::ListControllerFirmware({nullptr, &files, 0, ""}, identification.data(),
                                                           pages::TControllerFilter::Standard);
        rows = listing.rows.size();
        benchmark::DoNotOptimize(listing.rows.data());
    }
    state.counters["files"] = kFiles;
    state.counters["rows"] = double(rows);
}
BENCHMARK(CatalogScan)->Unit(benchmark::kMillisecond);

void BareListing(benchmark::State& state) {
    const fs::path folder = TheFolder().root / "Firmware";
    for (auto _ : state) {
        std::uintmax_t total = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) total += entry.file_size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BareListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TheFolder();
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const double scan = reporter.byFunction["CatalogScan"].realTime;
    const double bare = reporter.byFunction["BareListing"].realTime;
    if (scan > 0 && bare > 0)
        std::printf("Firmware catalog of %d image files: %.3f ms (target under 100 ms), %.1f times a bare listing "
                    "of the folder (%.3f ms)\n",
                    kFiles, scan, scan / bare, bare);
    return 0;
}
