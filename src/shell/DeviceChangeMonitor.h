#pragma once
// Serial devices coming and going, from a libudev monitor of the tty subsystem,
// reported once per burst: a plugged adapter raises several uevents within a
// few milliseconds, and one port-list rebuild is enough for all of them.
// udevd's events come after it has made the device nodes and links, so they
// are taken when udevd runs; without it (a container, a minimal system) the
// kernel's own events are the only news of a device.
#include <QObject>
#include <QTimer>
#include <functional>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace shell {

class DeviceChangeMonitor : public QObject {
    Q_OBJECT
public:
    enum class Source { Automatic, Udev, Kernel };  // Automatic: udevd's when it runs, else the kernel's
    // Main thread. changed runs on the main thread after a quiet period of debounceMs.
    DeviceChangeMonitor(std::function<void()> changed, int debounceMs, Source source = Source::Automatic,
                        QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;
    // False when udev could not be reached (logged); the Scan Ports item still works.
    bool Active() const { return monitor_ != nullptr; }

private:
    void drain();

    std::function<void()> changed_;
    QTimer debounce_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace shell
