// Decoding of a live frame: the status block, then the sensor, injection-time,
// OBD, map-row and calibration blocks, each starting with its own length byte.
// Every read stays within the bytes received; a block that claims more reads
// the missing bytes as 0.
#include <algorithm>
#include <cstring>

#include "model/AdminLog.h"
#include "model/LiveParameterIds.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"
#include "util/MyMath.h"

namespace {

using model::ReceivedBytes;

// Sensor block fields: position from the block's length byte, width, parameter.
struct SensorField {
    int position, width, parameter;
};
constexpr SensorField kSensors[] = {
    {1, 2, 3},   {3, 2, 4},   {5, 2, 7},   {7, 2, 8},   {9, 1, 9},   {11, 2, 5},  {13, 2, 6},  {15, 2, 10},
    {17, 2, 12}, {19, 2, 11}, {21, 2, 29}, {23, 2, 30}, {25, 2, 31}, {27, 2, 32}, {29, 2, 33}, {31, 2, 34},
};
constexpr int kLevelByte = 10;

using model::live::kEngineLoad;
using model::live::kEngineSpeed;
using model::live::kFirstInjectionTime;
using model::live::kGasPressure;
using model::live::kManifoldPressure;

using model::colour::kGrey;
using model::colour::kPurple;

}  // namespace

void TSterownik::ProcessLiveFrame(const std::uint8_t* record, std::size_t length) {
    const ReceivedBytes frame(record, std::min(length, model::kLiveRecordSize));
    TTransmisjaBiezaca& t = transmission_;
    t.waitReasons.clear();
    t.linkStatus = 3;
    t.frameSession = frame[model::kLiveSessionByte];

    const std::size_t statusLength = frame[model::kLiveStatusLength];
    if (frame.size() >= 8 && statusLength <= frame.size() - 8) {
        // The status-block copy holds L and as many status bytes as fit.
        const std::size_t n = std::min(statusLength + 1, sizeof images_->liveStatus);
        std::memcpy(images_->liveStatus, frame.data() + model::kLiveStatusLength, n);
    }

    DecodeWorkState(frame);

    TParametrBiezacy& speed = GetLiveParameter(kEngineSpeed);
    speed.rawValue = static_cast<std::int32_t>(frame.u16(model::kLiveEngineSpeed));
    speed.value = speed.rawValue * 10;
    TParametrBiezacy& load = GetLiveParameter(kEngineLoad);
    load.rawValue = frame[model::kLiveEngineLoad];
    load.value = load.rawValue;

    std::size_t pos = model::kLiveModeByte + statusLength;
    pos = DecodeSensorBlock(frame, pos);
    pos = DecodeInjectionTimes(frame, pos);
    pos = DecodeObdBlock(frame, pos);
    pos = DecodeMapRowBlock(frame, pos);
    DecodeCalibrationBlock(frame, pos);
    RunCalibrationStep(t.calibrationMode);
}

std::size_t TSterownik::DecodeSensorBlock(const ReceivedBytes& frame, std::size_t pos) {
    for (const SensorField& f : kSensors) {
        TParametrBiezacy& p = GetLiveParameter(f.parameter);
        p.rawValue = static_cast<std::int32_t>(f.width == 2 ? frame.u16(pos + f.position) : frame[pos + f.position]);
        p.value = (p.rawValue + p.offset) * p.scale;
    }
    if (absolutePressure_) GetLiveParameter(kGasPressure).value += GetLiveParameter(kManifoldPressure).value;
    ApplyLevelIndicator(frame[pos + kLevelByte]);
    return pos + frame[pos] + 1;
}

std::size_t TSterownik::DecodeInjectionTimes(const ReceivedBytes& frame, std::size_t pos) {
    const int count = frame[pos] / 4;
    // Four channels always; five and seven channels decode the pair they start.
    const int channels = count > 6 ? 8 : count > 4 ? 6 : 4;
    for (int c = 0; c < channels; ++c) {
        const std::size_t at = pos + 1 + 4 * static_cast<std::size_t>(c);
        TParametrBiezacy& petrol = GetLiveParameter(kFirstInjectionTime + 2 * c);
        petrol.rawValue = static_cast<std::int32_t>(frame.u16(at));
        petrol.value = petrol.rawValue * PetrolTimeScale();
        TParametrBiezacy& gas = GetLiveParameter(kFirstInjectionTime + 2 * c + 1);
        gas.rawValue = static_cast<std::int32_t>(frame.u16(at + 2));
        gas.value = gas.rawValue * GasTimeScale();
    }
    return pos + frame[pos] + 1;
}

std::size_t TSterownik::DecodeObdBlock(const ReceivedBytes& frame, std::size_t pos) {
    const std::size_t length = frame[pos];
    if (HasLogHandler() && logOptions_.liveObd && obd_.source == 1) {
        Log("Bieżąca tranmisja OBD STEROWNIK X2X ", kGrey);
        LogPacketHex(frame.data(), frame.size(), pos + 1, length, kPurple);
    }
    // Without an OBD block the controller has no OBD data, unless the module supplies it.
    if (length == 0 && obd_.source != 2) transmission_.obdProtocol = transmission_.obdLinkState = -1;
    if (length > 0 && obd_.source == 1 && frame.has(pos + 1))
        DecodeObdLiveFrame(frame.data() + pos, std::min(length, frame.size() - pos - 1));
    return pos + length + 1;
}

void TSterownik::LogPacketHex(const std::uint8_t* bytes, std::size_t size, std::size_t first, std::size_t count,
                              std::uint32_t colour) {
    if (!HasLogHandler()) return;
    // Only the bytes really received are shown.
    const std::size_t end = first < size ? first + std::min(count, size - first) : first;
    std::string text = "    RX:";
    text.reserve(text.size() + 3 * (end - first) + 1);
    for (std::size_t i = first; i < end; ++i) {
        text += ' ';
        text += MyMath::IntToHexCharDef(bytes[i] >> 4, '0', true);
        text += MyMath::IntToHexCharDef(bytes[i] & 15, '0', true);
    }
    text += '\n';
    Log(text, colour);
}
