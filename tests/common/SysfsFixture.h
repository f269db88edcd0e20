#pragma once
// A sysfs tree in a temporary folder, laid out as the kernel lays it out, with
// the device nodes, by-id links and udev database files beside it: the port
// scan and the FTDI device list run on it as on a real PC. The builders add
// one device each (USB adapter, cdc_acm interface, on-board UART, rfcomm
// port, parallel port); a test adds the ones it needs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace test_common {

class SysfsFixture {
public:
    SysfsFixture() {
        char pattern[] = "/tmp/halvane-sysfs-XXXXXX";
        root_ = ::mkdtemp(pattern);
        for (const char* d : {"sys/class/tty", "sys/class/parport", "sys/devices/virtual/tty", "dev/serial/by-id",
                              "run/udev/data", "run/lock", "proc"})
            std::filesystem::create_directories(root_ / d);
        write("proc/locks", "");
    }
    ~SysfsFixture() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SysfsFixture(const SysfsFixture&) = delete;
    SysfsFixture& operator=(const SysfsFixture&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::string RootText() const { return root_.string(); }
    std::string Dev(const std::string& name) const { return (root_ / "dev" / name).string(); }
    std::string ById() const { return (root_ / "dev/serial/by-id").string(); }

    struct UsbDevice {
        std::string port = "1-2";  // bus 1, port 2
        std::string vendor = "0403", product = "6001", bcdDevice = "0600";
        std::string manufacturer = "FTDI", productText = "FT232R USB UART", serial = "A1B2C3";
        std::map<std::string, std::string> extra;  // further attributes of the device
    };
    struct UsbInterface {
        int number = 0;
        std::string driver = "ftdi_sio";
        std::string tty = "ttyUSB0";
        int minor = 0;
        bool usbSerialLevel = true;  // usb-serial drivers put a port device between interface and tty
        std::string protocol = "ff";
        std::string text;            // the interface string, when the device reports one
        std::string byId;            // name of the by-id link, none when empty
    };

    // A USB device with its interfaces and their ttys; returns the device folder.
    std::filesystem::path AddUsb(const UsbDevice& device, std::initializer_list<UsbInterface> interfaces) {
        const auto dir = root_ / "sys/devices/pci0000:00/0000:00:14.0/usb1" / device.port;
        attrs(dir, {{"idVendor", device.vendor},
                    {"idProduct", device.product},
                    {"bcdDevice", device.bcdDevice},
                    {"busnum", device.port.substr(0, device.port.find('-'))},
                    {"devpath", device.port.substr(device.port.find('-') + 1)},
                    {"bNumInterfaces", " " + std::to_string(interfaces.size())},
                    {"uevent", "DEVTYPE=usb_device\n"}});
        if (!device.manufacturer.empty()) write(dir / "manufacturer", device.manufacturer + "\n");
        if (!device.productText.empty()) write(dir / "product", device.productText + "\n");
        if (!device.serial.empty()) write(dir / "serial", device.serial + "\n");
        for (const auto& [k, v] : device.extra) write(dir / k, v + "\n");
        bus(dir, "usb");
        link(root_ / "sys/bus/usb/devices" / device.port, dir);
        for (const UsbInterface& i : interfaces) {
            const auto ifDir = dir / (device.port + ":1." + std::to_string(i.number));
            attrs(ifDir, {{"bInterfaceNumber", "0" + std::to_string(i.number)},
                          {"bInterfaceClass", i.driver == "cdc_acm" ? "02" : "ff"},
                          {"bInterfaceProtocol", i.protocol},
                          {"uevent", "DEVTYPE=usb_interface\nDRIVER=" + i.driver + "\n"}});
            if (!i.text.empty()) write(ifDir / "interface", i.text + "\n");
            bus(ifDir, "usb");
            driver(ifDir, "usb", i.driver);
            link(root_ / "sys/bus/usb/devices" / ifDir.filename(), ifDir);
            auto portDir = ifDir;
            if (i.usbSerialLevel) {
                portDir = ifDir / i.tty;
                bus(portDir, "usb-serial");
                driver(portDir, "usb-serial", i.driver);
            }
            AddTty(portDir, i.tty, i.driver == "cdc_acm" ? 166 : 188, i.minor);
            if (!i.byId.empty()) ByIdLink(i.byId, i.tty);
        }
        return dir;
    }
    // Takes a USB device out (unplugged): its folder, its ttys' class links, nodes and by-id links.
    void RemoveUsb(const std::filesystem::path& deviceDir) {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(root_ / "sys/class/tty")) {
            std::error_code ec;
            const auto target = fs::read_symlink(e.path(), ec);
            if (!ec && target.string().rfind(deviceDir.string(), 0) == 0) {
                fs::remove(root_ / "dev" / e.path().filename());
                fs::remove(e.path());
            }
        }
        for (const auto& e : fs::directory_iterator(root_ / "dev/serial/by-id"))
            if (!fs::exists(e.path())) fs::remove(e.path());
        fs::remove_all(deviceDir);
        for (const auto& e : fs::directory_iterator(root_ / "sys/bus/usb/devices"))
            if (!fs::exists(e.path())) fs::remove(e.path());
    }

    // An on-board UART: a pnp device with driver "serial"; type 0 means no UART behind it.
    void AddOnBoard(const std::string& tty, int minor, const std::string& uartType, bool platformDevice = false) {
        const auto dir = platformDevice ? root_ / "sys/devices/platform/serial8250"
                                        : root_ / "sys/devices/pnp0" / ("00:0" + std::to_string(minor + 4));
        std::filesystem::create_directories(dir);
        bus(dir, platformDevice ? "platform" : "pnp");
        driver(dir, platformDevice ? "platform" : "pnp", platformDevice ? "serial8250" : "serial");
        AddTty(dir, tty, 4, 64 + minor);
        write(root_ / "sys/class/tty" / tty / "type", uartType + "\n");
    }

    // A tty whose device is a network function (driver `driverName`) of a USB interface.
    void AddUnderNet(const std::string& usbPort, const std::string& tty, int minor, const std::string& driverName) {
        const auto usb = AddUsb({.port = usbPort, .vendor = "1199", .product = "9071", .manufacturer = "Sierra",
                                 .productText = "EM7455", .serial = "", .extra = {}},
                                {});
        const auto ifDir = usb / (usbPort + ":1.3");
        std::filesystem::create_directories(ifDir);
        bus(ifDir, "usb");
        write(ifDir / "uevent", "DEVTYPE=usb_interface\n");
        const auto netDir = ifDir / "net" / "wwan0";
        std::filesystem::create_directories(netDir);
        bus(netDir, "net");
        driver(netDir, "net", driverName);
        AddTty(netDir, tty, 240, minor);
    }

    // A bound rfcomm port: a virtual tty.
    void AddRfcomm(const std::string& tty, int minor) { AddTty({}, tty, 216, minor); }

    // A virtual console: no device behind it.
    void AddVirtualTty(const std::string& tty, int minor) { AddTty({}, tty, 4, minor); }

    void AddParallel(const std::string& name) {
        const auto dir = root_ / "sys/devices/platform/parport_pc.956";
        std::filesystem::create_directories(dir / name);
        bus(dir, "platform");
        driver(dir, "platform", "parport_pc");
        link(dir / name / "device", dir);
        link(root_ / "sys/class/parport" / name, dir / name);
    }

    // The tty's class device below a parent (none: virtual), its class link and its node.
    void AddTty(const std::filesystem::path& parent, const std::string& tty, int major, int minor) {
        const auto dir = parent.empty() ? root_ / "sys/devices/virtual/tty" / tty : parent / "tty" / tty;
        attrs(dir, {{"dev", std::to_string(major) + ":" + std::to_string(minor)},
                    {"uevent", "MAJOR=" + std::to_string(major) + "\nMINOR=" + std::to_string(minor) +
                                   "\nDEVNAME=" + tty + "\n"}});
        if (!parent.empty()) link(dir / "device", parent);
        link(root_ / "sys/class/tty" / tty, dir);
        if (!std::filesystem::exists(root_ / "dev" / tty)) write(root_ / "dev" / tty, "");
    }
    void ByIdLink(const std::string& name, const std::string& tty) {
        const auto l = root_ / "dev/serial/by-id" / name;
        std::filesystem::remove(l);
        std::filesystem::create_symlink("../../" + tty, l);
    }
    // Makes a device node stand for another file (a pseudo-terminal).
    void PointNode(const std::string& tty, const std::string& target) {
        std::filesystem::remove(root_ / "dev" / tty);
        std::filesystem::create_symlink(target, root_ / "dev" / tty);
    }
    void UdevData(const std::string& devnum, const std::map<std::string, std::string>& properties) {
        std::string text;
        for (const auto& [k, v] : properties) text += "E:" + k + "=" + v + "\n";
        write(root_ / "run/udev/data" / ("c" + devnum), text);
    }
    void write(const std::filesystem::path& path, const std::string& text) {
        const auto full = path.is_absolute() ? path : root_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }

private:
    void attrs(const std::filesystem::path& dir, std::initializer_list<std::pair<std::string, std::string>> values) {
        std::filesystem::create_directories(dir);
        for (const auto& [k, v] : values) write(dir / k, v.back() == '\n' ? v : v + "\n");
    }
    void bus(const std::filesystem::path& dir, const std::string& name) {
        std::filesystem::create_directories(root_ / "sys/bus" / name / "drivers");
        link(dir / "subsystem", root_ / "sys/bus" / name);
    }
    void driver(const std::filesystem::path& dir, const std::string& busName, const std::string& name) {
        std::filesystem::create_directories(root_ / "sys/bus" / busName / "drivers" / name);
        link(dir / "driver", root_ / "sys/bus" / busName / "drivers" / name);
    }
    static void link(const std::filesystem::path& at, const std::filesystem::path& target) {
        std::error_code ec;
        std::filesystem::create_directories(at.parent_path());
        std::filesystem::remove(at, ec);
        std::filesystem::create_symlink(target, at);
    }

    std::filesystem::path root_;
};

}  // namespace test_common
