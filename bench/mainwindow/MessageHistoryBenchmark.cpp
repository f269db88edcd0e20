// The status line's message history growing to 100,000 messages while its
// window shows it: each message goes through the history's model (one row
// inserted at the top of the window's grid), and the grid repaints every 100
// messages. Target: every single message under 1 ms of processor time,
// against one refill of a 1,000-row grid in the same run.
#include <QApplication>

#include "GridGrowth.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/MessageHistoryModel.h"

namespace {

constexpr int kMessages = 100'000;
constexpr double kSecondInDays = 1.0 / 86400;

void MessageAdd(benchmark::State& state) {
    for (auto _ : state) {
        TMessageHistoryModel::Entries entries;
        TFrmPGKomunikaty window(nullptr, entries);
        window.show();
        TMessageHistoryModel& history = window.History();
        bench::TimeGridGrowth(
            state, kMessages,
            [&](int i) {
                history.Add({46000.0 + i * kSecondInDays, "Connecting with controller in progress. Please wait...", 0.0});
            },
            [&] { return history.rowCount(); });
    }
}
BENCHMARK(MessageAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::ReportGridGrowth(argc, argv, TMessageHistoryModel::kColumnCount, "MessageAdd", "Message history",
                                   "message", kMessages);
}
