// Switching the language at run time, offscreen: the main window connected to
// the simulated controller (in this process, over a pseudo-terminal), the
// settings page on top and every setting's own window open, as an installer
// has them. One iteration is one choice in the Language menu, from the click
// until the event loop is idle again (every open window re-translated and
// repainted). The languages are taken in turn, so each switch reads a file of
// its own. Target: under 300 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/KontrolkaNastaw.h"
#include "platform/Time.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"
#include "ui/QtMainThread.h"
#include "ui/QtTimeSource.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSwitchTargetMs = 300;
const int kLanguages[] = {ljPolish, ljRussian,   ljSpanish, ljTurkish, ljSerbian,
                          ljGreek,  ljHungarian, ljCzech,   ljEnglish};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class Done>
bool PumpUntil(Done done, int limitMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (Clock::now() > until) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The window connected to the simulator through the Connection menu, its setting windows open.
struct Rig {
    fs::path root = fs::temp_directory_path() / ("halvane-bench-languages-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    ui::MessageBoxHook previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
    sim::Bus bus{sim::BusConfig{}};
    sim::PtyServer server{bus};
    std::unique_ptr<TFrmGui> window;
    bool ready = false;
    int openWindows = 0;

    Rig() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        if (!server.start()) return;
        fs::create_symlink(server.path(), root / "ttyCONTROLLER");
        window = std::make_unique<TFrmGui>(paths, "");
        window->PotwierdzZamkniecie = false;
        const std::string item = "COM" + std::to_string(window->AddPortPath((root / "ttyCONTROLLER").string()));
        window->show();
        PumpUntil([] { return false; }, 500);  // the first start's notice, answered
        for (QAction* action : window->findChild<QMenu*>(QStringLiteral("menuPolaczenie"))->actions())
            if (action->data().toString().toStdString() == item) action->trigger();
        if (!PumpUntil([&] { return window->PolaczenieGotowe; }, 60000)) return;
        window->ShowTab(PageIndex(TPageId::Settings), true);
        for (auto* setting : window->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>())
            if (QPushButton* detail = setting->Button(); detail && detail->isVisibleTo(window.get()) && detail->isEnabled())
                detail->click();
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) openWindows += top->isVisible() ? 1 : 0;
        ready = true;
    }
    ~Rig() {
        window.reset();
        server.stop();
        ui::SetMessageBoxHook(previous);
        fs::remove_all(root);
    }
    QAction* Item(int language) const {
        for (QAction* item : window->findChild<QMenu*>(QStringLiteral("menuJezyk"))->actions())
            if (ui::Tag(item) == language) return item;
        return nullptr;
    }
};

std::unique_ptr<Rig> rig;
std::vector<double> switchMs;

void LanguageSwitch(benchmark::State& state) {
    if (!rig) rig = std::make_unique<Rig>();
    if (!rig->ready) {
        state.SkipWithError("not connected to the simulator");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        QAction* item = rig->Item(kLanguages[next++ % std::size(kLanguages)]);
        const auto t0 = Clock::now();
        item->trigger();
        QApplication::processEvents();  // the repaints the switch asked for
        const double ms = Ms(Clock::now() - t0);
        switchMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(LanguageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * std::size(kLanguages));

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    platform::SetTimeSource(&time);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!switchMs.empty()) {
        std::sort(switchMs.begin(), switchMs.end());
        const double worst = switchMs.back();
        std::printf("\nLanguage switch with %d windows open: median %.1f ms, worst %.1f ms over %zu switches (target "
                    "under %.0f ms); worst / target %.3f\n",
                    rig->openWindows, switchMs[switchMs.size() / 2], worst, switchMs.size(), kSwitchTargetMs,
                    worst / kSwitchTargetMs);
    }
    rig.reset();
    platform::SetTimeSource(nullptr);
    return 0;
}
