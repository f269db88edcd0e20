/*
 * Watches tty devices through a libudev netlink monitor whose socket wakes a QSocketNotifier. Each
 * wake-up drains every pending event and restarts a single-shot timer, so a burst of events calls
 * the callback once, after debounceMs of quiet.
 */
#include "shell/DeviceChangeMonitor.h"

#include <libudev.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdio>

namespace shell {

namespace {

// udevd listens on this socket while it runs.
constexpr const char* kUdevControl = "/run/udev/control";

}  // namespace

DeviceChangeMonitor::DeviceChangeMonitor(std::function<void()> changed, int debounceMs, Source source,
                                         QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    debounce_.setSingleShot(true);
    debounce_.setInterval(debounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { changed_(); });
    udev_ = udev_new();
    // Automatic picks udevd's events when its control socket exists, and the kernel's otherwise.
    if (source == Source::Automatic) source = ::access(kUdevControl, F_OK) == 0 ? Source::Udev : Source::Kernel;
    if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, source == Source::Udev ? "udev" : "kernel");
    // If adding the tty filter or enabling receiving fails, the monitor is released. Active() then
    // reports false and no notifier is made.
    if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
                     udev_monitor_enable_receiving(monitor_) < 0)) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
    if (!monitor_) {
        std::fprintf(stderr, "halvane-system: no udev device monitor; the port list is rebuilt on Scan Ports only\n");
        return;
    }
    // The notifier is parented to this object, and it watches the monitor's own descriptor.
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

DeviceChangeMonitor::~DeviceChangeMonitor() {
    // The notifier is deleted first, while the descriptor it watches is still open.
    delete notifier_;
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void DeviceChangeMonitor::drain() {
    bool any = false;
    // The loop reads until receive returns null, which empties the socket. Only the fact that some
    // event arrived is kept; each device is released at once.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        any = true;
    }
    if (any) debounce_.start();  // restarts the quiet period on every burst
}

}  // namespace shell
