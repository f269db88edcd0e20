#pragma once
// One request as the simulated devices see it, decoded, and the log of them.
#include <string>
#include <vector>

#include "sim/Bytes.h"

namespace sim {

enum class Target { None, Master, Slave, ObdModule, SwitchPanel };

const char* targetName(Target target);

struct Request {
    Micros time = 0;        // when its last byte arrived
    int format = 1;         // 1 or 2
    Bytes raw;              // the frame as received
    Bytes data;             // the plain data
    // Format 1: the device byte and message; format 2: message, source, destination.
    std::uint8_t deviceByte = 0, message = 0;
    std::uint8_t source = 0, destination = 0;
    Target target = Target::None;

    unsigned context() const { return (deviceByte >> 1) & 7; }
    bool toSlave() const { return deviceByte & 1; }
};

// The request log: every request received, decoded, with what became of it.
struct LoggedRequest {
    Request request;
    std::string text;      // e.g. "read area 6 page 0", "write area 8 offset 1 length 1"
    bool answered = false;
};

// A readable description of a request ("identify session 0x2A", ...).
std::string describe(const Request& request);

}  // namespace sim
