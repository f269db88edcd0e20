#pragma once
// logind's word that the system is about to sleep, has woken up, or is about
// to shut down, over D-Bus (sd-bus, driven from the Qt event loop).
//
// While running, the monitor holds a sleep delay lock ("delay" inhibitor) so
// the system waits for the program to close the controller link before it
// sleeps: Sleeping(true) is reported, the owner closes the link and calls
// ReleaseDelay(); logind sleeps at once then (or after its own time-out). On
// waking, Sleeping(false) is reported and the lock is taken again for the next
// sleep. Signals are taken only from the owner of the name org.freedesktop.login1.
// Main thread only.
#include <QObject>
#include <functional>
#include <string>

struct sd_bus;
struct sd_bus_slot;
class QSocketNotifier;

namespace shell {

class SleepMonitor : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(bool start)> sleeping;  // PrepareForSleep: true before, false after
        std::function<void()> shuttingDown;        // PrepareForShutdown(true)
    };
    // busAddress: empty for the system bus. Unreachable logind is logged; the
    // program then runs without suspend handling.
    SleepMonitor(const std::string& busAddress, Handlers handlers, QObject* parent = nullptr);
    ~SleepMonitor() override;
    SleepMonitor(const SleepMonitor&) = delete;
    SleepMonitor& operator=(const SleepMonitor&) = delete;

    bool Active() const { return bus_ != nullptr; }
    // True while the delay lock is held.
    bool HoldsDelay() const { return delayFd_ >= 0; }
    // Lets the system sleep: the link is closed.
    void ReleaseDelay();

private:
    friend struct SleepMonitorCallbacks;  // sd-bus's handlers, in the source file
    void takeDelay();
    void process();

    Handlers handlers_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* sleepSlot_ = nullptr;
    sd_bus_slot* shutdownSlot_ = nullptr;
    sd_bus_slot* inhibitCall_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    int delayFd_ = -1;
};

}  // namespace shell
