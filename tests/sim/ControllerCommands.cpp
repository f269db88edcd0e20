// Controller commands (class 4): one data byte, acknowledged with the same byte.
#include "sim/Controller.h"

#include "sim/SettingsTable.h"

namespace sim {

namespace {
enum Command : std::uint8_t {
    kSwitchToPetrol = 1,
    kChannelMask = 2,
    kFactorySettings = 3,
    kReset = 5,
    kErasePetrolMap = 6,
    kEraseGasMap = 7,
    kClearErrors = 9,
    kCalibrationMode = 11,
    kRestart = 12,
    kFillMultiplier = 13,
    kEraseRpmCorrection = 16,
    kEraseHistory = 18,
    kEraseObdPetrolMaps = 22,
    kEraseObdGasMaps = 23,
    kForceFuel = 24,
};

void fill(Bytes& bytes, std::size_t from, std::size_t count, std::uint8_t value) {
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from),
              bytes.begin() + static_cast<std::ptrdiff_t>(from + count), value);
}
}  // namespace

void Controller::onCommand(const Request& r, Answer& a) {
    if (r.data.size() != 1) return;
    const std::uint8_t arg = r.data[0];
    switch (r.message) {
    case kSwitchToPetrol: startSwitch(WorkMode::Petrol, r.time); break;
    case kChannelMask:
        // The identification gives the gas channels as they stand now.
        engine_.gasChannelMask = identity_.gasChannelMask = arg;
        break;
    case kFactorySettings:
        restoreDefaults(memory_);
        engine_.gasChannelMask = identity_.gasChannelMask = 0xFF;  // every channel on gas again
        fill(memory_.area(11), 0, memory_.area(11).size(), 128);
        fill(memory_.area(12), 0, 500, 0);
        fill(memory_.area(13), 0, 500, 0);
        break;
    case kReset:
    case kRestart:
        // Restarting forgets the session; nobody waits for an answer.
        session_ = 0;
        silenced_ = false;
        return;
    case kErasePetrolMap: fill(memory_.area(12), 0, 500, 0); break;
    case kEraseGasMap: fill(memory_.area(13), 0, 500, 0); break;
    case kClearErrors: {
        Bytes& block = memory_.errorBlock();
        fill(block, 3, 6, 0);
        fill(block, block[2] + 4u, 48, 0);
        break;
    }
    case kCalibrationMode: engine_.calibrationMode = arg; break;
    case kFillMultiplier:
        // The table, and the multiplier curve's first and last points' values (settings 65 and 95) with it.
        fill(memory_.area(11), 0, memory_.area(11).size(), arg);
        memory_.area(8)[65] = memory_.area(8)[95] = arg;
        break;
    case kEraseRpmCorrection:
        fill(memory_.area(4), 0, 500, 100);
        fill(memory_.area(10), 0, 500, 100);
        break;
    case kEraseHistory: fill(memory_.area(5), 0, 512, 0xFF); break;
    case kEraseObdPetrolMaps:
        fill(memory_.area(3), 0, 500, 0);
        fill(memory_.area(3), 1000, 500, 0);
        break;
    case kEraseObdGasMaps:
        fill(memory_.area(3), 500, 500, 0);
        fill(memory_.area(3), 1500, 500, 0);
        break;
    case kForceFuel: startSwitch(arg ? WorkMode::Gas : WorkMode::Petrol, r.time); break;
    default: break;  // beeps, tests and the like change no memory
    }
    reply(a, r, r.data);
}

}  // namespace sim
