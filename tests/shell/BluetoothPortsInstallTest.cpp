// The Bluetooth preparation against BlueZ as python3-dbusmock plays it on a
// private bus: which devices are paired with which PIN and bound, what is
// logged, the quiet ends, and stopping while the inquiry runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <cerrno>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "gui_common/BlueZMock.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "ports/BluetoothNames.h"
#include "shell/BluetoothPortsInstall.h"

namespace {

using shell::bluetooth::TBlueToothPortsInstall;
using shell_test::BlueZMock;
using shell_test::WaitFor;

constexpr quint32 kController = 0x1F00;
constexpr quint32 kPhone = 5898764;
constexpr std::uint64_t kAdapter = 0x000102030405;

// Gathers what the preparation reports through its callbacks, so each test can check logging and
// binding without touching the kernel.
struct Preparation : ::testing::Test {
    std::vector<std::string> log;
    // Binds are appended in the order they are made, which follows discovery, so tests sort this
    // before comparing.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bound;  // adapter, device
    // Returned by the BoundAddresses callback each time it is asked, so a test must fill it before
    // calling Start.
    std::vector<std::uint64_t> alreadyBound;

    // Every callback captures this fixture, so the fixture must outlive the returned preparation.
    // Bind always reports success (0), so only the choice of devices is tested.
    std::unique_ptr<TBlueToothPortsInstall> Start(const std::string& busAddress, int inquiryMs = 200,
                                                  const std::string& pin = "8067") {
        TBlueToothPortsInstall::TSources s;
        s.BusAddress = busAddress;
        s.Pin = pin;
        s.InquiryMs = inquiryMs;
        s.BoundAddresses = [this] { return alreadyBound; };
        s.Bind = [this](std::uint64_t adapter, std::uint64_t device) {
            bound.emplace_back(adapter, device);
            return 0;
        };
        s.Log = [this](const std::string& line) { log.push_back(line); };
        return std::make_unique<TBlueToothPortsInstall>(std::move(s));
    }
    // Matches a substring of any logged line, so a test can look for an address or a PIN without
    // knowing the rest of the line.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Skips the test when dbus-daemon cannot start at all, but fails it when the bus runs and the
// mocked BlueZ does not.
#define REQUIRE_MOCK(mock)                                                     \
    if (!(mock).BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started"; \
    ASSERT_TRUE((mock).Runs()) << "python3-dbusmock's BlueZ did not start"

// The five devices cover each case: fresh is unpaired with the matching PIN, done is paired and
// already bound, unbound is paired but not bound, phone has another class, and refusing rejects
// pairing. Only devices of class kController are touched.
TEST_F(Preparation, PairsWithThePinAndBindsOnlyTheControllersAdaptersAndOnlyWhatIsMissing) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString fresh = bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("fresh"), kController);
    const QString done = bluez.AddDevice(QStringLiteral("20:13:00:00:00:02"), QStringLiteral("done"), kController);
    const QString unbound = bluez.AddDevice(QStringLiteral("20:13:00:00:00:03"), QStringLiteral("unbound"), kController);
    const QString phone = bluez.AddDevice(QStringLiteral("20:13:00:00:00:04"), QStringLiteral("phone"), kPhone);
    const QString refusing = bluez.AddDevice(QStringLiteral("20:13:00:00:00:05"), QStringLiteral("refusing"), kController);
    // 4711 matches the PIN passed to Start below, so these pairings succeed. The extra true makes
    // refusing reject its pairing anyway.
    for (const QString& d : {fresh, done, unbound, phone}) bluez.PairAsksThePin(d, QStringLiteral("4711"));
    bluez.PairAsksThePin(refusing, QStringLiteral("4711"), true);
    bluez.SetDeviceProperty(done, QStringLiteral("Paired"), true);
    bluez.SetDeviceProperty(unbound, QStringLiteral("Paired"), true);
    // This is done's address, 20:13:00:00:00:02, as one integer. It makes the preparation skip
    // binding that device.
    alreadyBound = {0x201300000002};

    auto preparation = Start(bluez.Address(), 200, "4711");
    // 30 s is only an upper bound. The wait ends as soon as Finished holds.
    ASSERT_TRUE(WaitFor([&] { return preparation->Finished(); }, 30000));

    EXPECT_TRUE(bluez.Paired(fresh));  // its Pair got the PIN of the setting from our agent
    EXPECT_EQ(bluez.Calls(done, QStringLiteral("Pair")), 0);
    EXPECT_EQ(bluez.Calls(unbound, QStringLiteral("Pair")), 0);
    EXPECT_EQ(bluez.Calls(phone, QStringLiteral("Pair")), 0);
    EXPECT_FALSE(bluez.Paired(phone));
    EXPECT_EQ(bluez.Calls(refusing, QStringLiteral("Pair")), 1);
    EXPECT_FALSE(bluez.Paired(refusing));
    // A refused pairing still gets its serial port, as an unpaired one did before.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{
        {kAdapter, 0x201300000001}, {kAdapter, 0x201300000003}, {kAdapter, 0x201300000005}};
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, expected);

    EXPECT_TRUE(Logged("20:13:00:00:00:01 paired"));
    EXPECT_TRUE(Logged("pairing with 20:13:00:00:00:05 failed"));
    EXPECT_FALSE(Logged("20:13:00:00:00:04"));
    EXPECT_FALSE(Logged("4711"));  // the PIN is never logged
    // The inquiry ran and ended; the agent came and went.
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("StartDiscovery")), 1);
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("StopDiscovery")), 1);
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("RegisterAgent")), 1);
    // The agent may be unregistered only after Finished holds, so this is polled rather than
    // checked once.
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("UnregisterAgent")) == 1; }, 5000));
}

// Binding needs CAP_NET_ADMIN: a refusal for want of that right is reported with the device,
// so the window can tell the installer what grants it; other failures only reach the log.
TEST_F(Preparation, ABindingRefusedForWantOfTheRightIsReportedWithItsDevice) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    // EPERM and EACCES must both count as a missing right. ENODEV stands for any other failure,
    // which is only logged.
    const struct {
        const char* address;
        int error;
    } devices[] = {{"20:13:00:00:00:01", EPERM}, {"20:13:00:00:00:02", EACCES}, {"20:13:00:00:00:03", ENODEV}};
    for (const auto& d : devices) {
        const QString path = bluez.AddDevice(QString::fromLatin1(d.address), QStringLiteral("adapter"), kController);
        bluez.SetDeviceProperty(path, QStringLiteral("Paired"), true);
    }
    TBlueToothPortsInstall::TSources s;
    s.BusAddress = bluez.Address();
    s.Pin = "8067";
    s.InquiryMs = 200;
    s.BoundAddresses = [] { return std::vector<std::uint64_t>{}; };
    // Returns the error listed for the device being bound, matched through the same address parser
    // the preparation uses, and 0 for any device not in the table.
    s.Bind = [&](std::uint64_t, std::uint64_t device) {
        for (const auto& d : devices)
            if (ports::ParseBluetoothAddress(d.address) == device) return d.error;
        return 0;
    };
    s.Log = [this](const std::string& line) { log.push_back(line); };
    std::vector<std::string> refused;
    // Receives the colon-separated address text, which is why the expected values below are
    // strings.
    s.NotPermitted = [&](const std::string& address) { refused.push_back(address); };
    TBlueToothPortsInstall preparation(std::move(s));
    ASSERT_TRUE(WaitFor([&] { return preparation.Finished(); }, 30000));
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused, (std::vector<std::string>{"20:13:00:00:00:01", "20:13:00:00:00:02"}));
    EXPECT_TRUE(Logged("20:13:00:00:00:03 could not be bound"));
}

// The device asks for 0000 while the preparation uses the default 8067. The pairing fails, it is
// logged without the PIN, and the device stays unpaired.
TEST_F(Preparation, ADeviceThatWantsAnotherPinIsLeftUnpairedAndLogged) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString device = bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("other"), kController);
    bluez.PairAsksThePin(device, QStringLiteral("0000"));
    auto preparation = Start(bluez.Address());
    ASSERT_TRUE(WaitFor([&] { return preparation->Finished(); }, 30000));
    EXPECT_FALSE(bluez.Paired(device));
    EXPECT_TRUE(Logged("pairing with 20:13:00:00:00:01 failed"));
    EXPECT_FALSE(Logged("8067"));
}

// Three separate runs share the fixture's log and bound lists. The checks at the end therefore
// prove that none of the three logged or bound anything.
TEST_F(Preparation, NoBusNoBlueZOrNoAdapterEndQuietly) {
    {
        // Finished holds right after construction, so a bus that cannot be reached ends the
        // preparation without waiting.
        auto preparation = Start("unix:path=/nonexistent/halvane-bus");
        EXPECT_TRUE(preparation->Finished());
    }
    // Passing false starts only the bus, with no BlueZ on it.
    BlueZMock busOnly(false);
    if (!busOnly.BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started";
    {
        auto preparation = Start(busOnly.Address());
        EXPECT_TRUE(WaitFor([&] { return preparation->Finished(); }, 10000));
    }
    BlueZMock noAdapter;
    ASSERT_TRUE(noAdapter.Runs());
    {
        auto preparation = Start(noAdapter.Address());
        EXPECT_TRUE(WaitFor([&] { return preparation->Finished(); }, 10000));
        // With no adapter, the preparation stops before registering its pairing agent.
        EXPECT_EQ(noAdapter.Calls(QStringLiteral("/org/bluez"), QStringLiteral("RegisterAgent")), 0);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(bound.empty());
}

// With an inquiry of 600000 ms, only stopping can make it end within the test's time limits.
TEST_F(Preparation, StoppingWhileTheInquiryRunsEndsItAtOnce) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("fresh"), kController);
    auto preparation = Start(bluez.Address(), 600000);
    ASSERT_TRUE(WaitFor(
        [&] { return bluez.Calls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("StartDiscovery")) == 1; }, 10000));
    QElapsedTimer stopping;
    stopping.start();
    // Finished must hold as soon as this returns, with no event loop run in between.
    preparation->StopBluetoothLookup();
    EXPECT_TRUE(preparation->Finished());
    // Destroying the preparation is timed too, so neither stopping nor teardown may wait for the
    // inquiry.
    preparation.reset();
    EXPECT_LT(stopping.elapsed(), 2000);
    // StopDiscovery may reach the mock after the object is gone, so it is polled.
    EXPECT_TRUE(WaitFor(
        [&] { return bluez.Calls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("StopDiscovery")) == 1; }, 5000));
    EXPECT_TRUE(bound.empty());
}

// Address 0x000000000001 is not an adapter on any machine, so the bind fails whether or not the
// kernel has Bluetooth.
TEST(RfcommBinding, WithoutBluetoothInTheKernelBindingFailsWithItsCause) {
    // This machine may have Bluetooth; then binding to an adapter that is not there fails all the same.
    EXPECT_NE(ports::BindRfcomm(0x000000000001, 0x201300000001, 1), 0);
    EXPECT_TRUE(ports::RfcommBoundAddresses().empty());
}

}  // namespace

namespace {

// TemporaryHome supplies the paths, the stored settings and the window that these tests start.
struct BluetoothWindow : gui_test::TemporaryHome {
    BluetoothWindow() : TemporaryHome("bluetooth") {}
};

// With stored key 1005 at 0, no discovery starts and no preparation object exists, even on
// request. At 1, one run starts when the window opens.
TEST_F(BluetoothWindow, ThePreparationRunsOnlyWhileAllowedOnceAtATimeAndClosingEndsIt) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    paths.BluetoothBusAddress = bluez.Address();
    const QString adapter = QStringLiteral("/org/bluez/hci0");
    ASSERT_TRUE(Stored().WriteInteger("4", 0));  // no close question
    {
        ASSERT_TRUE(Stored().WriteInteger("1005", 0));
        auto window = Start();
        window->RescanPorts();
        // EXPECT_FALSE means the full 500 ms pass without any discovery starting.
        EXPECT_FALSE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StartDiscovery")) > 0; }, 500));
        EXPECT_FALSE(window->BlueToothPortsInstall);
    }
    ASSERT_TRUE(Stored().WriteInteger("1005", 1));
    auto window = Start();
    ASSERT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    // This is a raw pointer that stays valid only while the window lives, so it is read before
    // window.reset().
    shell::bluetooth::TBlueToothPortsInstall* running = window->BlueToothPortsInstall.get();
    window->RescanPorts();  // a request while one runs changes nothing
    EXPECT_EQ(window->BlueToothPortsInstall.get(), running);
    EXPECT_FALSE(Stored().Exists("BluetoothPin"));  // the PIN's default is never written

    QElapsedTimer closing;
    closing.start();
    // Closing must end the running preparation at once, before the window itself is destroyed.
    window->close();
    EXPECT_TRUE(running->Finished());
    window.reset();
    EXPECT_LT(closing.elapsed(), 2000);
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StopDiscovery")) == 1; }, 5000));
    // Only one discovery ran across both windows, so the rescan request started no second one.
    EXPECT_EQ(bluez.Calls(adapter, QStringLiteral("StartDiscovery")), 1);
}


// A paired adapter whose port the kernel refuses to bind for want of the right: the window
// says why the port is missing and what grants the right, once a run however often the
// preparation runs again; the status line says it each time.
TEST_F(BluetoothWindow, ABindingRefusedForWantOfTheRightIsExplainedInTheWindowOnce) {
    // Every bind is refused with EPERM. The count shows each run of the preparation reaching its
    // bind.
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString device = bluez.AddDevice(QStringLiteral("20:13:00:00:00:07"), QStringLiteral("adapter"), kController);
    bluez.SetDeviceProperty(device, QStringLiteral("Paired"), true);
    paths.BluetoothBusAddress = bluez.Address();
    int binds = 0;
    paths.BluetoothBind = [&binds](std::uint64_t, std::uint64_t) {
        ++binds;
        return EPERM;
    };
    ASSERT_TRUE(Stored().WriteInteger("4", 0));  // no close question
    std::vector<std::string> boxes;
    // Records each message box text and answers OK, so the window never blocks on a dialog.
    ui::SetMessageBoxHook([&boxes](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        return int(ui::idOk);
    });
    auto window = Start();
    // Both conditions are needed, because the refusal is reported during the run and Finished can
    // hold before the window has shown its box.
    ASSERT_TRUE(WaitFor([&] { return binds == 1 && window->BlueToothPortsInstall->Finished(); }, 30000));
    // The box and the status line must both begin with this language text, which makes it the key
    // for counting the explanations.
    const std::string right = window->ModulJezyka->GetText("11", "184");
    const auto told = [&] {
        return std::count_if(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.rfind(right, 0) == 0; });
    };
    ASSERT_EQ(told(), 1);
    const std::string box = *std::find_if(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.rfind(right, 0) == 0; });
    EXPECT_NE(box.find("CAP_NET_ADMIN"), std::string::npos) << box;
    // The command shown names the running executable, here the test binary.
    EXPECT_NE(box.find("setcap cap_net_admin+ep " + QCoreApplication::applicationFilePath().toStdString()), std::string::npos) << box;
    // The box also gives the manual bind command for the refused device's address.
    EXPECT_NE(box.find("rfcomm bind 0 20:13:00:00:00:07 1"), std::string::npos) << box;
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->text().toStdString(), right);

    // A second run is refused again. The count of explanations stays at 1, because the box is
    // shown once per window, not once per run.
    window->RescanPorts();  // the preparation runs again and is refused again
    ASSERT_TRUE(WaitFor([&] { return binds == 2 && window->BlueToothPortsInstall->Finished(); }, 30000));
    EXPECT_EQ(told(), 1);
}

}  // namespace
