// Packet format 2: header fields, checksum, the byte-chained data coding and the
// preparation for sending.
#include "protocol/IxenPacketHeader2.h"

#include "platform/Random.h"
#include "util/ByteSums.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kCounterStart = 107;
constexpr std::uint8_t kKeyFactor = 77;

// The two rotations undo each other: Encode rotates right and Decode rotates back left.
std::uint8_t rotateRight1(std::uint8_t v) { return std::uint8_t(v >> 1 | v << 7); }
std::uint8_t rotateLeft1(std::uint8_t v) { return std::uint8_t(v << 1 | v >> 7); }

}  // namespace

void IxenPacketHeader2_t_::Initialize(TDevType2 source, TDevType2 destination, TDevContext2 message,
                                      std::uint16_t length) {
    Start = StartConstant;
    Message = message;
    Source = source;
    Destination = destination;
    SetLength(length);
    // The key starts at 0 here and changes only through CreateKey or a direct write.
    SubIndex = Reserved = Key = CheckSum = 0;
}

void IxenPacketHeader2_t_::CreateKey() { Key = std::uint8_t(Key_MIN + platform::Random().next(Key_MAX)); }

std::uint8_t IxenPacketHeader2_t_::CheckSumCalc(unsigned size) const {
    // The sum is clipped to the stated total length and to size, and includes the checksum byte,
    // so a valid frame sums to 0.
    const unsigned n = std::min<unsigned>(GetLength(), size);
    return ByteSum8(Bytes(), Bytes() + n, 0);
}

// Subtracting the current sum leaves the frame summing to 0 whatever CheckSum held before.
void IxenPacketHeader2_t_::CheckSumNegCalc(unsigned size) { CheckSum = std::uint8_t(CheckSum - CheckSumCalc(size)); }

unsigned IxenPacketHeader2_t_::DataBytesWithin(unsigned size) const {
    return size > DataOffset ? std::min<unsigned>(GetDataLength(), size - DataOffset) : 0;
}

// Each coded byte seeds the next: k starts as the key, c counts from 107.
void IxenPacketHeader2_t_::Encode(void* dst, const void* src, unsigned n, std::uint8_t key) {
    // This works in place because in[i] is read before out[i] is written. Example: key 1 and first
    // byte 0x00 give 107 - 77 = 30 = 0x1E, XOR 0 = 0x1E, and a right rotation gives 0x0F. That
    // coded byte becomes k for the next byte at counter 108.
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t k = key;
    std::uint8_t c = kCounterStart;
    for (unsigned i = 0; i < n; ++i, ++c) {
        const std::uint8_t t = std::uint8_t(c - kKeyFactor * k) ^ in[i];
        k = out[i] = rotateRight1(t);
    }
}

// In both directions the chain value is the previous coded byte, so a damaged coded byte spoils
// only its own plain byte and the next one.
void IxenPacketHeader2_t_::Decode(void* dst, const void* src, unsigned n, std::uint8_t key) {
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t k = key;
    std::uint8_t c = kCounterStart;
    for (unsigned i = 0; i < n; ++i, ++c) {
        const std::uint8_t coded = in[i];
        out[i] = rotateLeft1(coded) ^ std::uint8_t(c - kKeyFactor * k);
        k = coded;
    }
}

void IxenPacketHeader2_t_::Encode(unsigned size) { Encode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), Key); }
void IxenPacketHeader2_t_::Decode(unsigned size) { Decode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), Key); }

// The key is set before coding, and the checksum is computed last over the header and the coded
// data. Unlike format 1, every frame is coded, with no rule test.
void IxenPacketHeader2_t_::PrepareSend(unsigned size, bool newKey) {
    if (size < DataOffset) return;
    if (newKey) CreateKey();
    Encode(size);
    Start = StartConstant;
    CheckSumNegCalc(size);
}

bool IxenPacketHeader2_t_::RetreiveData(unsigned size) {
    if (size < DataOffset) return false;
    // The data is always decoded in place, with no rule test; true only means that size covers a
    // header.
    Decode(size);
    return true;
}

bool IxenPacketHeader2_t_::RetreiveData(unsigned size, void* out, unsigned outSize) const {
    if (size < DataOffset) return false;
    // The count is limited by the stated data length, size and outSize. A null out decodes nothing
    // but still returns true.
    if (out) Decode(out, Bytes() + DataOffset, std::min(DataBytesWithin(size), outSize), Key);
    return true;
}

bool IxenPacketHeader2_t_::IsReplyValid(const IxenPacketHeader2_t_& reply) const {
    // A destination of 0 on either frame matches any device, while the message must match exactly.
    // Example: a request from device 2 to device 0 accepts a reply with the same message from any
    // source, addressed to 2 or to 0.
    return IsValid() && reply.Message == Message && (Destination == 0 || Destination == reply.Source) &&
           (reply.Destination == 0 || reply.Destination == Source);
}
