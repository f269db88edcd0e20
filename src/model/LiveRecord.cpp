// The stored live frame: the copy of a received frame, and the stamp that the
// oscilloscope views and files read.
#include "model/LiveRecord.h"

#include <algorithm>
#include <cstring>

#include "model/Sterownik.h"
#include "util/Extended.h"

namespace model {

namespace {
// The identification gives N only for some controllers; without it the record
// has no status bytes below N.
bool HasRecordPosition(std::int32_t n) { return n >= 11 && n <= static_cast<std::int32_t>(kLiveRecordSize) - 1; }
}  // namespace

void StampLiveRecord(std::uint8_t* record, const LiveRecordStamp& stamp) {
    record[kLiveModeByte] = static_cast<std::uint8_t>((record[kLiveModeByte] & 0x7F) | (stamp.state32 ? 0x80 : 0));
    std::memset(record, 0x80, 4);
    const std::int32_t n = stamp.position;
    if (HasRecordPosition(n)) std::memset(record + n - 11, 0, 11);
    if (!stamp.obd) return;
    std::memcpy(record, stamp.fuelTrimRaw, 4);
    if (stamp.obdNumber4 != 0) record[4] = static_cast<std::uint8_t>(stamp.obdNumber4);
    if (stamp.obdNumber5 != 0) record[5] = static_cast<std::uint8_t>(stamp.obdNumber5);
    if (HasRecordPosition(n)) {
        record[n - 2] = static_cast<std::uint8_t>(util::TruncExtended(stamp.fuelSystem[0]));
        record[n - 1] = static_cast<std::uint8_t>(util::TruncExtended(stamp.fuelSystem[1]));
    }
}

}  // namespace model

void TSterownik::StoreLiveFrame(const std::uint8_t* packet, std::size_t size) {
    std::uint8_t* record = images_->liveFrame;
    const std::size_t n = packet ? std::min(size, model::kLiveRecordSize) : 0;
    if (n) std::memcpy(record, packet, n);
    // A shorter frame must not carry bytes of an earlier one into the record.
    std::memset(record + n, 0, model::kLiveRecordSize - n);
}

void TSterownik::StampLiveRecord() {
    model::LiveRecordStamp stamp;
    stamp.state32 = state32_ != 0;
    stamp.position = controllerInfo_.numbers[kLiveRecordPositionNumber];
    stamp.obd = obd_.source != 0;
    stamp.obdNumber4 = transmission_.obdNumber4;
    stamp.obdNumber5 = transmission_.obdNumber5;
    if (stamp.obd) FillObdRecordStamp(stamp);
    model::StampLiveRecord(images_->liveFrame, stamp);
}
