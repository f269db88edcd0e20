// The plain string lists of serial ports, built over the same scan as the port list.
#include <filesystem>

#include "platform/ComPortAliases.h"
#include "platform/WinError.h"
#include "ports/CommEnumerator.h"
#include "ports/PortScan.h"

namespace TCommEnumerator {

namespace {

// Device numbers above this are not carried in the device map's lines.
constexpr unsigned kDeviceMapMaxPort = 255;
// The probe covered COM1 to COM1024.
constexpr unsigned kProbeMaxPort = 1024;

// Packs the COM number into the low 16 bits and the kind code into bits 16 to 23. For example,
// port 3 of kind 1 gives 0x10003, and GetPortNames reads the port back with & 0xFFFF.
std::uint32_t objectOf(unsigned port, std::uint8_t kind) {
    return (port & 0xFFFFu) | static_cast<std::uint32_t>(kind) << 16;
}

// The listed serial ports with their COM numbers, in scan order.
std::vector<std::pair<unsigned, TCommPortInfo>> serialPorts(const TPortScanSources& sources) {
    // In this copy the Bluetooth device source yields an empty list, so GetPortList runs without
    // it.
    TPortScanSources quiet = sources;
    quiet.BluetoothDevices = [] { return std::vector<std::pair<std::uint64_t, std::string>>{}; };
    TCommPortList_ list;
    GetPortList(list, true, quiet);
    std::vector<std::pair<unsigned, TCommPortInfo>> out;
    for (auto& info : list.Items)
        if (unsigned n = CommPortId(info.PortName, true)) out.emplace_back(n, std::move(info));
    return out;
}

// Returns the index-th field of a line split by separator, or empty when there are too few
// separators. For example, "COM3|ttyUSB0|x" with '|' and index 1 gives "ttyUSB0". For the last
// field, find returns npos, and substr takes the rest of the line.
std::string field(const std::string& line, char separator, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find(separator, start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return line.substr(start, line.find(separator, start) - start);
}

// True means the caller must refuse; the last error is then set to ERROR_INVALID_PARAMETER.
bool refuseNull(const TStringLines* lines) {
    if (lines) return false;
    platform::SetLastError(platform::ERROR_INVALID_PARAMETER);
    return true;
}

}  // namespace

// The driver names are matched exactly before the first letter is tried, so "rfcomm" gets 4
// although 'r' maps to 0. Setting bit 0x20 lowercases an ASCII letter, so "Serial" gives 's',
// which gives 1. An empty name gives 0.
std::uint8_t KindCodeOf(const std::string& name) {
    // The Linux drivers, then the first letter of a service or device name.
    static const std::pair<const char*, std::uint8_t> drivers[] = {
        {"rfcomm", 4}, {"ftdi_sio", 3}, {"serial", 1}, {"serial8250", 1}};
    for (const auto& [driver, kind] : drivers)
        if (name == driver) return kind;
    switch (name.empty() ? 0 : name[0] | 0x20) {
        case 'b': return 4;
        case 'f': return 3;
        case 's': return 1;
        case 'v': return 2;
        default: return 0;
    }
}

bool SerialPortsByDeviceMap(TStringLines* Lines, char Separator, const TPortScanSources& Sources) {
    if (refuseNull(Lines)) return false;
    Lines->clear();
    platform::SetLastError(0);
    for (const auto& [n, info] : serialPorts(Sources)) {
        // Keeps only the last component of the device path; for example, "/dev/ttyUSB0" becomes
        // "ttyUSB0".
        const std::string device = std::filesystem::path(info.DevicePath).filename().string();
        // Ports numbered above 255 are still listed, but their Object is 0, carrying neither a
        // port number nor a kind.
        const bool carried = n <= kDeviceMapMaxPort;
        Lines->push_back({info.PortName + Separator + device,
                          carried ? objectOf(n, KindCodeOf(info.Service)) : 0});
    }
    return true;
}

// Lists the alias table's ports numbered up to 1024 whose path exists, each with kind 0. The
// error_code overload keeps a failing exists from throwing and counts that path as absent.
bool SerialPortsByHandle(TStringLines* Lines, const TPortScanSources& Sources) {
    if (refuseNull(Lines)) return false;
    Lines->clear();
    platform::SetLastError(0);
    platform::ComPortAliases& aliases = Sources.Aliases ? *Sources.Aliases : platform::ComPortTable();
    for (const auto& [n, path] : aliases.All()) {
        std::error_code ec;
        if (n <= kProbeMaxPort && std::filesystem::exists(path, ec))
            Lines->push_back({CommPortName(n, true), objectOf(n, 0)});
    }
    return true;
}

// Each line has the form "COMn", separator, service, separator, device description, and its Object
// carries the port and the kind of its service.
bool SerialPortsByDeviceDesc(TStringLines* Lines, char Separator, const TPortScanSources& Sources) {
    if (refuseNull(Lines)) return false;
    Lines->clear();
    for (const auto& [n, info] : serialPorts(Sources))
        Lines->push_back({info.PortName + Separator + info.Service + Separator + info.DeviceDesc,
                          objectOf(n, KindCodeOf(info.Service))});
    return true;
}

// The device map comes first; the handle probe runs only when that fails and Probe is set. With
// Merge, each line is rebuilt as its port name plus the second and third fields of the first
// description with the same port number. A line with no matching description keeps its own second
// field and gets an empty third.
bool GetPortNames(TStringLines* Lines, bool Probe, bool Merge, char Separator, const TPortScanSources& Sources) {
    if (refuseNull(Lines)) return false;
    Lines->clear();
    bool ok = SerialPortsByDeviceMap(Lines, Separator, Sources);
    if (!ok && Probe) ok = SerialPortsByHandle(Lines, Sources);
    if (!ok || !Merge) return ok;
    TStringLines described;
    ok = SerialPortsByDeviceDesc(&described, Separator, Sources);
    if (!ok) return false;
    for (TStringLine& line : *Lines) {
        const unsigned port = line.Object & 0xFFFFu;
        std::string second = field(line.Text, Separator, 1), third;
        for (auto it = described.begin(); it != described.end(); ++it) {
            if ((it->Object & 0xFFFFu) != port) continue;
            second = field(it->Text, Separator, 1);
            third = field(it->Text, Separator, 2);
            // Because each description is erased once used, two lines with the same port number
            // take two different descriptions.
            described.erase(it);  // each description serves one port
            break;
        }
        line.Text = CommPortName(port, true) + Separator + second + Separator + third;
    }
    return true;
}

}  // namespace TCommEnumerator
