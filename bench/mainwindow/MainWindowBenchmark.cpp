// The main window's figures, offscreen, with a temporary home.
//
// 1. Start to first paint: constructing the window (options, language, model,
//    transport, single-instance lock, data folder), showing it and running
//    the event loop until the window has painted itself (target under 1 s),
//    beside the same for an empty QMainWindow.
// 2. Resident memory after start, each measured in a fresh copy of this
//    program (the window shown and painted; target under 150 MB), beside the
//    same for an empty QMainWindow.
// 3. Against the simulated controller behind a pseudo-terminal, connected as
//    the installer would: one live frame (event 6) through the handler and
//    every page the window has, p50 and p99 over 1000 frames (target p99
//    under 10 ms). The frames are replayed from the ones the simulator sent,
//    so the figure holds the window's work alone, not the 100 ms poll. The
//    readings page is on top, the bottom readings panel shown and three
//    gauge windows open, as an installer watching the engine has them.
// 4. On that connected window: a full settings refresh, event 4 (read from
//    the controller) and event 36 (loaded from a file) (target under 100 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RatioReport.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "ui/MessageBox.h"
#include "ui/QtMainThread.h"
#include "ui/QtTimeSource.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 1000;
constexpr double kLiveFrameP99TargetMs = 10;
// The live-frame figure's view: the readings page with this many gauge windows open.
constexpr int kReadingsPage = PageIndex(TPageId::Readings);
constexpr int kOpenGauges = 3;
constexpr double kSettingsRefreshTargetMs = 100;
constexpr double kFirstPaintTargetMs = 1000;
constexpr double kResidentTargetMb = 150;

// A home of its own for every start: options, runtime folder, documents.
struct TempHome {
    fs::path root;
    TStartupPaths paths;
    explicit TempHome(const std::string& name)
        : root(fs::temp_directory_path() / ("halvane-bench-" + name + "-" + std::to_string(::getpid()))),
          paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()} {
        fs::remove_all(root);
        fs::create_directories(root / "run");
    }
    ~TempHome() { fs::remove_all(root); }
};

// Answers every message box at once (the first start's "choose a port").
struct QuietBoxes {
    ui::MessageBoxHook previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
    ~QuietBoxes() { ui::SetMessageBoxHook(previous); }
};

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

template <class Done>
bool PumpUntil(Done done, int limitMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (Clock::now() > until) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Shows the window and runs the loop until it has painted; false when it never did.
bool ShowAndPaint(QMainWindow& window) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.show();
    const bool painted = PumpUntil([&] { return watch.painted; }, 5000);
    window.removeEventFilter(&watch);
    return painted;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- start to first paint ----

void StartToFirstPaintMainWindow(benchmark::State& state) {
    QuietBoxes boxes;
    for (auto _ : state) {
        TempHome home("start");
        const auto t0 = Clock::now();
        TFrmGui window(home.paths, "");
        if (!ShowAndPaint(window)) state.SkipWithError("the main window never painted");
        state.SetIterationTime(Ms(Clock::now() - t0) / 1000);
        window.PotwierdzZamkniecie = false;
    }
}
BENCHMARK(StartToFirstPaintMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void StartToFirstPaintEmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QMainWindow window;
        window.resize(1024, 700);
        if (!ShowAndPaint(window)) state.SkipWithError("the empty window never painted");
        state.SetIterationTime(Ms(Clock::now() - t0) / 1000);
    }
}
BENCHMARK(StartToFirstPaintEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- the connected window ----

// Forwards every notification to the window, keeping copies of the live frames.
struct FrameTap {
    TFrmGui* window = nullptr;
    std::vector<std::vector<std::uint8_t>> frames;
    void On(std::int32_t code, void* data, std::int32_t length) {
        if (code == ceLiveFrame && data && length > 0 && frames.size() < std::size_t(kFrames)) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            frames.emplace_back(bytes, bytes + length);
        }
        window->OnControllerEvent(code, data, length);
    }
};

// The window connected to the simulator behind a pseudo-terminal, through the
// Connection menu as the installer does it.
struct ConnectedWindow {
    TempHome home{"connected"};
    QuietBoxes boxes;
    sim::Bus bus{sim::BusConfig{}};
    sim::PtyServer server{bus};
    std::unique_ptr<TFrmGui> window;
    FrameTap tap;
    bool ready = false;

    ConnectedWindow() {
        if (!server.start()) return;
        const fs::path line = home.root / "ttyCONTROLLER";
        fs::create_symlink(server.path(), line);
        window = std::make_unique<TFrmGui>(home.paths, "");
        window->PotwierdzZamkniecie = false;
        const unsigned number = window->AddPortPath(line.string());
        if (number == 0 || !ShowAndPaint(*window)) return;
        const std::string name = "COM" + std::to_string(number);
        for (QAction* item : window->menuPolaczenie->actions())
            if (item->data().toString().toStdString() == name) item->trigger();
        tap.window = window.get();
        window->Sterownik->SetEventHandler(TControllerEventHandler(&tap, &FrameTap::On));
        ready = PumpUntil([&] { return window->PolaczenieGotowe && !tap.frames.empty(); }, 60000);
    }
    ~ConnectedWindow() {
        if (window) window->Sterownik->SetEventHandler(TControllerEventHandler(window.get(), &TFrmGui::OnControllerEvent));
        window.reset();
        server.stop();
    }
};

// Made by the first benchmark that needs it, closed by main() after the run.
std::unique_ptr<ConnectedWindow> connectedRig;

ConnectedWindow* Connected() {
    if (!connectedRig) connectedRig = std::make_unique<ConnectedWindow>();
    return connectedRig.get();
}

std::vector<double> liveFrameMs;
int openGauges = 0;

void LiveFrame(benchmark::State& state) {
    ConnectedWindow* rig = Connected();
    if (!rig->ready) {
        state.SkipWithError("no live frame from the simulator");
        return;
    }
    // More frames while the link runs, up to what the replay needs at most.
    PumpUntil([&] { return rig->tap.frames.size() >= 50; }, 10000);
    rig->window->ShowTab(kReadingsPage, true);
    int gauges = 0;
    for (QAction* item : rig->window->menuWskazniki->actions())
        if (item->isCheckable() && !item->isChecked() && gauges < kOpenGauges) {
            item->trigger();
            gauges += item->isChecked() ? 1 : 0;
        }
    openGauges = gauges;
    liveFrameMs.clear();
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t>& frame = rig->tap.frames[next++ % rig->tap.frames.size()];
        const auto t0 = Clock::now();
        rig->window->OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
        const auto t1 = Clock::now();
        liveFrameMs.push_back(Ms(t1 - t0));
        state.SetIterationTime(Ms(t1 - t0) / 1000);
        // What the frame asked to be drawn is drawn before the next one comes.
        QApplication::processEvents();
    }
}
BENCHMARK(LiveFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void SettingsRefresh(benchmark::State& state, std::int32_t code) {
    ConnectedWindow* rig = Connected();
    if (!rig->ready) {
        state.SkipWithError("not connected to the simulator");
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig->window->OnControllerEvent(code, nullptr, 0);
        QApplication::processEvents();
        state.SetIterationTime(Ms(Clock::now() - t0) / 1000);
    }
}
BENCHMARK_CAPTURE(SettingsRefresh, Read, std::int32_t(ceSettingsRead))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SettingsRefresh, Loaded, std::int32_t(ceSettingsLoaded))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// ---- resident memory, in a fresh copy of the program ----

constexpr const char* kResidentFlag = "--resident=";

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The child's part: start the window, let it settle, print its resident size.
int ReportResident(const std::string& which, int argc, char** argv) {
    QApplication app(argc, argv);
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    platform::SetTimeSource(&time);
    QuietBoxes boxes;
    long kb = -1;
    {
        TempHome home("resident");
        std::unique_ptr<QMainWindow> window;
        if (which == "main") {
            auto main = std::make_unique<TFrmGui>(home.paths, "");
            main->PotwierdzZamkniecie = false;
            window = std::move(main);
        } else {
            window = std::make_unique<QMainWindow>();
            window->resize(1024, 700);
        }
        ShowAndPaint(*window);
        PumpUntil([] { return false; }, 300);
        kb = ResidentKb();
    }
    platform::SetTimeSource(nullptr);
    std::printf("%ld\n", kb);
    return 0;
}

double ResidentMbOf(const char* program, const std::string& which) {
    const std::string command = std::string("'") + program + "' " + kResidentFlag + which;
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return -1;
    long kb = -1;
    if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
    ::pclose(child);
    return kb < 0 ? -1 : double(kb) / 1024.0;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(share * double(values.size())));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strncmp(argv[1], kResidentFlag, std::strlen(kResidentFlag)) == 0)
        return ReportResident(argv[1] + std::strlen(kResidentFlag), argc, argv);

    QApplication app(argc, argv);
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    platform::SetTimeSource(&time);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    connectedRig.reset();
    auto& k = reporter.byFunction;

    std::printf("\n");
    const double start = k["StartToFirstPaintMainWindow"].realTime, empty = k["StartToFirstPaintEmptyWindow"].realTime;
    if (start > 0 && empty > 0)
        std::printf("Start to first paint: %.1f ms (target under %.0f ms); empty QMainWindow %.1f ms; ratio %.1f\n",
                    start, kFirstPaintTargetMs, empty, start / empty);
    if (!liveFrameMs.empty())
        std::printf("One live frame through the window (readings page, bottom panel, %d gauges open): p50 %.3f ms, "
                    "p99 %.3f ms over %zu frames (target p99 under %.0f ms); p99 / target %.3f\n",
                    openGauges, Percentile(liveFrameMs, 0.50), Percentile(liveFrameMs, 0.99), liveFrameMs.size(),
                    kLiveFrameP99TargetMs, Percentile(liveFrameMs, 0.99) / kLiveFrameP99TargetMs);
    for (const auto& [name, label] : {std::pair<const char*, const char*>{"SettingsRefresh/Read", "read (event 4)"},
                                      {"SettingsRefresh/Loaded", "loaded from a file (event 36)"}}) {
        for (const auto& [full, run] : reporter.byName)
            if (full.rfind(name, 0) == 0)
                std::printf("Settings refresh, %s: %.2f ms (target under %.0f ms); ratio to target %.3f\n", label,
                            run.realTime, kSettingsRefreshTargetMs, run.realTime / kSettingsRefreshTargetMs);
    }
    const double mainMb = ResidentMbOf(argv[0], "main"), emptyMb = ResidentMbOf(argv[0], "empty");
    if (mainMb > 0 && emptyMb > 0)
        std::printf("Resident memory after start: %.1f MB (target under %.0f MB); empty QMainWindow %.1f MB; "
                    "ratio %.2f\n",
                    mainMb, kResidentTargetMb, emptyMb, mainMb / emptyMb);
    platform::SetTimeSource(nullptr);
    return 0;
}
