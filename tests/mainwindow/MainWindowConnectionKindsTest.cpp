// The Connection menu's FTDI devices and LAN modules end to end: an FTDI
// adapter whose tty is the simulated controller's pseudo-terminal in a fixture
// sysfs tree, a LAN module on loopback in front of another simulated
// controller, and a serial device pulled while connected.
#include <QActionGroup>
#include <fstream>

#include "MainWindowFixture.h"
#include "common/SysfsFixture.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "platform/Ftd2xx.h"
#include "ports/IxenLANPort.h"
#include "ports/SetupClass.h"
#include "sim/LanModule.h"
#include "ui/ComponentTag.h"

namespace {

using mainwindow_test::MainWindowSession;

struct ConnectionKinds : MainWindowSession {
    test_common::SysfsFixture tree;
    ConnectionKinds() { platform::SetFtdiRoot(tree.RootText()); }
    ~ConnectionKinds() override { platform::SetFtdiRoot("/"); }

    // The simulated controller's line as the tty of an FT232R, serial A1B2C3.
    std::filesystem::path PlugFtdiAdapter() {
        const auto device = tree.AddUsb({}, {{.byId = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"}});
        tree.PointNode("ttyUSB0", server->path());
        return device;
    }
    static std::vector<QAction*> ItemsTagged(TFrmGui& window, const std::function<bool(std::int32_t)>& kind) {
        std::vector<QAction*> items;
        for (QAction* item : gui_test::Find<QMenu>(window, "menuPolaczenie")->actions())
            if (!item->isSeparator() && kind(ui::Tag(item))) items.push_back(item);
        return items;
    }
    static std::vector<QAction*> FtdiItems(TFrmGui& window) {
        return ItemsTagged(window, [](std::int32_t tag) { return tag >= 1024; });
    }
};

TEST_F(ConnectionKinds, TheFtdiScanLeavesOutDevicesHeldElsewhereAndKeepsItsListWhenItLearnsNothing) {
    PlugFtdiAdapter();
    tree.AddUsb({.port = "1-3", .productText = "", .serial = "B7"}, {{.tty = "ttyUSB1", .minor = 1}});
    tree.AddUsb({.port = "1-4", .serial = ""}, {{.tty = "ttyUSB2", .minor = 2}});
    TFrmGui window(paths, "");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> captions;  // of the FTDI items after the scan and the menu
    };
    const std::vector<Step> steps = {
        {"every device described",
         [] {},
         {"FT232R USB UART - Ftdi <A1B2C3>", "Ftdi <B7>", "FT232R USB UART - Ftdi"}},
        {"the first held by a terminal program", [&] { tree.write("run/lock/LCK..ttyUSB0", "  4711\n"); },
         {"Ftdi <B7>", "FT232R USB UART - Ftdi"}},
        {"all held: nothing learnt, the list stays",
         [&] {
             tree.write("run/lock/LCK..ttyUSB1", "  4711\n");
             tree.write("run/lock/LCK..ttyUSB2", "  4711\n");
         },
         {"Ftdi <B7>", "FT232R USB UART - Ftdi"}},
        {"all unplugged", [&] {
             std::filesystem::remove_all(tree.Root() / "sys/devices");
             std::filesystem::remove_all(tree.Root() / "sys/bus/usb/devices");
             std::filesystem::remove_all(tree.Root() / "sys/class/tty");
             std::filesystem::create_directories(tree.Root() / "sys/class/tty");
         },
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(window.ScanFtdiDevices(0), int(step.captions.size()));
        window.BuildConnectionMenu();
        std::vector<std::string> captions;
        for (QAction* item : FtdiItems(window)) captions.push_back(item->text().toStdString());
        EXPECT_EQ(captions, step.captions);
    }
}

TEST_F(ConnectionKinds, AnFtdiAdapterIsChosenByItsSerialNumberAndTakenAgainAtTheNextStart) {
    PlugFtdiAdapter();
    {
        TFrmGui window(paths, "");
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no choice stored yet
        const std::vector<QAction*> items = FtdiItems(window);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(ui::Tag(items[0]), 1024);
        EXPECT_TRUE(items[0]->isEnabled());
        items[0]->trigger();
        ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
        EXPECT_EQ(TFrmGuiProbe(window).FtdiPort()->GetCurrentFileName(), "\\\\.\\USB#VID_0403&PID_6001#A1B2C3");
        TOpcjeProgramuRejestr& options = TFrmGuiProbe(window).Opcje();
        EXPECT_EQ(options.ReadIntegerDef("1000", 0), ckFtdi);
        EXPECT_EQ(options.ReadIntegerDef("1001", -1), 0);  // its place in the driver's list
        EXPECT_EQ(options.ReadStringDef("1002", ""), "A1B2C3");
        window.PotwierdzZamkniecie = false;
    }
    // Another adapter plugged in ahead of it: the serial number finds it all the same.
    tree.AddUsb({.port = "1-1", .serial = "AAA"}, {{.tty = "ttyUSB5", .minor = 5}});
    boxes.clear();
    TFrmGui again(paths, "");
    again.show();
    ASSERT_TRUE(PumpUntil([&] { return Connected(again); })) << Panel(again);
    EXPECT_TRUE(boxes.empty());
    const std::vector<QAction*> items = FtdiItems(again);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
}

// An item of an FTDI list that changed under the menu is refused before
// anything happens to the live link.
TEST_F(ConnectionKinds, AStaleFtdiItemIsRefusedAndTheLiveLinkStays) {
    PlugFtdiAdapter();
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_EQ(FtdiItems(window).size(), 1u);
    FtdiItems(window)[0]->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);

    // The menu was rebuilt on the way to live data: the item as it shows now.
    const std::vector<QAction*> items = FtdiItems(window);
    ASSERT_EQ(items.size(), 1u);
    window.UrzadzeniaFtdi.clear();  // the device list has moved on; the menu still shows the item
    items[0]->trigger();
    PumpUntil([] { return false; }, 500);
    EXPECT_TRUE(Connected(window)) << Panel(window);
    EXPECT_TRUE(window.PolaczenieGotowe);
    window.PotwierdzZamkniecie = false;
}

TEST_F(ConnectionKinds, AnFtdiAdapterPulledBeforeItsItemIsClickedGivesTheCauseAndNoLink) {
    const auto device = PlugFtdiAdapter();
    TFrmGui window(paths, "");
    window.ScanFtdiDevices(0);
    window.BuildConnectionMenu();
    const std::vector<QAction*> items = FtdiItems(window);
    ASSERT_EQ(items.size(), 1u);
    tree.RemoveUsb(device);
    items[0]->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !window.ZdarzeniaPG.empty() &&
                                       window.ZdarzeniaPG.back().Tekst.find("A1B2C3") != std::string::npos; },
                          10000));
    EXPECT_NE(window.ZdarzeniaPG.back().Tekst.find("no FTDI device with serial number A1B2C3"), std::string::npos)
        << window.ZdarzeniaPG.back().Tekst;
    EXPECT_FALSE(window.PolaczenieGotowe);
}

TEST_F(ConnectionKinds, ASerialDeviceEventRebuildsTheMenuWithTheAdapterJustPlugged) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_TRUE(FtdiItems(window).empty());
    PlugFtdiAdapter();
    // The kernel announces a tty, as it does for a plugged adapter (/dev/tty: changes nothing).
    std::ofstream uevent("/sys/class/tty/tty/uevent");
    uevent << "change";
    uevent.flush();
    if (!uevent) GTEST_SKIP() << "no writable sysfs here";
    ASSERT_TRUE(PumpUntil([&] { return FtdiItems(window).size() == 1; }, 5000));
    EXPECT_EQ(FtdiItems(window)[0]->text().toStdString(), "FT232R USB UART - Ftdi <A1B2C3>");
    window.PotwierdzZamkniecie = false;
}

TEST_F(ConnectionKinds, AnAnnouncedLanModuleIsListedAndCarriesTheWindowToLiveData) {
    TFrmGui window(paths, "");
    sim::Bus lanBus(sim::BusConfig{});
    sim::LanModuleConfig config;
    config.udpPort = TFrmGuiProbe(window).LanPort()->Client()->GetUDPPort();
    config.announceEveryMs = 1000;
    sim::LanModule module(lanBus, config);
    ASSERT_TRUE(module.start());
    TFrmGuiProbe(window).LanPort()->Client()->SetTCPPort(module.tcpPort());
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return PortItem(window, module.address()) != nullptr; }, 10000));
    QAction* item = PortItem(window, module.address());
    EXPECT_EQ(ui::Tag(item), -1);
    EXPECT_EQ(item->text().toStdString(), module.address()) << "a module without a name of its own: its address once";
    const QList<QAction*> all = gui_test::Find<QMenu>(window, "menuPolaczenie")->actions();
    EXPECT_TRUE(all[all.indexOf(item) - 1]->isSeparator());
    ASSERT_EQ(window.ListaModulowLan.Count(), 1u);
    EXPECT_EQ(window.ListaModulowLan.Items.front().PortName, module.address());
    EXPECT_TRUE(window.ListaModulowLan.Items.front().ClassGuid == TCommEnumerator::GUID_DEVCLASS_NET);

    item->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    TOpcjeProgramuRejestr& options = TFrmGuiProbe(window).Opcje();
    EXPECT_EQ(options.ReadIntegerDef("1000", 0), ckLan);
    EXPECT_EQ(options.ReadStringDef("1002", ""), module.address());
    EXPECT_TRUE(PortItem(window, module.address())->isChecked());
    gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil(
        [&] { return gui_test::Find<QAction>(window, "menuPolaczRozlacz")->text() == QStringLiteral("Connect"); }));
    window.PotwierdzZamkniecie = false;
    module.stop();
}

// A pulled adapter: the link goes on trying its stored path, one open a
// second (so a replugged adapter connects again), the connection panel
// saying so; "Disconnect" ends the tries, and the menu offers "Connect"
// again without the item of a device that is gone.
TEST_F(ConnectionKinds, ASerialDevicePulledWhileConnectedIsTriedAgainUntilTheInstallerStops) {
    TFrmGui window(paths, "");
    const unsigned number = window.AddPortPath(line.string());
    const std::string name = "COM" + std::to_string(number);
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    PortItem(window, name)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    server->hangUp();
    auto status = [&] { return gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(); };
    ASSERT_TRUE(PumpUntil([&] { return status().find("the device is gone") != std::string::npos; })) << status();
    EXPECT_EQ(Panel(window), "Connecting");
    EXPECT_FALSE(window.PolaczenieGotowe);
    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    EXPECT_EQ(connect->text(), QStringLiteral("Disconnect"));
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return connect->text() == QStringLiteral("Connect") && PortItem(window, name) == nullptr; }))
        << connect->text().toStdString();
    window.PotwierdzZamkniecie = false;
}

}  // namespace
