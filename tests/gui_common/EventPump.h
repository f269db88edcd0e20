#pragma once
// Waiting on real time in a widget test: Qt's event loop runs and sleeps between
// events instead of spinning, so a waiting test leaves the processor to the
// simulator and the program's threads (on a two-core machine a spinning wait
// starved them past the tests' limits).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace gui_test {

// Each sleep lasts at most this long: some conditions change without posting an
// event (a worker's flag, the clock), and are looked at again after it.
inline constexpr int kPumpWakeMs = 5;

// Runs the events until done() holds; false after limitMs.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(kPumpWakeMs);
    while (!done()) {
        if (waited.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the events for ms milliseconds of real time.
inline void PumpFor(int ms) {
    QElapsedTimer waited;
    waited.start();
    PumpUntil([&] { return waited.elapsed() >= ms; }, ms + 1000);
}

}  // namespace gui_test
