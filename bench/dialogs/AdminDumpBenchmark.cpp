// The administration window's "OBD z OSC" dump of 65,536 records (the count
// typed in `edtIloscLini`) from a full oscilloscope store, the window shown:
// the processor time the click holds the window's thread, the log shown
// again after it included (target under 1 s), against the same log given
// the 20,000 lines it keeps at once (setPlainText) in the same run; and the
// same dump into a log that already holds those 20,000 lines, within the same
// target. Beside them, the share of the figure that building the dump's lines
// takes alone.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CpuTime.h"
#include "RatioReport.h"
#include "controls/Scope.h"
#include "dialogs/AdminLogView.h"
#include "dialogs/AdminPanelRules.h"
#include "dialogs/FrmAdministracja.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kRecords = 65536;
constexpr std::size_t kRecordSize = 128;
constexpr double kTargetMs = 1000;

// Every record gives a line, its OBD block at one of twenty places, its bytes a running pattern.
std::vector<std::uint8_t> Store() {
    std::vector<std::uint8_t> bytes(TScope::kStoreSize);
    std::uint32_t seed = 12345;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        seed = seed * 1103515245u + 12345u;
        bytes[at] = std::uint8_t(seed >> 16);
    }
    for (std::size_t record = 0; record * kRecordSize < bytes.size(); ++record) {
        bytes[record * kRecordSize + 7] = 0;
        bytes[record * kRecordSize + 8] = std::uint8_t(record % 20);
    }
    return bytes;
}

// The window as the installer has it: shown, the store loaded into the main oscilloscope view.
struct Window {
    TSterownik model;
    TScope scope;
    TModulJezyka language;
    TFrmAdministracja admin{nullptr, model, scope, language};
    TAdminLogView& log = *admin.findChild<TAdminLogView*>(QStringLiteral("memoLogi"));
    Window() {
        scope.StartRecording(TSamplePeriodMs{100}, TRecordSize{int(kRecordSize)});
        const std::vector<std::uint8_t> store = Store();
        scope.LoadData(store);
        admin.resize(900, 700);
        admin.show();
        admin.findChild<QLineEdit*>(QStringLiteral("edtIloscLini"))->setText(QString::number(kRecords));
        QApplication::processEvents();
    }
};

// Made and ended in main, within the application's life.
Window* theWindow = nullptr;
Window& TheWindow() { return *theWindow; }

void ClickDump(Window& w) { w.admin.findChild<QPushButton*>(QStringLiteral("Button2"))->click(); }

// The lines a log holds before the work: none, or the lines it keeps, from a dump before (scrolled to its end).
enum class Before { Empty, Full };

// Each iteration: the log cleared (and filled again by a dump) and shown, then timed: the work, and the events
// it left (the log drawn).
template <class Work>
void TimeOnTheWindowThread(benchmark::State& state, Work work, Before before = Before::Empty) {
    Window& w = TheWindow();
    for (auto _ : state) {
        w.log.clear();
        if (before == Before::Full) ClickDump(w);
        QApplication::processEvents();
        const double start = bench::ThreadCpuMs();
        work(w);
        QApplication::processEvents();
        state.SetIterationTime((bench::ThreadCpuMs() - start) / 1e3);
    }
    state.counters["lines"] = w.log.document()->blockCount();
}

void ObdFrameDump(benchmark::State& state) { TimeOnTheWindowThread(state, ClickDump); }
BENCHMARK(ObdFrameDump)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The same dump again: into a log that holds the lines it keeps, every one of which goes.
void ObdFrameDumpIntoAFullLog(benchmark::State& state) { TimeOnTheWindowThread(state, ClickDump, Before::Full); }
BENCHMARK(ObdFrameDumpIntoAFullLog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void DumpLinesAlone(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(admin::ObdFrameDumpLines(w.scope.Store(), TScope::kStoreSize, kRecords));
}
BENCHMARK(DumpLinesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void KeptLinesAtOnce(benchmark::State& state) {
    Window& w = TheWindow();
    const std::vector<std::string> lines = admin::ObdFrameDumpLines(w.scope.Store(), TScope::kStoreSize, kRecords);
    QStringList kept;
    for (std::size_t i = lines.size() - std::min<std::size_t>(lines.size(), TAdminLogView::kLogLineLimit);
         i < lines.size(); ++i)
        kept << QString::fromStdString(lines[i]);
    const QString text = kept.join(QLatin1Char('\n'));
    TimeOnTheWindowThread(state, [&text](Window& window) { window.log.setPlainText(text); });
}
BENCHMARK(KeptLinesAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto window = std::make_unique<Window>();  // the store is too large for the stack
    theWindow = window.get();
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byFunction;
    const double atOnceMs = k["KeptLinesAtOnce"].realTime;
    for (const auto& [name, into] : {std::pair{"ObdFrameDump", "an empty log"},
                                     std::pair{"ObdFrameDumpIntoAFullLog", "a log of its 20,000 lines"}}) {
        const double dumpMs = k[name].realTime;
        if (dumpMs > 0)
            std::printf(
                "\nOBD frame dump of %d records into %s, window thread: %.0f ms (target under %.0f ms), %.1f "
                "times the log given its %d kept lines at once (%.1f ms)",
                kRecords, into, dumpMs, kTargetMs, atOnceMs > 0 ? dumpMs / atOnceMs : 0.0, TAdminLogView::kLogLineLimit,
                atOnceMs);
    }
    std::printf("\n");
    return 0;
}
