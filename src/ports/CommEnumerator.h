#pragma once
// The serial ports of this PC as the installer knows them: USB adapters, FTDI
// interfaces, on-board UARTs, Bluetooth (rfcomm) ports and parallel ports,
// each under its lasting COMn (LPTn) name with the texts that describe it.
// Found in sysfs and the udev database; Bluetooth ports are named through
// BlueZ. Runs on the calling thread; keeps no state between calls.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ports/SetupClass.h"

namespace platform {
class ComPortAliases;
}

namespace TCommEnumerator {

struct TCommPortInfo {
    std::string PortName;        // COMn (or LPTn)
    std::string BluetoothName;   // the remote device's name, for a Bluetooth port
    std::string FriendlyName;    // DeviceDesc and the port name, as the installer reads it
    std::string Manufacturer;    // USB manufacturer string (or the USB id database's vendor)
    std::string DeviceDesc;      // what kind of port the driver makes of it
    std::string BusDescription;  // the product string the device reports on its bus
    std::string Service;         // the kernel driver
    std::string SetupClass;      // "Ports" or "Modem"
    std::string ClassPath;       // parent classes outermost first, then SetupClass (USB\Ports)
    std::uint64_t BluetoothAddress = 0;
    bool Native = true;  // false behind a USB or Bluetooth parent
    TGUID ClassGuid{};
    TGUID ParentClassGuid{};
    std::int32_t ImageIndex = -1;
    std::int32_t UserValue = 0;  // the caller's (the main window keeps the port number here)
    std::string DevicePath;      // the device node the alias stands for (this build's addition)

    TCommPortInfo() = default;
    explicit TCommPortInfo(std::string portName) : PortName(std::move(portName)) {}

    // BluetoothName, else for a native port DeviceDesc (BusDescription when
    // empty), for another port BusDescription (DeviceDesc when empty).
    std::string GetDeviceDescription() const;
    // The GUID whose icon stands for the port: its own class when native, else the parent's.
    TGUID GetDeviceGuid() const;
    // Port names in natural order: COM2 before COM10.
    bool operator<(const TCommPortInfo& other) const;
};

// The class icons of a list: the caller's image list (a Qt one in the GUI).
class TClassImageList {
public:
    virtual ~TClassImageList() = default;
    // Loads the class icons afresh; false when they cannot be had.
    virtual bool Reload() = 0;
    // The icon index of a class, -1 when it has none.
    virtual std::int32_t IndexOf(const TGUID& classGuid) const = 0;
};

struct TCommPortList_ {
    std::list<TCommPortInfo> Items;  // in the order found; entries keep their address while others are added
    std::size_t Count() const { return Items.size(); }
    void Clear() { Items.clear(); }
    TCommPortInfo& Add(TCommPortInfo info) { return Items.emplace_back(std::move(info)); }
    void Sort() { Items.sort(); }
    TClassImageList* Images = nullptr;  // the caller's; none by default
};

// Where a scan looks. The defaults are the running system; tests point root
// at a fixture tree and install their own alias table and Bluetooth sources.
struct TPortScanSources {
    std::string Root = "/";                          // sysfs at Root/sys, nodes at Root/dev, udev data at Root/run/udev
    platform::ComPortAliases* Aliases = nullptr;     // null: the program's table
    // The remote address of a bound rfcomm tty (by kernel name), 0 when unknown. Null: the kernel's.
    std::function<std::uint64_t(const std::string& ttyName)> RfcommAddress;
    // Every Bluetooth device known, address and name, in the order known. Null: BlueZ over D-Bus.
    std::function<std::vector<std::pair<std::uint64_t, std::string>>()> BluetoothDevices;
};

// Refills the list. Parallel ports (service "parport...") are left out when asked.
// True when the scan ran (an empty list included).
bool GetPortList(TCommPortList_& List, bool LeaveOutParallel);
bool GetPortList(TCommPortList_& List, bool LeaveOutParallel, const TPortScanSources& Sources);
// Sets every entry's ImageIndex from the list's images; false without images.
bool GetPortListImages(TCommPortList_& List);

// Plain lines of ports: each line with a 32-bit value, bits 0-15 the port
// number and bits 16-23 the kind code (4 Bluetooth, 3 FTDI, 1 on-board serial,
// 2 virtual, 0 other).
struct TStringLine {
    std::string Text;
    std::uint32_t Object = 0;
};
using TStringLines = std::vector<TStringLine>;

// "COMn" separator kernel name, for every listed serial port.
bool SerialPortsByDeviceMap(TStringLines* Lines, char Separator, const TPortScanSources& Sources = {});
// "COMn" for every number of the alias table whose device is present.
bool SerialPortsByHandle(TStringLines* Lines, const TPortScanSources& Sources = {});
// "COMn" separator service separator description.
bool SerialPortsByDeviceDesc(TStringLines* Lines, char Separator, const TPortScanSources& Sources = {});
// The device map, with the service and description merged in when asked.
bool GetPortNames(TStringLines* Lines, bool Probe, bool Merge, char Separator, const TPortScanSources& Sources = {});
// The kind code of a driver or device name.
std::uint8_t KindCodeOf(const std::string& name);

// Names.
std::string CommPortName(unsigned Number, bool Com);          // COM3 / LPT3
std::string CommPortName(const std::string& Path);            // the last component: COM3 of \\.\COM3
std::string CommFileName(const std::string& PortName);        // \\.\COM3
std::string CommFileName(unsigned Number, bool Com);
unsigned CommPortId(const std::string& PortName, bool Com);   // 12 of COM12; 0 without one
bool CommPortId(const std::string& PortName, unsigned& Id, bool Com);

}  // namespace TCommEnumerator
