// The work-state log growing to 100,000 entries on the shown errors page:
// each append goes through the page (the log's model, the model's register,
// the last row selected) and the grid repaints every 100 entries. Target:
// every single append under 1 ms, against one refill of a 1,000-row grid in
// the same run.
#include <QApplication>
#include <QWidget>

#include "GridGrowth.h"
#include "model/Sterownik.h"
#include "pages/ErrorsPage.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kEntries = 100'000;
constexpr int kLogColumns = 3;

void LogAppend(benchmark::State& state) {
    for (auto _ : state) {
        TSterownik model;
        TModulJezyka language;
        QWidget window;
        QWidget sheet(&window);
        TErrorsPage page(window, model, language);
        page.Build(sheet);
        window.resize(800, 700);
        sheet.resize(800, 700);
        window.show();
        model.GetTransmission().liveData = 1;
        int lastType = 0;
        bench::TimeGridGrowth(
            state, kEntries,
            // ignition on and off in turn: every one is logged
            [&](int i) { page.AddWorkStateEvent(1 + i % 2, lastType); },
            [&] { return page.WorkStateLog().rowCount(); });
    }
}
BENCHMARK(LogAppend)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::ReportGridGrowth(argc, argv, kLogColumns, "LogAppend", "Work-state log", "append", kEntries);
}
