#include "ports/PortScan.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/SysfsDevice.h"
#include "ports/UdevDatabase.h"
#include "util/MyString.h"

namespace ports::detail {

namespace fs = std::filesystem;
using TCommEnumerator::ClassGuidOf;
using TCommEnumerator::TCommPortInfo;
using platform::SysfsDevice;

namespace {

// What a driver makes of its port, in the words the installer knows from the
// adapter's box and other workshop PCs.
struct DriverText {
    const char* driver;
    const char* description;
};
constexpr DriverText kDriverTexts[] = {
    {"ftdi_sio", "USB Serial Port"},
    {"pl2303", "Prolific USB-to-Serial Comm Port"},
    {"cdc_acm", "USB Serial Device"},
    {"ch341", "USB-SERIAL CH340"},
    {"cp210x", "Silicon Labs CP210x USB to UART Bridge"},
    {"serial", "Communications Port"},
    {"serial8250", "Communications Port"},
    {"rfcomm", "Standard Serial over Bluetooth link"},
    {"parport_pc", "Printer Port"},
};

std::string driverDescription(const std::string& driver, bool usb) {
    for (const auto& t : kDriverTexts)
        if (driver == t.driver) return t.description;
    return usb ? "USB Serial Port" : "Serial Port";
}

// USB interface protocol 01: AT commands (V.250), a modem.
constexpr const char* kAtCommandProtocol = "01";

// Device levels that are part of the port itself, not a parent.
bool partOfPort(const std::string& subsystem) { return subsystem == "usb-serial" || subsystem == "serial-base"; }

// The setup class a parent's bus stands for.
std::string classOfBus(const std::string& subsystem) {
    if (subsystem == "usb") return "USB";
    if (subsystem == "net") return "Net";
    if (subsystem == "bluetooth") return "Bluetooth";
    if (subsystem == "pci" || subsystem == "pnp" || subsystem == "platform" || subsystem == "acpi" ||
        subsystem == "amba")
        return "System";
    return subsystem;
}

struct Walk {
    std::string path;  // classes outermost first, each followed by a backslash
    bool native = true;
    TCommEnumerator::TGUID parentGuid{};
    SysfsDevice usbDevice;     // the USB device (bus description source), if any
    SysfsDevice usbInterface;  // the USB interface of the port, if any
};

// Up from the port's device, as the parent walk of the setup functions goes:
// a network level is walked through, the first other bus decides.
Walk walkParents(const SysfsDevice& device, const TCommEnumerator::TGUID& ownGuid) {
    Walk walk;
    walk.parentGuid = ownGuid;
    for (SysfsDevice level = device; level; level = level.Parent()) {
        const std::string subsystem = level.Subsystem();
        if (subsystem.empty() || partOfPort(subsystem)) continue;
        const std::string cls = classOfBus(subsystem);
        walk.path = cls + "\\" + walk.path;
        if (cls == "Net") continue;
        walk.parentGuid = ClassGuidOf(cls);
        if (cls == "USB") {
            walk.native = false;
            const bool isInterface = level.Uevent("DEVTYPE") == "usb_interface";
            walk.usbInterface = isInterface ? level : SysfsDevice();
            walk.usbDevice = isInterface ? level.Parent() : level;
        } else if (cls != "System") {
            walk.native = false;
        }
        break;
    }
    return walk;
}

// A ttyS entry with no UART behind it (an ISA slot the kernel reserved) says type 0.
bool hasNoUart(const SysfsDevice& tty) { return tty.Attribute("type") == std::optional<std::string>("0"); }

std::optional<ScannedPort> describeTty(const fs::path& sysRoot, const std::string& root, const fs::path& entry) {
    const SysfsDevice tty(sysRoot, entry);
    if (!tty) return std::nullopt;
    const std::string name = entry.filename().string();
    const bool rfcomm = name.rfind("rfcomm", 0) == 0;
    const SysfsDevice device = tty.Follow("device");
    if (!device && !rfcomm) return std::nullopt;  // a virtual terminal, a pseudo-terminal
    if (hasNoUart(tty)) return std::nullopt;

    ScannedPort port;
    port.KernelName = name;
    TCommPortInfo& info = port.Info;
    const std::string devName = tty.Uevent("DEVNAME");
    info.DevicePath = (fs::path(root) / "dev" / (devName.empty() ? name : devName)).lexically_normal().string();
    info.Service = rfcomm ? "rfcomm" : device.Driver();
    if (info.Service.empty()) info.Service = device.Parent().Driver();  // the port level of some drivers has none

    Walk walk;
    if (rfcomm) {
        walk.path = "Bluetooth\\";
        walk.native = false;
        walk.parentGuid = ClassGuidOf("Bluetooth");
    }
    const bool modem = info.Service == "cdc_acm" && device.AttributeOr("bInterfaceProtocol") == kAtCommandProtocol;
    info.SetupClass = modem ? "Modem" : "Ports";
    info.ClassGuid = ClassGuidOf(info.SetupClass);
    if (!rfcomm) walk = walkParents(device, info.ClassGuid);
    info.Native = walk.native;
    info.ParentClassGuid = walk.parentGuid;
    info.ClassPath = walk.path + info.SetupClass;

    const auto udev = UdevProperties(root, tty.AttributeOr("dev"));
    const auto property = [&udev](const char* key) {
        auto it = udev.find(key);
        return it == udev.end() ? std::string() : it->second;
    };
    const bool usb = static_cast<bool>(walk.usbDevice);
    info.DeviceDesc = driverDescription(info.Service, usb);
    if (usb) {
        info.Manufacturer = walk.usbDevice.AttributeOr("manufacturer", property("ID_VENDOR_FROM_DATABASE"));
        // The interface's own string names one port of a multi-port chip.
        std::string product = walk.usbInterface ? walk.usbInterface.AttributeOr("interface") : std::string();
        if (product.empty()) product = walk.usbDevice.AttributeOr("product", property("ID_MODEL_FROM_DATABASE"));
        info.BusDescription = product;
    }
    return port;
}

std::optional<ScannedPort> describeParallel(const fs::path& sysRoot, const fs::path& entry) {
    const SysfsDevice parport(sysRoot, entry);
    const SysfsDevice device = parport.Follow("device");
    if (!device) return std::nullopt;
    ScannedPort port;
    port.KernelName = entry.filename().string();
    port.Parallel = true;
    TCommPortInfo& info = port.Info;
    info.Service = device.Driver();
    info.SetupClass = "Ports";
    info.ClassGuid = ClassGuidOf("Ports");
    const Walk walk = walkParents(device, info.ClassGuid);
    info.Native = walk.native;
    info.ParentClassGuid = walk.parentGuid;
    info.ClassPath = walk.path + info.SetupClass;
    info.DeviceDesc = driverDescription(info.Service, false);
    return port;
}

std::vector<fs::path> entriesOf(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return MyString::StringCompare(a.filename().string(), b.filename().string(), MyString::CompareNumbers) ==
               MyString::CompareLess;
    });
    return out;
}

}  // namespace

std::vector<ScannedPort> ScanPorts(const std::string& root) {
    std::error_code ec;
    const fs::path sysRoot = fs::canonical(fs::path(root) / "sys", ec);
    std::vector<ScannedPort> found;
    if (ec) return found;
    for (const fs::path& entry : entriesOf(sysRoot / "class/tty"))
        if (auto port = describeTty(sysRoot, root, entry)) found.push_back(std::move(*port));
    for (const fs::path& entry : entriesOf(sysRoot / "class/parport"))
        if (auto port = describeParallel(sysRoot, entry)) found.push_back(std::move(*port));
    std::stable_partition(found.begin(), found.end(),
                          [](const ScannedPort& p) { return p.Info.SetupClass == "Ports"; });
    return found;
}

}  // namespace ports::detail
