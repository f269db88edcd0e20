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
//    gauge windows open, as an installer watching the engine has them. The
//    same again with the oscilloscope tab on top, recording and drawing each
//    frame, and with the calibration page on top and its start dialog open
//    (the map chart fed, the calibration oscilloscope recording and drawing
//    each frame, the dialog's speed and injection type kept current) (same
//    target).
// 4. On that connected window: a full settings refresh, event 4 (read from
//    the controller) and event 36 (loaded from a file) (target under 100 ms).
// 5. The cost of staying live: the window connected to the simulator as a
//    process of its own answering at 19200 baud byte by byte, the event loop
//    running for 20 s (HALVANE_BENCH_SECONDS), in CPU time: the whole process
//    as a share of one core (target at most 1 %) and the main thread per live
//    frame (target at most 0.2 ms), beside the main thread's CPU time for one
//    wake-up through the dispatcher, measured in the same run. Once with the
//    page the window starts on, once with the oscilloscope tab on top,
//    recording and drawing each frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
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

#include "PacedSimulator.h"
#include "RatioReport.h"
#include "WakeUpCost.h"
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
// The live-frame figure's view: the vehicle page with the readings beside it in the side panel and this many
// gauge windows open.
constexpr int kLiveFramePage = PageIndex(TPageId::Vehicle);
constexpr int kOpenGauges = 3;
// The second live-frame figure's view: the oscilloscope tab, recording and drawing.
constexpr int kScopePage = PageIndex(TPageId::Scope);
// The third: the calibration page with its start dialog open.
constexpr int kCalibrationPage = PageIndex(TPageId::Calibration);
constexpr double kSettingsRefreshTargetMs = 100;
constexpr double kFirstPaintTargetMs = 1000;
constexpr double kResidentTargetMb = 150;
constexpr double kLiveProcessTargetPercent = 1.0;
constexpr double kLiveMainThreadTargetMs = 0.2;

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

// Forwards every notification to the window, counting the live frames and
// keeping copies of the first ones.
struct FrameTap {
    TFrmGui* window = nullptr;
    long count = 0;
    std::vector<std::vector<std::uint8_t>> frames;
    void On(std::int32_t code, void* data, std::int32_t length) {
        count += code == ceLiveFrame;
        if (code == ceLiveFrame && data && length > 0 && frames.size() < std::size_t(kFrames)) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            frames.emplace_back(bytes, bytes + length);
        }
        window->OnControllerEvent(code, data, length);
    }
};

// The window connected through the Connection menu, as the installer does
// it, to the controller behind `device`.
struct ConnectedWindow {
    TempHome home;
    QuietBoxes boxes;
    std::unique_ptr<TFrmGui> window;
    FrameTap tap;
    bool ready = false;

    ConnectedWindow(const std::string& name, const std::string& device) : home(name) {
        const fs::path line = home.root / "ttyCONTROLLER";
        fs::create_symlink(device, line);
        window = std::make_unique<TFrmGui>(home.paths, "");
        window->PotwierdzZamkniecie = false;
        const unsigned number = window->AddPortPath(line.string());
        if (number == 0 || !ShowAndPaint(*window)) return;
        const std::string item = "COM" + std::to_string(number);
        for (QAction* action : window->findChild<QMenu*>(QStringLiteral("menuPolaczenie"))->actions())
            if (action->data().toString().toStdString() == item) action->trigger();
        tap.window = window.get();
        window->Sterownik->SetEventHandler(TControllerEventHandler(&tap, &FrameTap::On));
        ready = PumpUntil([&] { return window->PolaczenieGotowe && !tap.frames.empty(); }, 60000);
    }
    ~ConnectedWindow() {
        if (window) window->Sterownik->SetEventHandler(TControllerEventHandler(window.get(), &TFrmGui::OnControllerEvent));
    }
};

// The simulator in this process, answering at once.
struct InProcessRig {
    sim::Bus bus{sim::BusConfig{}};
    sim::PtyServer server{bus};
    std::unique_ptr<ConnectedWindow> connected;
    InProcessRig() {
        if (server.start()) connected = std::make_unique<ConnectedWindow>("connected", server.path());
    }
    ~InProcessRig() {
        connected.reset();
        server.stop();
    }
    bool ready() const { return connected && connected->ready; }
    TFrmGui* window() const { return connected->window.get(); }
    FrameTap& tap() const { return connected->tap; }
};

// Made by the first benchmark that needs it, closed by main() after the run.
std::unique_ptr<InProcessRig> connectedRig;

InProcessRig* Connected() {
    if (!connectedRig) connectedRig = std::make_unique<InProcessRig>();
    return connectedRig.get();
}

std::vector<double> liveFrameMs, scopeFrameMs, calibrationFrameMs;
int openGauges = 0;

// Replays the recorded frames through the handler with a page on top, each drawn before the next.
void ReplayFrames(benchmark::State& state, InProcessRig& rig, std::vector<double>& times) {
    times.clear();
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t>& frame = rig.tap().frames[next++ % rig.tap().frames.size()];
        const auto t0 = Clock::now();
        rig.window()->OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
        const auto t1 = Clock::now();
        times.push_back(Ms(t1 - t0));
        state.SetIterationTime(Ms(t1 - t0) / 1000);
        // What the frame asked to be drawn is drawn before the next one comes.
        QApplication::processEvents();
    }
}

void LiveFrame(benchmark::State& state) {
    InProcessRig* rig = Connected();
    if (!rig->ready()) {
        state.SkipWithError("no live frame from the simulator");
        return;
    }
    // More frames while the link runs, up to what the replay needs at most.
    PumpUntil([&] { return rig->tap().frames.size() >= 50; }, 10000);
    rig->window()->RestoreTabSheets();  // the tab view: the side panel beside the page
    rig->window()->ShowTab(kLiveFramePage, true);
    int gauges = 0;
    for (QAction* item : rig->window()->findChild<QMenu*>(QStringLiteral("menuWskazniki"))->actions())
        if (item->isCheckable() && !item->isChecked() && gauges < kOpenGauges) {
            item->trigger();
            gauges += item->isChecked() ? 1 : 0;
        }
    openGauges = gauges;
    ReplayFrames(state, *rig, liveFrameMs);
}
BENCHMARK(LiveFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The oscilloscope tab on top and recording: every frame is stored and drawn.
void LiveFrameScopeTab(benchmark::State& state) {
    InProcessRig* rig = Connected();
    if (!rig->ready()) {
        state.SkipWithError("no live frame from the simulator");
        return;
    }
    PumpUntil([&] { return rig->tap().frames.size() >= 50; }, 10000);
    rig->window()->ShowTab(kScopePage, true);
    ReplayFrames(state, *rig, scopeFrameMs);
}
BENCHMARK(LiveFrameScopeTab)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The calibration page on top with its start dialog open: the chart fed, the calibration oscilloscope
// drawing, the dialog's texts kept current.
void LiveFrameCalibrationPage(benchmark::State& state) {
    InProcessRig* rig = Connected();
    if (!rig->ready()) {
        state.SkipWithError("no live frame from the simulator");
        return;
    }
    PumpUntil([&] { return rig->tap().frames.size() >= 50; }, 10000);
    rig->window()->ShowTab(kCalibrationPage, true);
    rig->window()->btnStartKalibracjaClick();
    ReplayFrames(state, *rig, calibrationFrameMs);
}
BENCHMARK(LiveFrameCalibrationPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void SettingsRefresh(benchmark::State& state, std::int32_t code) {
    InProcessRig* rig = Connected();
    if (!rig->ready()) {
        state.SkipWithError("not connected to the simulator");
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig->window()->OnControllerEvent(code, nullptr, 0);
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

// ---- the cost of staying live ----

// Runs the event loop for `span`, as the program's does: asleep until something comes.
void RunEventLoop(std::chrono::duration<double> span) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(span), &loop, &QEventLoop::quit);
    loop.exec();
}

std::chrono::duration<double> LiveSpan() {
    const char* env = std::getenv("HALVANE_BENCH_SECONDS");
    return std::chrono::duration<double>(env ? std::max(1.0, std::atof(env)) : 20.0);
}

// With `page` on top (-1: the page the window starts on).
void StayingLive(benchmark::State& state, int page) {
    bench::PacedSimulator simulator(HALVANE_SIM_PROGRAM);
    if (simulator.path().empty()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    ConnectedWindow rig("paced", simulator.path());
    // Past the connect procedure's reads: steady live data.
    if (!rig.ready || !PumpUntil([&] { return rig.tap.count >= 30; }, 60000)) {
        state.SkipWithError("no live frames from the simulator");
        return;
    }
    if (page >= 0) {
        rig.window->ShowTab(page, true);
        const long shown = rig.tap.count;
        PumpUntil([&] { return rig.tap.count >= shown + 5; }, 10000);  // the page drawn and settled
    }
    double percent = 0, msPerFrame = 0;
    for (auto _ : state) {
        const long frames = rig.tap.count;
        const double process = bench::ProcessCpuSecondsNow(), main = bench::ThreadCpuSeconds();
        const auto t0 = Clock::now();
        RunEventLoop(LiveSpan());
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        percent = 100.0 * (bench::ProcessCpuSecondsNow() - process) / seconds;
        const long n = rig.tap.count - frames;
        msPerFrame = n > 0 ? 1000.0 * (bench::ThreadCpuSeconds() - main) / double(n) : 0;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    state.counters["main_ms_per_frame"] = msPerFrame;
}
BENCHMARK_CAPTURE(StayingLive, StartPage, -1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StayingLive, ScopeTab, kScopePage)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void MainThreadWakeUp(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state)
        seconds = bench::MainThreadWakeUpSeconds([](auto span) { RunEventLoop(span); });
    state.counters["us_per_wake_up"] = seconds * 1e6;
}
BENCHMARK(MainThreadWakeUp)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    if (!scopeFrameMs.empty())
        std::printf("One live frame through the window (oscilloscope tab recording, %d gauges open): p50 %.3f ms, "
                    "p99 %.3f ms over %zu frames (target p99 under %.0f ms); p99 / target %.3f\n",
                    openGauges, Percentile(scopeFrameMs, 0.50), Percentile(scopeFrameMs, 0.99), scopeFrameMs.size(),
                    kLiveFrameP99TargetMs, Percentile(scopeFrameMs, 0.99) / kLiveFrameP99TargetMs);
    if (!calibrationFrameMs.empty())
        std::printf("One live frame through the window (calibration page, start dialog open, %d gauges open): "
                    "p50 %.3f ms, p99 %.3f ms over %zu frames (target p99 under %.0f ms); p99 / target %.3f\n",
                    openGauges, Percentile(calibrationFrameMs, 0.50), Percentile(calibrationFrameMs, 0.99),
                    calibrationFrameMs.size(), kLiveFrameP99TargetMs,
                    Percentile(calibrationFrameMs, 0.99) / kLiveFrameP99TargetMs);
    for (const auto& [name, label] : {std::pair<const char*, const char*>{"SettingsRefresh/Read", "read (event 4)"},
                                      {"SettingsRefresh/Loaded", "loaded from a file (event 36)"}}) {
        for (const auto& [full, run] : reporter.byName)
            if (full.rfind(name, 0) == 0)
                std::printf("Settings refresh, %s: %.2f ms (target under %.0f ms); ratio to target %.3f\n", label,
                            run.realTime, kSettingsRefreshTargetMs, run.realTime / kSettingsRefreshTargetMs);
    }
    for (const auto& [name, view] : {std::pair<const char*, const char*>{"StayingLive/StartPage", "start page"},
                                     {"StayingLive/ScopeTab", "oscilloscope tab recording"}}) {
        const auto live = std::find_if(reporter.byName.begin(), reporter.byName.end(),
                                       [name](const auto& run) { return run.first.rfind(name, 0) == 0; });
        if (live == reporter.byName.end()) continue;
        auto counters = live->second.counters;
        const double percent = counters["cpu_percent_of_one_core"];
        const double ms = counters["main_ms_per_frame"];
        const double wakeUpUs = k["MainThreadWakeUp"].counters["us_per_wake_up"];
        std::printf(
            "Staying live at 19200 baud (%s): whole process %.3f %% of one core (target at most %g %%: %s), main "
            "thread %.3f ms per live frame (target at most %g ms: %s), %.1f wake-ups' worth (one wake-up of the "
            "main thread costs %.1f us on this machine now)\n",
            view, percent, kLiveProcessTargetPercent, percent <= kLiveProcessTargetPercent ? "met" : "NOT met", ms,
            kLiveMainThreadTargetMs, ms <= kLiveMainThreadTargetMs ? "met" : "NOT met",
            wakeUpUs > 0 ? ms * 1000 / wakeUpUs : 0.0, wakeUpUs);
    }
    const double mainMb = ResidentMbOf(argv[0], "main"), emptyMb = ResidentMbOf(argv[0], "empty");
    if (mainMb > 0 && emptyMb > 0)
        std::printf("Resident memory after start: %.1f MB (target under %.0f MB); empty QMainWindow %.1f MB; "
                    "ratio %.2f\n",
                    mainMb, kResidentTargetMb, emptyMb, mainMb / emptyMb);
    platform::SetTimeSource(nullptr);
    return 0;
}
