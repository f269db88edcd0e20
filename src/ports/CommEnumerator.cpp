/*
 * Builds the port list from a scan of ports. Entries without a service are dropped, serial ports
 * are named by a lasting alias number and parallel ports by their kernel number, and rfcomm ports
 * get their remote address. Those ports are then named in one pass over the Bluetooth device list.
 * Every source can be replaced through TPortScanSources.
 */
#include "ports/CommEnumerator.h"

#include <strings.h>

#include "platform/ComPortAliases.h"
#include "ports/BluetoothNames.h"
#include "ports/PortScan.h"

namespace TCommEnumerator {

namespace {

// parportN is LPT(N+1), as the first parallel port is LPT1.
std::string parallelName(const std::string& kernelName) {
    // The number must follow the name to its end in at most 4 digits, which keeps stoul in range:
    // "parport0" gives 1, "parport" and "parport1a" give nothing.
    const auto digits = kernelName.find_first_of("0123456789");
    if (digits == std::string::npos || kernelName.size() - digits > 4 ||
        kernelName.find_first_not_of("0123456789", digits) != std::string::npos)
        return {};
    return CommPortName(static_cast<unsigned>(std::stoul(kernelName.substr(digits))) + 1, false);
}

// Compares only the first 7 characters, ignoring case, so "ParPort" and "parport_pc" both count.
bool isParallelService(const std::string& service) { return ::strncasecmp(service.c_str(), "parport", 7) == 0; }

}  // namespace

// With empty sources the later steps fall back to platform::ComPortTable, RfcommRemoteAddress and
// BlueZDevices.
bool GetPortList(TCommPortList_& List, bool LeaveOutParallel) { return GetPortList(List, LeaveOutParallel, {}); }

bool GetPortList(TCommPortList_& List, bool LeaveOutParallel, const TPortScanSources& Sources) {
    List.Clear();
    const bool icons = List.Images && List.Images->Reload();  // without them the list goes on without icons
    platform::ComPortAliases& aliases = Sources.Aliases ? *Sources.Aliases : platform::ComPortTable();
    std::vector<TCommPortInfo*> waitingForName;
    for (auto& scanned : ports::detail::ScanPorts(Sources.Root)) {
        TCommPortInfo info = std::move(scanned.Info);
        if (info.Service.empty()) continue;  // no driver: nothing can open it
        if (scanned.Parallel) {
            if (LeaveOutParallel && isParallelService(info.Service)) continue;
            info.PortName = parallelName(scanned.KernelName);
            if (info.PortName.empty()) continue;
        } else {
            const unsigned n = aliases.Assign(info.DevicePath);
            if (n == 0) continue;  // no lasting name to offer it under
            info.PortName = CommPortName(n, true);
        }
        info.FriendlyName = info.DeviceDesc + " (" + info.PortName + ")";
        if (info.Service == "rfcomm")
            info.BluetoothAddress = Sources.RfcommAddress ? Sources.RfcommAddress(scanned.KernelName)
                                                          : ports::RfcommRemoteAddress(scanned.KernelName);
        if (icons) info.ImageIndex = List.Images->IndexOf(info.GetDeviceGuid());
        TCommPortInfo& added = List.Add(std::move(info));
        if (added.BluetoothAddress != 0) waitingForName.push_back(&added);
    }
    // BlueZ is asked only when some port has a remote address, so lists without Bluetooth ports
    // make no D-Bus call.
    if (!waitingForName.empty()) {
        const auto devices = Sources.BluetoothDevices ? Sources.BluetoothDevices() : ports::BlueZDevices();
        for (const auto& [address, name] : devices) {
            // Each device names the first port still waiting for its address.
            for (auto it = waitingForName.begin(); it != waitingForName.end(); ++it) {
                if ((*it)->BluetoothAddress != address) continue;
                (*it)->BluetoothName = name;
                // Erasing after a match means one listed device names one port: two ports bound to
                // address A, with A listed once, leave the second port unnamed.
                waitingForName.erase(it);
                break;
            }
        }
    }
    // Problems drop single entries, never the whole list, so this overload returns true on every
    // path.
    return true;
}

}  // namespace TCommEnumerator
