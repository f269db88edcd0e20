/*
 * Opens a bus connection (the system bus, or a given address as a bus client), matches logind's
 * PrepareForSleep and PrepareForShutdown signals, and asks asynchronously for a sleep delay
 * inhibitor. A QSocketNotifier on the bus descriptor calls process(), which dispatches every
 * queued message to the static callbacks in SleepMonitorCallbacks. Those callbacks reach the
 * private members as friends. The inhibitor's descriptor stays in delayFd_ until ReleaseDelay
 * closes it, and the end of each sleep asks for a new one.
 */
#include "shell/SleepMonitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstring>

#include "platform/DiagnosticLog.h"

namespace shell {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

void LogFailure(const char* what, int negativeErrno) {
    platform::DiagnosticLog(std::string("logind: ") + what + " failed: " + std::strerror(-negativeErrno) +
                            " (errno " + std::to_string(-negativeErrno) + ")");
}

}  // namespace

struct SleepMonitorCallbacks {
    static int onSignal(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onInhibitReply(sd_bus_message* message, void* self, sd_bus_error* error);
};

SleepMonitor::SleepMonitor(const std::string& busAddress, Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {
    int r = 0;
    if (busAddress.empty()) {
        r = sd_bus_open_system(&bus_);
    } else if ((r = sd_bus_new(&bus_)) >= 0) {
        if ((r = sd_bus_set_address(bus_, busAddress.c_str())) >= 0 && (r = sd_bus_set_bus_client(bus_, 1)) >= 0)
            r = sd_bus_start(bus_);
    }
    if (r >= 0) r = sd_bus_match_signal(bus_, &sleepSlot_, kLogind, kLogindPath, kLogindManager, "PrepareForSleep",
                                        &SleepMonitorCallbacks::onSignal, this);
    if (r >= 0) r = sd_bus_match_signal(bus_, &shutdownSlot_, kLogind, kLogindPath, kLogindManager,
                                        "PrepareForShutdown", &SleepMonitorCallbacks::onSignal, this);
    // A failure at any step leaves the monitor inactive. Each unref returns null, so Active() is
    // false and the destructor finds nothing to release.
    if (r < 0) {
        LogFailure("connecting to the system bus", r);
        sleepSlot_ = sd_bus_slot_unref(sleepSlot_);
        shutdownSlot_ = sd_bus_slot_unref(shutdownSlot_);
        bus_ = sd_bus_flush_close_unref(bus_);
        return;
    }
    notifier_ = new QSocketNotifier(sd_bus_get_fd(bus_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { process(); });
    // The first delay is requested here; later ones are requested by onSignal after each wake-up.
    takeDelay();
}

SleepMonitor::~SleepMonitor() {
    delete notifier_;
    ReleaseDelay();
    inhibitCall_ = sd_bus_slot_unref(inhibitCall_);
    sleepSlot_ = sd_bus_slot_unref(sleepSlot_);
    shutdownSlot_ = sd_bus_slot_unref(shutdownSlot_);
    if (bus_) sd_bus_flush_close_unref(bus_);
}

void SleepMonitor::ReleaseDelay() {
    if (delayFd_ >= 0) ::close(delayFd_);
    delayFd_ = -1;
}

void SleepMonitor::takeDelay() {
    // Only one delay may be held or requested at a time: an open descriptor or a pending Inhibit
    // call turns this into a no-op.
    if (!bus_ || delayFd_ >= 0 || inhibitCall_) return;
    const int r = sd_bus_call_method_async(bus_, &inhibitCall_, kLogind, kLogindPath, kLogindManager, "Inhibit",
                                           &SleepMonitorCallbacks::onInhibitReply, this, "ssss", "sleep", "HALVANE System",
                                           "Closing the link to the controller", "delay");
    if (r < 0) LogFailure("asking for a sleep delay", r);
    else sd_bus_flush(bus_);
}

void SleepMonitor::process() {
    // The handlers may take or release the lock; every queued message is handled before returning.
    while (bus_ && sd_bus_process(bus_, nullptr) > 0) {
    }
}

int SleepMonitorCallbacks::onInhibitReply(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* monitor = static_cast<SleepMonitor*>(self);
    // The call has finished. Dropping its slot clears inhibitCall_, so takeDelay can ask again.
    monitor->inhibitCall_ = sd_bus_slot_unref(monitor->inhibitCall_);
    if (const sd_bus_error* error = sd_bus_message_get_error(message)) {
        platform::DiagnosticLog(std::string("logind: no sleep delay: ") + (error->message ? error->message : ""));
        return 0;
    }
    int fd = -1;
    if (sd_bus_message_read(message, "h", &fd) < 0 || fd < 0) return 0;
    // The message owns its descriptor; the lock lives in a copy of it.
    monitor->ReleaseDelay();
    // The copy gets descriptor 3 or above, with close-on-exec set. If the copy fails, delayFd_
    // stays -1 and HoldsDelay() is false.
    monitor->delayFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return 0;
}

int SleepMonitorCallbacks::onSignal(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* monitor = static_cast<SleepMonitor*>(self);
    int start = 0;
    if (sd_bus_message_read(message, "b", &start) < 0) return 0;
    // Both signals share this callback, and the member name tells them apart.
    // PrepareForShutdown(false) calls no handler.
    if (std::strcmp(sd_bus_message_get_member(message), "PrepareForShutdown") == 0) {
        if (start && monitor->handlers_.shuttingDown) monitor->handlers_.shuttingDown();
        return 0;
    }
    // The new delay is requested before the handler hears of the wake-up, so the handler may
    // already find the request pending.
    if (!start) monitor->takeDelay();  // for the next sleep
    if (monitor->handlers_.sleeping) monitor->handlers_.sleeping(start != 0);
    return 0;
}

}  // namespace shell
