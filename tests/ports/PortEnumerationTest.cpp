// The port list on a fixture sysfs tree: what each kind of port is listed as,
// its lasting COM name, the order, and the Bluetooth names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/SysfsFixture.h"
#include "platform/ComPortAliases.h"
#include "platform/WinError.h"
#include "ports/BluetoothNames.h"
#include "ports/CommEnumerator.h"

using namespace TCommEnumerator;

namespace {

// Every rfcomm tty reports kPhone. kOther comes first in the Bluetooth device list, so the name
// must be matched by address, not taken from the first entry.
constexpr std::uint64_t kPhone = 0x001122334455;
constexpr std::uint64_t kOther = 0x0A0B0C0D0E0F;

// The workshop PC of these tests: an FTDI adapter, a Prolific adapter, a
// cdc_acm modem, two on-board ports (one without a UART), two rfcomm ports
// bound to one phone, a parallel port and a virtual console.
class PortListTest : public ::testing::Test {
protected:
    // The aliases keep lasting COM numbers in the memory store, keyed by paths under the fixture's
    // by-id directory (see SetAlias below). ftdi is kept so the adapter can be unplugged later.
    PortListTest() : aliases(store, fixture.ById()) {
        ftdi = fixture.AddUsb({}, {{.byId = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"}});
        fixture.AddUsb({.port = "1-3", .vendor = "067b", .product = "2303", .bcdDevice = "0300",
                        .manufacturer = "Prolific Technology Inc.", .productText = "USB-Serial Controller",
                        .serial = ""},
                       {{.driver = "pl2303", .tty = "ttyUSB1", .minor = 1,
                         .byId = "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"}});
        // A cdc_acm interface with protocol "01" is expected to list as class Modem. Its USB
        // manufacturer text is empty, so the udev database name below becomes its Manufacturer.
        fixture.AddUsb({.port = "1-4", .vendor = "1199", .product = "68c0", .bcdDevice = "0006",
                        .manufacturer = "", .productText = "MC7304", .serial = ""},
                       {{.driver = "cdc_acm", .tty = "ttyACM0", .usbSerialLevel = false, .protocol = "01"}});
        fixture.UdevData("166:0", {{"ID_VENDOR_FROM_DATABASE", "Sierra Wireless, Inc."}});
        fixture.AddOnBoard("ttyS0", 0, "4");
        // ttyS1 never appears in any scan result, so of the two on-board ports only ttyS0 is
        // listed.
        fixture.AddOnBoard("ttyS1", 1, "0", true);
        fixture.AddRfcomm("rfcomm0", 0);
        fixture.AddRfcomm("rfcomm1", 1);
        // The parallel port shows only when scan(false) is used, and the virtual console is never
        // listed.
        fixture.AddParallel("parport0");
        fixture.AddVirtualTty("tty0", 0);
        sources.Root = fixture.RootText();
        sources.Aliases = &aliases;
        sources.RfcommAddress = [](const std::string& tty) { return tty.rfind("rfcomm", 0) == 0 ? kPhone : 0; };
        // Counts each lookup so a test can check that Bluetooth is asked at most once per scan.
        sources.BluetoothDevices = [this] {
            ++bluetoothLookups;
            return std::vector<std::pair<std::uint64_t, std::string>>{{kOther, "Headset"}, {kPhone, "Workshop phone"}};
        };
    }

    // Fails the test if GetPortList reports failure, then copies the items out so callers can keep
    // them.
    std::vector<TCommPortInfo> scan(bool leaveOutParallel = true) {
        TCommPortList_ list;
        EXPECT_TRUE(GetPortList(list, leaveOutParallel, sources));
        return {list.Items.begin(), list.Items.end()};
    }
    // Returns a pointer into list, or nullptr when no port has that name.
    static const TCommPortInfo* find(const std::vector<TCommPortInfo>& list, const std::string& name) {
        for (const auto& info : list)
            if (info.PortName == name) return &info;
        return nullptr;
    }

    test_common::SysfsFixture fixture;
    platform::MemorySettingsStore store;
    platform::ComPortAliases aliases;
    TPortScanSources sources;
    std::filesystem::path ftdi;
    int bluetoothLookups = 0;
};

TEST_F(PortListTest, EveryKindOfPortIsDescribedAsTheInstallerKnowsIt) {
    struct Expected {
        std::string port, device, service, setupClass, classPath;
        bool native;
        std::string manufacturer, deviceDesc, busDescription, description, bluetoothName;
        TGUID guid;
    };
    // In the order found: the "Ports" class by kernel name, then the modem.
    const std::vector<Expected> expected = {
        {"COM1", "rfcomm0", "rfcomm", "Ports", "Bluetooth\\Ports", false, "", "Standard Serial over Bluetooth link", "",
         "Workshop phone", "Workshop phone", GUID_DEVCLASS_BLUETOOTH},
        {"COM2", "rfcomm1", "rfcomm", "Ports", "Bluetooth\\Ports", false, "", "Standard Serial over Bluetooth link", "",
         "Standard Serial over Bluetooth link", "", GUID_DEVCLASS_BLUETOOTH},
        {"COM3", "ttyS0", "serial", "Ports", "System\\Ports", true, "", "Communications Port", "",
         "Communications Port", "", GUID_DEVCLASS_PORTS},
        {"COM4", "ttyUSB0", "ftdi_sio", "Ports", "USB\\Ports", false, "FTDI", "USB Serial Port", "FT232R USB UART",
         "FT232R USB UART", "", GUID_DEVCLASS_USB},
        {"COM5", "ttyUSB1", "pl2303", "Ports", "USB\\Ports", false, "Prolific Technology Inc.",
         "Prolific USB-to-Serial Comm Port", "USB-Serial Controller", "USB-Serial Controller", "", GUID_DEVCLASS_USB},
        {"COM6", "ttyACM0", "cdc_acm", "Modem", "USB\\Modem", false, "Sierra Wireless, Inc.", "USB Serial Device",
         "MC7304", "MC7304", "", GUID_DEVCLASS_USB},
    };
    const auto list = scan();
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const TCommPortInfo& info = list[i];
        SCOPED_TRACE(e.device);
        EXPECT_EQ(info.PortName, e.port);
        // Only the node name is compared, since the full path depends on where the fixture tree
        // lives.
        EXPECT_EQ(std::filesystem::path(info.DevicePath).filename(), e.device);
        EXPECT_EQ(info.Service, e.service);
        EXPECT_EQ(info.SetupClass, e.setupClass);
        EXPECT_EQ(info.ClassPath, e.classPath);
        EXPECT_EQ(info.Native, e.native);
        EXPECT_EQ(info.Manufacturer, e.manufacturer);
        EXPECT_EQ(info.DeviceDesc, e.deviceDesc);
        EXPECT_EQ(info.BusDescription, e.busDescription);
        // rfcomm0 takes the phone's name from its address. The USB ports show their bus text, and
        // the others fall back to DeviceDesc.
        EXPECT_EQ(info.GetDeviceDescription(), e.description);
        EXPECT_EQ(info.BluetoothName, e.bluetoothName);
        // For example "USB Serial Port (COM4)" for the FTDI adapter.
        EXPECT_EQ(info.FriendlyName, e.deviceDesc + " (" + e.port + ")");
        EXPECT_EQ(info.GetDeviceGuid(), e.guid);
        EXPECT_EQ(info.ClassGuid, ClassGuidOf(e.setupClass));
        EXPECT_EQ(info.BluetoothAddress, e.service == "rfcomm" ? kPhone : 0u);
    }
}

TEST_F(PortListTest, ParallelPortsAreListedOnlyWhenNotLeftOut) {
    // The temporary from scan lives to the end of the full expression, which is long enough for
    // this null check.
    EXPECT_EQ(find(scan(true), "LPT1"), nullptr);
    const auto all = scan(false);
    const TCommPortInfo* lpt = find(all, "LPT1");
    ASSERT_NE(lpt, nullptr);
    EXPECT_EQ(lpt->Service, "parport_pc");
    EXPECT_EQ(lpt->ClassPath, "System\\Ports");
    EXPECT_TRUE(lpt->Native);
}

// The tty hangs below a network device on USB port 1-7. The expected class path and parent GUID
// show the walk reaching the USB device above the network level.
TEST_F(PortListTest, ANetworkLevelIsWalkedThroughToTheBusAboveIt) {
    fixture.AddUnderNet("1-7", "ttyWWAN0", 0, "wwan_port");
    const auto list = scan();
    const TCommPortInfo* info = nullptr;
    for (const auto& i : list)
        if (std::filesystem::path(i.DevicePath).filename() == "ttyWWAN0") info = &i;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ClassPath, "USB\\Net\\Ports");
    EXPECT_FALSE(info->Native);
    EXPECT_EQ(info->ParentClassGuid, GUID_DEVCLASS_USB);
    EXPECT_EQ(info->Service, "wwan_port");
    EXPECT_EQ(info->BusDescription, "EM7455");
}

// With no rfcomm port reporting an address, no lookup happens. The name stays empty and the
// description falls back to DeviceDesc.
TEST_F(PortListTest, BluetoothIsAskedOnlyWhenABluetoothPortWaitsForItsName) {
    scan();
    EXPECT_EQ(bluetoothLookups, 1);
    sources.RfcommAddress = [](const std::string&) { return std::uint64_t{0}; };
    const auto list = scan();
    EXPECT_EQ(bluetoothLookups, 1);
    EXPECT_EQ(list[0].BluetoothName, "");
    EXPECT_EQ(list[0].GetDeviceDescription(), "Standard Serial over Bluetooth link");
}

std::map<std::string, std::string> namesOf(const std::vector<TCommPortInfo>& list) {
    // A port name seen twice would keep only its last device node.
    std::map<std::string, std::string> out;  // port name -> device node
    for (const auto& info : list) out[info.PortName] = std::filesystem::path(info.DevicePath).filename().string();
    return out;
}

TEST_F(PortListTest, NamesStayOverRescansAndReplugging) {
    const auto first = namesOf(scan());
    EXPECT_EQ(namesOf(scan()), first);

    // COM4 vanishes while every other port keeps its number.
    fixture.RemoveUsb(ftdi);  // unplugged: its name is kept for it, not handed on
    auto unplugged = first;
    unplugged.erase("COM4");
    EXPECT_EQ(namesOf(scan()), unplugged);

    // Back in another USB socket, where the kernel numbers its tty anew.
    fixture.AddUsb({.port = "1-5"}, {{.tty = "ttyUSB2", .minor = 2, .byId = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"}});
    // Same by-id link, so the alias hands COM4 back even though the tty is now ttyUSB2.
    auto replugged = first;
    replugged["COM4"] = "ttyUSB2";
    EXPECT_EQ(namesOf(scan()), replugged);

    // Another adapter gets the lowest number nobody has.
    fixture.AddUsb({.port = "1-6", .serial = "FT9ZZZ"},
                   {{.tty = "ttyUSB3", .minor = 3, .byId = "usb-FTDI_FT232R_USB_UART_FT9ZZZ-if00-port0"}});
    // COM1 to COM6 are taken, COM4 by the absent-then-returned FTDI adapter, so the new serial
    // number gets COM7.
    replugged["COM7"] = "ttyUSB3";
    EXPECT_EQ(namesOf(scan()), replugged);
}

TEST_F(PortListTest, SortedByPortNameInNaturalOrder) {
    // With the Prolific adapter pinned to COM10, the modem takes the lowest free number, COM5.
    // Natural order then places COM10 last rather than after COM1.
    ASSERT_TRUE(aliases.SetAlias(10, fixture.ById() + "/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"));
    TCommPortList_ list;
    ASSERT_TRUE(GetPortList(list, true, sources));
    list.Sort();
    std::vector<std::string> names;
    for (const auto& info : list.Items) names.push_back(info.PortName);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM10"}));
    EXPECT_EQ(namesOf({list.Items.begin(), list.Items.end()})["COM10"], "ttyUSB1");
}

TEST_F(PortListTest, AnEmptyTreeListsNothingAndLeavesTheListEmpty) {
    test_common::SysfsFixture empty;
    sources.Root = empty.RootText();
    TCommPortList_ list;
    // A stale entry that the scan must clear; success with zero items shows an empty tree is not
    // an error.
    list.Add(TCommPortInfo("COM9"));
    EXPECT_TRUE(GetPortList(list, true, sources));
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(PortListTest, ClassIconsFollowTheDeviceGuid) {
    struct Icons : TClassImageList {
        bool Reload() override { return true; }
        // USB device GUIDs map to 7 and all others to 1. Native and rfcomm ports carry the Ports
        // or Bluetooth GUID, so they get 1, and the three USB ports get 7.
        std::int32_t IndexOf(const TGUID& g) const override { return g == GUID_DEVCLASS_USB ? 7 : 1; }
    } icons;
    TCommPortList_ list;
    list.Images = &icons;
    ASSERT_TRUE(GetPortList(list, true, sources));
    for (const auto& info : list.Items) EXPECT_EQ(info.ImageIndex, info.Native || info.Service == "rfcomm" ? 1 : 7);
    TCommPortList_ bare;
    // A list with no image list attached cannot get images.
    EXPECT_FALSE(GetPortListImages(bare));
}

TEST_F(PortListTest, StringListsCarryNumberAndKind) {
    TStringLines map, described, merged;
    ASSERT_TRUE(SerialPortsByDeviceMap(&map, ';', sources));
    ASSERT_EQ(map.size(), 6u);
    EXPECT_EQ(map[0].Text, "COM1;rfcomm0");
    // The port number sits in the low 16 bits and the kind above it: COM1 over Bluetooth is 1 |
    // 4<<16 = 262145, and COM4 on FTDI is 4 | 3<<16 = 196612.
    EXPECT_EQ(map[0].Object, 1u | 4u << 16);  // Bluetooth
    EXPECT_EQ(map[3].Text, "COM4;ttyUSB0");
    EXPECT_EQ(map[3].Object, 4u | 3u << 16);  // FTDI
    EXPECT_EQ(map[2].Object, 3u | 1u << 16);  // on-board
    ASSERT_TRUE(SerialPortsByDeviceDesc(&described, '|', sources));
    EXPECT_EQ(described[4].Text, "COM5|pl2303|Prolific USB-to-Serial Comm Port");
    ASSERT_TRUE(GetPortNames(&merged, false, true, '|', sources));
    ASSERT_EQ(merged.size(), 6u);
    EXPECT_EQ(merged[5].Text, "COM6|cdc_acm|USB Serial Device");
    // The merged list carries the same packed number and kind as the device map for the modem.
    EXPECT_EQ(merged[5].Object, map[5].Object);

    TStringLines probed;
    ASSERT_TRUE(SerialPortsByHandle(&probed, sources));
    EXPECT_EQ(probed.size(), 6u);
    fixture.RemoveUsb(ftdi);
    // The probe lists only ports it can find now, so unplugging the FTDI adapter drops one of six.
    ASSERT_TRUE(SerialPortsByHandle(&probed, sources));
    EXPECT_EQ(probed.size(), 5u);  // COM4 is known but not there

    // Cleared first so the error checked below can only come from this call.
    platform::SetLastError(0);
    EXPECT_FALSE(GetPortNames(nullptr, true, true, ';', sources));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
}

TEST(PortNames, NumbersNamesAndFileNames) {
    struct Case {
        std::string name;
        bool com;
        unsigned id;
    };
    for (const Case& c : std::vector<Case>{{"COM12", true, 12},
                                           {"COM", true, 0},
                                           {"COMx", true, 0},
                                           {"\\\\.\\COM3", true, 3},
                                           {"LPT2", false, 2},
                                           {"LPT2", true, 0},
                                           {"COM99999999999", true, 0}}) {
        // Starts at 77 so each case shows the id is overwritten, with 0 on failure. Bare "COM",
        // "COMx", an LPT name asked as COM and a number too big all fail.
        unsigned id = 77;
        EXPECT_EQ(CommPortId(c.name, id, c.com), c.id != 0) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    EXPECT_EQ(CommPortName(3, false), "LPT3");
    EXPECT_EQ(CommPortName("\\\\.\\COM3"), "COM3");
    // Whatever precedes the COM name, a device prefix or "x:", is dropped.
    EXPECT_EQ(CommPortName("x:COM4"), "COM4");
    EXPECT_EQ(CommFileName("COM3"), "\\\\.\\COM3");
    EXPECT_EQ(CommFileName(7, true), "\\\\.\\COM7");
    // A path that is not a COM name is returned unchanged.
    EXPECT_EQ(CommFileName("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

TEST(PortNames, SortingPutsCom2BeforeCom10) {
    TCommPortList_ list;
    for (const char* n : {"COM10", "COM2", "COM1"}) list.Add(TCommPortInfo(n));
    list.Sort();
    std::vector<std::string> names;
    for (const auto& info : list.Items) names.push_back(info.PortName);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM10"}));
}

// The cases give the precedence: Bluetooth name, then bus text, then device text. Native is only
// switched on with DeviceDesc empty, where the bus text is still used.
TEST(PortNames, DescriptionPrefersBluetoothThenBusOrDeviceText) {
    TCommPortInfo info("COM1");
    info.DeviceDesc = "Device";
    EXPECT_EQ(info.GetDeviceDescription(), "Device");
    info.Native = false;
    EXPECT_EQ(info.GetDeviceDescription(), "Device");
    info.BusDescription = "Bus";
    EXPECT_EQ(info.GetDeviceDescription(), "Bus");
    info.Native = true;
    info.DeviceDesc.clear();
    EXPECT_EQ(info.GetDeviceDescription(), "Bus");
    info.BluetoothName = "Phone";
    EXPECT_EQ(info.GetDeviceDescription(), "Phone");
}

TEST(Bluetooth, AddressesAndAMissingBusGiveNothingQuickly) {
    // Six colon-separated hex pairs in either case. Five pairs or dashes give 0.
    EXPECT_EQ(ports::ParseBluetoothAddress("00:11:22:33:44:55"), 0x001122334455u);
    EXPECT_EQ(ports::ParseBluetoothAddress("aa:BB:cc:DD:ee:FF"), 0xAABBCCDDEEFFu);
    EXPECT_EQ(ports::ParseBluetoothAddress("00:11:22:33:44"), 0u);
    EXPECT_EQ(ports::ParseBluetoothAddress("00-11-22-33-44-55"), 0u);
    EXPECT_EQ(ports::RfcommRemoteAddress("ttyUSB0"), 0u);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/halvane-test-bus", 1);
    EXPECT_TRUE(ports::BlueZDevices().empty());
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
