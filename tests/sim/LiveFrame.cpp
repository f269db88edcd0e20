/*
 * Builds the payload of a live-data frame from an engine state: the session byte, then
 * length-prefixed blocks for status, sensors, per-channel injection times, the OBD block and the
 * map-row block, and an optional calibration block. Each physical reading becomes a raw integer by
 * dividing by its scale and subtracting its offset, then rounding and clamping to the field's
 * range.
 */
#include "sim/EngineState.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Negative, zero and NaN inputs all fail raw > 0 and give 0; other values round to nearest and are
// capped, e.g. 70000.4 with max 0xFFFF gives 65535.
unsigned clampRaw(double raw, unsigned max) {
    if (!(raw > 0)) return 0;
    return static_cast<unsigned>(std::min<double>(std::lround(raw), max));
}
// Raw value of a reading sent as (raw + offset) x scale.
unsigned raw16(double value, double scale, int offset = 0) { return clampRaw(value / scale - offset, 0xFFFF); }
// A gas level of 0.5 at scale 0.02 gives raw 25; anything above 5.1 is clamped to 255.
std::uint8_t raw8(double value, double scale, int offset = 0) {
    return static_cast<std::uint8_t>(clampRaw(value / scale - offset, 0xFF));
}

// A block is its length byte and at most 255 bytes.
void appendBlock(Bytes& d, const Bytes& block) {
    // A longer block is cut to 255 bytes so its length fits in one byte; the length byte always
    // matches the bytes copied.
    const std::size_t n = std::min<std::size_t>(block.size(), 255);
    d.push_back(static_cast<std::uint8_t>(n));
    d.insert(d.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

Bytes buildLiveData(const EngineState& s, const LiveFrameOptions& o) {
    Bytes d;
    d.push_back(o.session);
    // Status block: mode, state, work state, engine speed, load, map cell.
    d.push_back(9);
    // The mode's value and three flags share one byte: stopped 0x10, errors 0x20, second error
    // 0x40.
    d.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(s.mode) | (s.engineStopped ? 0x10 : 0) |
                                          (s.errors ? 0x20 : 0) | (s.secondError ? 0x40 : 0)));
    d.push_back(static_cast<std::uint8_t>((s.ignition ? 1 : 0) | (s.petrolRequest ? 2 : 0) |
                                          (s.gasPressureLow ? 4 : 0) | (s.fifthFlag ? 0x20 : 0)));
    d.push_back(s.workStateCode);
    d.push_back(s.workStateData);
    // Engine speed in steps of 10: 2345 rpm is 234.5, which lround takes away from zero to 235.
    putLe16(d, raw16(s.rpm, 10));
    d.push_back(raw8(s.load, 1));
    d.push_back(s.mapRow);
    d.push_back(s.mapColumn);

    // Sensor block, in the controller's order (temperatures after the level byte).
    d.push_back(32);
    putLe16(d, raw16(s.map, 0.01));
    putLe16(d, raw16(s.gasPressure, 0.01));
    putLe16(d, raw16(s.lambda1, 0.005));
    putLe16(d, raw16(s.lambda2, 0.005));
    d.push_back(raw8(s.gasLevel, 0.02));
    d.push_back(s.levelIndicator);
    // Temperatures carry an offset of -128, so 20 degrees is sent as 148, and -128 or lower as 0.
    putLe16(d, raw16(s.reducerTemp, 1, -128));
    putLe16(d, raw16(s.gasTemp, 1, -128));
    putLe16(d, raw16(s.battery, 0.005));
    putLe16(d, raw16(s.railPressure, 0.005));
    putLe16(d, raw16(s.controllerTemp, 1, -128));
    putLe16(d, raw16(s.additionalTemp, 1, -128));
    putLe16(d, raw16(s.adc11, 0.005));
    putLe16(d, raw16(s.externalSupply, 0.005));
    putLe16(d, raw16(s.valveVoltage, 0.005));
    putLe16(d, raw16(s.injectorVoltage, 0.005));
    putLe16(d, raw16(s.adc15, 0.005));

    // Injection times of the channels this controller drives.
    const unsigned channels = std::min(o.channels, 8u);
    // Four bytes per channel, petrol time then gas time; channels are capped at 8, so this length
    // is at most 32.
    d.push_back(static_cast<std::uint8_t>(channels * 4));
    for (unsigned c = 0; c < channels; ++c) {
        // A gas time is sent only in gas mode for channels whose bit is set in gasChannelMask,
        // e.g. mask 0b101 selects channels 0 and 2; others send 0.
        const bool onGas = s.mode == WorkMode::Gas && (s.gasChannelMask >> c & 1);
        putLe16(d, raw16(s.petrolTime[c], o.petrolTimeScale));
        putLe16(d, onGas ? raw16(s.gasTime[c], o.gasTimeScale) : 0);
    }

    appendBlock(d, s.obdBlock);
    appendBlock(d, s.mapRowBlock);

    // Calibration block: mode byte, three zero bytes, the petrol activity mask, then the
    // calibration values.
    if (o.calibrationBlock) {
        d.push_back(10);
        d.push_back(s.calibrationMode);
        d.insert(d.end(), 3, 0);
        d.push_back(s.petrolActivityMask);
        d.insert(d.end(), s.calibrationValues.begin(), s.calibrationValues.end());
    }
    return d;
}

}  // namespace sim
