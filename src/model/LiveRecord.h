#pragma once
// The live frame as the model keeps it: a 512-byte record that starts with the
// packet header and that both oscilloscope views store unchanged. Offsets here
// count from the record's first byte.
#include <cstddef>
#include <cstdint>

namespace model {

constexpr std::size_t kLiveRecordSize = 512;

// Fixed positions of a live frame.
constexpr std::size_t kLiveSessionByte = 6;
constexpr std::size_t kLiveStatusLength = 7;  // L; the status block follows
constexpr std::size_t kLiveModeByte = 8;      // first byte of the status block
// The mode byte's work mode: on petrol, waiting, switching over, on gas.
constexpr std::uint8_t kLiveWorkModeBits = 0x03;
constexpr std::size_t kLiveStateByte = 9;
constexpr std::size_t kLiveWorkStateCode = 10;
constexpr std::size_t kLiveWorkStateData = 11;
constexpr std::size_t kLiveEngineSpeed = 12;  // 16 bits, x 10 RPM
constexpr std::size_t kLiveEngineLoad = 14;

// The main window's pages count record offsets from the mode byte (their offset
// 4 is the engine speed); this is the one place that converts them.
constexpr std::size_t RecordOffsetFromModeByte(std::size_t offset) { return kLiveModeByte + offset; }

// A received frame read within the bytes really present: a position past them
// reads as 0, whatever the frame's length bytes claim.
class ReceivedBytes {
public:
    ReceivedBytes(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}
    std::size_t size() const { return size_; }
    bool has(std::size_t pos) const { return pos < size_; }
    std::uint8_t operator[](std::size_t pos) const { return pos < size_ ? bytes_[pos] : 0; }
    // Little-endian, as every multi-byte number of the frame.
    unsigned u16(std::size_t pos) const { return (*this)[pos] | ((*this)[pos + 1] << 8); }
    const std::uint8_t* data() const { return bytes_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
};

// What the model writes over a stored frame before the oscilloscope takes it.
struct LiveRecordStamp {
    bool state32 = false;     // byte 8 bit 7
    std::int32_t position = 0;  // N from the identification; 0 when it gives none
    bool obd = false;         // an OBD source exists
    std::uint8_t fuelTrimRaw[4] = {};  // PIDs 6-9, raw byte of the last value
    std::int32_t obdNumber4 = 0;
    std::int32_t obdNumber5 = 0;
    double fuelSystem[2] = {};  // PID 3, banks 1 and 2
};

// Stamps a 512-byte record in place.
void StampLiveRecord(std::uint8_t* record, const LiveRecordStamp& stamp);

}  // namespace model
