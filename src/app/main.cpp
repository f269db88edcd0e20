// halvane-system: the workshop tool's program.
#include <QApplication>
#include <QTimer>
#include <cstring>
#include <optional>
#include <string>

#include "app/BenchView.h"
#include "platform/Time.h"
#include "shell/FrmGui.h"
#include "ui/ExceptionMessageBox.h"
#include "ui/QtMainThread.h"
#include "ui/QtTimeSource.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvane-system"));
    // The core's worker threads and timers reach the GUI thread through Qt's event loop.
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    platform::SetTimeSource(&time);
    ui::ExceptionMessageBox exceptions;

    // --check-start: end once the event loop runs with the window shown (the build's start test).
    const bool checkStart = argc > 1 && std::strcmp(argv[1], "--check-start") == 0;
    // --bench-view NAME: the view the program-cost benchmark measures, once the link is live.
    const bool benchViewGiven = argc > 2 && std::strcmp(argv[1], "--bench-view") == 0;
    const std::optional<TBenchView> benchView = benchViewGiven ? BenchViewNamed(argv[2]) : std::nullopt;
    if (benchViewGiven && !benchView) return 2;
    const std::string file = (argc > 1 && !checkStart && !benchViewGiven) ? argv[1] : "";
    int result = 0;
    {
        TFrmGui window(TStartupPaths{}, file);
        if (!window.DrugaKopiaProgramu()) {
            window.show();
            if (benchView) ShowBenchViewWhenLive(window, *benchView);
            if (checkStart)
                QTimer::singleShot(0, &application, [&] { QApplication::exit(window.isVisible() ? 0 : 1); });
            result = QApplication::exec();
        }
    }
    platform::SetTimeSource(nullptr);
    return result;
}
