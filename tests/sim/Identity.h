#pragma once
// The identification a simulated controller reports (class 0, message 0).
#include <array>
#include <map>
#include <string>

#include "sim/Bytes.h"
#include "sim/EngineState.h"

namespace sim {

struct Identity {
    static constexpr std::size_t kBlockSize = 94;
    // A bootloader answers with a short block (44 bytes) and nothing else.
    static constexpr std::size_t kBootBlockSize = 44;

    bool bootloader = false;        // byte 0
    std::uint8_t modelType = 7;     // byte 1
    std::uint8_t variant = 2;       // byte 2: bit 1 = built-in OBD interface
    std::uint8_t versionMajor = 1;  // byte 3
    std::uint8_t channels = 4;      // byte 4: injector channels (4, 6 or 8)
    std::uint8_t productLine = 3;   // byte 5
    std::string serial = "SIM-0000-0001";  // bytes 9-40
    std::uint8_t flashKind = 1;     // byte 41
    std::uint8_t firmwareBuild = 83;  // byte 47
    std::uint8_t year = 26, month = 1, day = 15;  // bytes 48-50
    std::uint8_t requiredProgram = 83;  // byte 57
    std::uint8_t gasChannelMask = 0x0F;  // byte 66
    std::uint8_t identificationKind = 0;  // byte 68: 0 or 2 put the live-record position at 128
    std::uint8_t settingsTablePages = 4;  // byte 72: the settings-table pages it declares and serves (1-4)
    std::uint16_t multiplierBytes = 256;  // bytes 73-74
    std::uint8_t mapRowWidth = 25;        // byte 78
    // Bytes 82 and 83: the injection times' step in thousandths of a millisecond,
    // petrol in 4 us counts and gas in 0.1 ms counts, as the program reads them.
    std::uint8_t petrolTimeKind = 4;
    std::uint8_t gasTimeKind = 100;
    // Any other byte of the block, by position (applied last).
    std::map<std::size_t, std::uint8_t> extra;

    // The block as a controller of this role (1 master, 2 slave) sends it.
    Bytes block(std::uint8_t role) const;
    // The live frames this block announces: its channels and injection-time steps.
    LiveFrameOptions liveFrameOptions() const;
};

}  // namespace sim
