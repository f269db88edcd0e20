/*
 * Builds the identification block a simulated controller answers with, writing each Identity field
 * at its fixed byte position, then any extra bytes, then cutting a bootloader's block short. It
 * also turns the block's channel count and injection-time steps into the options that shape its
 * live frames.
 */
#include "sim/Identity.h"

namespace sim {

namespace {
// Bytes 82 and 83 count the injection times' step in thousandths of a millisecond.
constexpr double kTimeKindMs = 0.001;
}  // namespace

Bytes Identity::block(std::uint8_t role) const {
    Bytes b(kBlockSize, 0);
    b[0] = bootloader ? 1 : 0;
    b[1] = modelType;
    b[2] = variant;
    b[3] = versionMajor;
    b[4] = channels;
    b[5] = productLine;
    // The serial fills bytes 9 to 40: longer serials are cut at 32 characters and shorter ones are
    // padded with spaces.
    for (std::size_t i = 0; i < 32; ++i) b[9 + i] = i < serial.size() ? static_cast<std::uint8_t>(serial[i]) : ' ';
    b[41] = flashKind;
    b[42] = role;
    b[47] = firmwareBuild;
    b[48] = year;
    b[49] = month;
    b[50] = day;
    b[57] = requiredProgram;
    b[66] = gasChannelMask;
    b[68] = identificationKind;
    b[72] = settingsTablePages;
    b[73] = static_cast<std::uint8_t>(multiplierBytes);
    b[74] = static_cast<std::uint8_t>(multiplierBytes >> 8);
    b[78] = mapRowWidth;
    b[82] = petrolTimeKind;
    b[83] = gasTimeKind;
    // Extra bytes go on after every field, so they can overwrite any of them; positions past the
    // 94-byte block are ignored.
    for (const auto& [at, value] : extra)
        if (at < b.size()) b[at] = value;
    // Bytes from 44 on, such as the gas channel mask and time kinds, are dropped from a
    // bootloader's block.
    if (bootloader) b.resize(kBootBlockSize);
    return b;
}

LiveFrameOptions Identity::liveFrameOptions() const {
    LiveFrameOptions options;
    options.channels = channels;
    // For example, the default kinds 4 and 100 give 0.004 ms and 0.1 ms per count.
    options.petrolTimeScale = petrolTimeKind * kTimeKindMs;
    options.gasTimeScale = gasTimeKind * kTimeKindMs;
    return options;
}

}  // namespace sim
