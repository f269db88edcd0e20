#pragma once
// The Bluetooth serial-port preparation's decisions, without the bus: which of
// the devices a lookup found to pair and whose serial port to bind, and what
// a request to start the preparation does with the one preparation that may
// exist. The side that talks to BlueZ carries these out.
#include <cstdint>
#include <string>
#include <vector>

namespace shell::bluetooth {

// The controller's Bluetooth adapters announce this class of device; other devices (phones,
// headsets) are left alone.
constexpr std::uint32_t kControllerDeviceClass = 0x1F00;
// The pairing PIN of the adapters: a setting whose default is the adapters' own PIN.
constexpr const char* kPinOption = "BluetoothPin";
constexpr const char* kDefaultPin = "8067";

struct TDeviceSeen {
    std::string address;           // "00:11:22:33:44:55"
    std::uint32_t deviceClass = 0;
    bool classKnown = false;       // a device that announced no class is not one of ours
    bool paired = false;
    bool serialPortBound = false;  // an RFCOMM device already stands for it
};

struct TDevicePlan {
    std::string address;
    bool pair = false;            // not paired yet: paired with the PIN
    bool bindSerialPort = false;  // no serial port yet: one is bound
};

// What to do with each controller adapter found; devices with nothing to do are left out.
std::vector<TDevicePlan> PlanDevices(const std::vector<TDeviceSeen>& devices);

// A start request: at most one preparation exists; a finished one is released first,
// and a new one starts only while the preparation is allowed (option "1005").
enum class TPreparation { None, Running, Finished };
struct TStartDecision {
    bool releaseFinished = false;
    bool start = false;
};
TStartDecision DecideStart(bool allowed, TPreparation current);

}  // namespace shell::bluetooth
