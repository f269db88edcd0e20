// The device monitor against the kernel's own uevents: writing an action to a
// device's uevent file makes the kernel announce that device again, which is
// what plugging it in does. Needs a writable sysfs (root); skipped otherwise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui_common/EventPump.h"
#include "shell/DeviceChangeMonitor.h"

namespace {


inline bool Announce(const std::filesystem::path& device) {
    std::ofstream uevent(device / "uevent");
    uevent << "change";
    uevent.flush();
    return bool(uevent);
}

// Pumps until done() holds or ms pass; done() is checked last.
bool PumpFor(int ms, const std::function<bool()>& done = [] { return false; }) {
    gui_test::PumpUntil(done, ms);
    return done();
}


TEST(DeviceChangeMonitor, ABurstOfSerialDeviceEventsRebuildsOnceAndOtherDevicesNotAtAll) {
    // /dev/tty and /dev/null: announcing them again changes nothing on the machine.
    const std::filesystem::path tty = "/sys/class/tty/tty";
    const std::filesystem::path other = "/sys/class/mem/null";
    if (!Announce(other)) GTEST_SKIP() << "no writable sysfs here";
    int rebuilds = 0;
    shell::DeviceChangeMonitor monitor([&] { ++rebuilds; }, 300, shell::DeviceChangeMonitor::Source::Kernel);
    ASSERT_TRUE(monitor.Active());
    PumpFor(100);

    ASSERT_TRUE(Announce(other));
    PumpFor(500);
    EXPECT_EQ(rebuilds, 0);  // not a serial device

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Announce(tty));
    ASSERT_TRUE(PumpFor(5000, [&] { return rebuilds > 0; }));
    PumpFor(700);
    EXPECT_EQ(rebuilds, 1);

    ASSERT_TRUE(Announce(tty));
    EXPECT_TRUE(PumpFor(5000, [&] { return rebuilds > 1; }));
}

}  // namespace
