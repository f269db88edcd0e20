// halvane-system: the workshop tool's program.
#include <QApplication>
#include <QTimer>
#include <cstring>

#include "app/StartWindow.h"
#include "platform/Time.h"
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

    app::StartWindow window;
    window.show();
    // --check-start: end once the event loop runs with the window shown (the build's start test).
    if (argc > 1 && std::strcmp(argv[1], "--check-start") == 0)
        QTimer::singleShot(0, &application, [&] { QApplication::exit(window.isVisible() ? 0 : 1); });
    const int result = QApplication::exec();
    platform::SetTimeSource(nullptr);
    return result;
}
