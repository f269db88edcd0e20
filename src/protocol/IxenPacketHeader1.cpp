// Packet format 1: header fields, key and checksum.
#include "protocol/IxenPacketHeader1.h"

#include "platform/Random.h"
#include "util/ByteSums.h"

#include <algorithm>

// Values above 1023 are cut to 1023. Bits 9-8 go into the low two bits of KeyLength and the key
// bits are kept. Example: 700 = 0x2BC stores 2 there and 0xBC in LengthLow.
void IxenPacketHeader1_t_::SetDataLength(std::uint16_t n) {
    n = std::min<std::uint16_t>(n, DataLength_MAX);
    KeyLength = std::uint8_t((KeyLength & 0xFC) | (n >> 8));
    LengthLow = std::uint8_t(n);
}

// A length up to the header size gives no data; from 1029 on, the data length stays at its
// maximum.
void IxenPacketHeader1_t_::SetPacketLength(std::uint16_t n) {
    if (n <= DataOffset)
        SetDataLength(0);
    else if (n < PacketLength_MAX)
        SetDataLength(std::uint16_t(n - DataOffset));
    else
        SetDataLength(DataLength_MAX);
}

void IxenPacketHeader1_t_::CreateKey() {
    const unsigned key = Key_MIN + platform::Random().next(Key_MAX);
    // The key goes into bits 7-2 and the two length bits are kept, so a new key leaves the data
    // length unchanged.
    KeyLength = std::uint8_t(key << 2 | (KeyLength & 3));
}

void IxenPacketHeader1_t_::Initialize(IxenPacketHeader1_t_* h) {
    *h = IxenPacketHeader1_t_{StartConstant, 0, 0, 0, {0}, 0};
}

void IxenPacketHeader1_t_::Initialize(IxenPacketHeader1_t_* h, TDevType1 type, TDevContext1 context,
                                      std::uint8_t message, std::uint16_t dataLength) {
    Initialize(h, type, 0, 0, context, message, dataLength, 0);
}

void IxenPacketHeader1_t_::Initialize(IxenPacketHeader1_t_* h, TDevType1 type, TBool8 first, TBool8 second,
                                      TDevContext1 context, std::uint8_t message, std::uint16_t dataLength,
                                      std::uint8_t key) {
    Initialize(h);
    // KeyLength must be set before SetDataLength, because SetDataLength keeps bits 7-2 and
    // replaces only bits 1-0.
    h->KeyLength = std::uint8_t(key << 2);
    h->SetDataLength(dataLength);
    h->Dev.Initialize(type, first, second, context);
    h->Message = message;
}

std::uint8_t IxenPacketHeader1_t_::CheckSum8Calc(const void* p, unsigned n) {
    if (p == nullptr) return 0;
    const auto* bytes = static_cast<const unsigned char*>(p);
    return ByteSum8(bytes, bytes + n, 0);
}

std::uint8_t IxenPacketHeader1_t_::CheckSumCalc(unsigned size) const {
    // The sum covers the header and data, clipped to size, and includes the checksum byte itself,
    // so a valid frame gives 0.
    return CheckSum8Calc(this, std::min<unsigned>(GetPacketLength(), size));
}

// Subtracting the current full sum makes the new total 0 whatever CheckSum held before.
void IxenPacketHeader1_t_::CheckSumNegCalc(unsigned size) { CheckSum = std::uint8_t(CheckSum - CheckSumCalc(size)); }

unsigned IxenPacketHeader1_t_::DataBytesWithin(unsigned size) const {
    // Example: size 10 with a stated data length of 20 gives 4; a size of 6 or less gives 0.
    return size > DataOffset ? std::min<unsigned>(GetDataLength(), size - DataOffset) : 0;
}
