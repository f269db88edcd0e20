// Random live frames through the decoder and the record stamp, as the
// dispatcher runs them: nothing may crash or read outside the frame, and the
// stored record never carries bytes the frame did not have. The first four
// input bytes set the model up (options, record position, cylinders, panel).
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzModel.h"

namespace {

using fuzz::Model;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 4) return 0;
    TSterownik& m = Model();
    const std::uint8_t options = data[0];
    m.ControllerInfo().bootloader = options & 1;
    m.ControllerInfo().modelType = options & 2 ? 41 : 7;
    m.SetObdSource((options >> 2) & 3);
    m.SetAbsolutePressure(options & 0x10);
    m.SetLogHandler(fuzz::LogHandler(options & 0x20));
    m.LogOptions().liveObd = (options >> 6) & 1;
    const std::int32_t position = data[1] * 2 + (options >> 7);
    m.ControllerInfo().numbers[TSterownik::kLiveRecordPositionNumber] = position;
    m.GetSetting(1).value = data[2];
    m.ControllerInfo().versionMajor = data[3];
    const std::uint8_t* frame = data + 4;
    const size_t length = size - 4;

    // The frame itself, at its exact size, so that a read past it is caught.
    m.ProcessLiveFrame(frame, length);

    m.StoreLiveFrame(frame, length);
    m.ProcessLiveFrame(m.LiveRecord(), length);
    m.StampLiveRecord();
    const std::uint8_t* record = m.LiveRecord();
    // Past the frame only the stamp may write: the header marks (bytes 0-5)
    // and, with an OBD source, the fuel-system status below position N.
    const bool fuelSystem = m.GetObdHandling().source != 0 && position >= 11 && position < 512;
    for (size_t i = 8; i < model::kLiveRecordSize; ++i) {
        if (fuelSystem && (i + 2 == size_t(position) || i + 1 == size_t(position))) continue;
        if (i >= length && record[i] != 0) __builtin_trap();
    }
    return 0;
}
