#pragma once
// One scan of the serial ports: every tty with a serial device behind it (and
// every parallel port), described but not yet named. GetPortList and the
// string-list builders share it.
#include <string>
#include <vector>

#include "ports/CommEnumerator.h"

namespace ports::detail {

struct ScannedPort {
    TCommEnumerator::TCommPortInfo Info;  // everything but PortName and BluetoothName
    std::string KernelName;               // ttyUSB0, parport0
    bool Parallel = false;
};

// In the order a workshop PC lists them: the "Ports" class first, then
// "Modem"; within a class by kernel name in natural order.
std::vector<ScannedPort> ScanPorts(const std::string& root);

}  // namespace ports::detail
