// Packet format 1: the write and read codings of the data, the preparation of a
// frame for sending and the recovery of its plain data.
#include "protocol/IxenPacketHeader1.h"

#include "util/ByteSums.h"

#include <algorithm>
#include <cstring>

namespace {

// The 3-byte mask of the message-243 frame, in data order.
constexpr std::uint8_t kMaskedData3[3] = {0x5A, 0x17, 0xD2};

}  // namespace

// Write coding: each byte is XORed with the plain byte before it (the seed first).
void IxenPacketHeader1_t_::WriteEncodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed) {
    // This works in place (dst equal to src) because each input byte is read before its output
    // byte is written. The chain carries the plain byte. Example: seed 0x10 and plain 01 02 give
    // coded 11 03.
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t s = seed;
    for (unsigned i = 0; i < n; ++i) {
        const std::uint8_t plain = in[i];
        out[i] = plain ^ s;
        s = plain;
    }
}

// Each recovered plain byte seeds the next one. A wrong seed or a damaged coded byte therefore
// shifts that byte and every later byte by the same XOR difference.
void IxenPacketHeader1_t_::WriteDecodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed) {
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t s = seed;
    for (unsigned i = 0; i < n; ++i) {
        const std::uint8_t plain = in[i] ^ s;
        out[i] = plain;
        s = plain;
    }
}

// Read coding: as the write coding, with a position counter that starts at the
// frame offset of the first data byte (6) and wraps after 255.
void IxenPacketHeader1_t_::ReadEncodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed) {
    // The chain value is the plain byte XOR the counter. Example: seed 0x10 and plain 0x01 at
    // counter 6 give coded 0x17, and 0x07 becomes the seed for the next byte.
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t s = seed;
    std::uint8_t c = DataOffset;
    for (unsigned i = 0; i < n; ++i, ++c) {
        const std::uint8_t plain = in[i];
        out[i] = plain ^ s ^ c;
        s = plain ^ c;
    }
}

// The decoder reaches the encoder's chain value without rebuilding the plain byte: s XOR coded
// equals plain XOR counter, so s ^= coded keeps both sides in step.
void IxenPacketHeader1_t_::ReadDecodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed) {
    if (dst == nullptr || src == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint8_t s = seed;
    std::uint8_t c = DataOffset;
    for (unsigned i = 0; i < n; ++i, ++c) {
        const std::uint8_t coded = in[i];
        out[i] = coded ^ s ^ c;
        s ^= coded;
    }
}

// These keyed forms look up the seed from the whole of header byte 1, which holds the key bits and
// the two length bits. A different data length above 255 therefore gives a different seed.
void IxenPacketHeader1_t_::WriteEncode(void* dst, const void* src, unsigned n, std::uint8_t keyByte) {
    WriteEncodeExKey(dst, src, n, KeyTranslator[keyByte]);
}
void IxenPacketHeader1_t_::WriteDecode(void* dst, const void* src, unsigned n, std::uint8_t keyByte) {
    WriteDecodeExKey(dst, src, n, KeyTranslator[keyByte]);
}
void IxenPacketHeader1_t_::ReadEncode(void* dst, const void* src, unsigned n, std::uint8_t keyByte) {
    ReadEncodeExKey(dst, src, n, KeyTranslator[keyByte]);
}
void IxenPacketHeader1_t_::ReadDecode(void* dst, const void* src, unsigned n, std::uint8_t keyByte) {
    ReadDecodeExKey(dst, src, n, KeyTranslator[keyByte]);
}

// The data is coded in place. DataBytesWithin keeps the count inside both the stated length and
// size. KeyLength is read at call time, so the key and length must be final before coding.
void IxenPacketHeader1_t_::WriteEncode(unsigned size) {
    WriteEncode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), KeyLength);
}
void IxenPacketHeader1_t_::WriteDecode(unsigned size) {
    WriteDecode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), KeyLength);
}
void IxenPacketHeader1_t_::ReadEncode(unsigned size) {
    ReadEncode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), KeyLength);
}
void IxenPacketHeader1_t_::ReadDecode(unsigned size) {
    ReadDecode(Bytes() + DataOffset, Bytes() + DataOffset, DataBytesWithin(size), KeyLength);
}

// Order matters. The new key goes into byte 1 before coding, so the seed matches the byte the
// receiver reads. The checksum is computed last, over the start byte and the coded data. Type 0
// frames use the write coding and other types use the read coding. A frame whose rule test fails
// is sent uncoded.
void IxenPacketHeader1_t_::PrepareSend(unsigned size, bool newKey) {
    if (size < DataOffset) return;
    if (newKey) CreateKey();  // the seed comes from byte 1 after the new key
    if (Dev.Type() == 0) {
        if (CanWriteEncode()) WriteEncode(size);
    } else if (CanReadDecode()) {
        ReadEncode(size);
    }
    Start = StartConstant;
    CheckSumNegCalc(size);  // covers the coded bytes
}

void IxenPacketHeader1_t_::PrepareSend(unsigned size, IxenPacketHeader1_t_* dst, unsigned dstSize,
                                       bool newKey) const {
    if (dst == nullptr || size < DataOffset) return;
    std::uint8_t* out = dst->Bytes();
    // Only the header is copied here, at most dstSize bytes of it. The data reaches dst through
    // the coding or copy step below.
    if (dst != this) std::memmove(out, Bytes(), std::min(DataOffset, dstSize));
    if (newKey && dstSize >= 2) dst->CreateKey();

    // n is bounded by the stated packet length, the capacity of dst and the size of the source.
    // With n of 6 or less, no data byte is touched.
    const unsigned n = std::min({unsigned(GetPacketLength()), dstSize, size});
    if (n > DataOffset) {
        // The key byte is taken from dst after any new key, so the seed matches the header being
        // sent, not this frame's.
        const std::uint8_t keyByte = out[1];
        const std::uint8_t* from = Bytes() + DataOffset;
        std::uint8_t* to = out + DataOffset;
        const unsigned count = n - DataOffset;
        if (Dev.Type() == 0 && CanWriteEncode())
            WriteEncode(to, from, count, keyByte);
        else if (Dev.Type() != 0 && CanReadDecode())
            ReadEncode(to, from, count, keyByte);
        else if (to != from)
            std::memmove(to, from, count);
    }
    if (dstSize >= 1) out[0] = StartConstant;
    // out[2] is the checksum byte. Subtracting the sum of the n sent bytes makes their 8-bit total
    // 0 whatever value was copied. Example: the rest sums to 0x30 and the old checksum is 0x05, so
    // 0x05 - 0x35 = 0xD0, and 0x30 + 0xD0 wraps to 0.
    if (dstSize >= 3) out[2] = std::uint8_t(out[2] - ByteSum8(out, out + n, 0));
}

bool IxenPacketHeader1_t_::RetreiveData(unsigned size) {
    // Encoded() decides from Dev.Value, while the choice of decoding follows Dev.Type(). When
    // false is returned, the data is left as it is.
    if (size < DataOffset || !Encoded()) return false;
    if (Dev.Type() == 0)
        WriteDecode(size);
    else
        ReadDecode(size);
    return true;
}

bool IxenPacketHeader1_t_::RetreiveData(unsigned size, void* out, unsigned outSize) const {
    if (size < DataOffset) return false;
    // With out null, n is 0, and only the coded-or-plain result is reported.
    const unsigned n = out ? std::min(DataBytesWithin(size), outSize) : 0;
    const std::uint8_t* data = Bytes() + DataOffset;
    if (!Encoded()) {
        // Uncoded data is copied unchanged; false tells the caller it was not coded.
        if (n) std::memmove(out, data, n);
        return false;
    }
    if (Dev.Type() == 0)
        WriteDecode(out, data, n, KeyLength);
    else
        ReadDecode(out, data, n, KeyLength);
    return true;
}

bool IxenPacketHeader1_t_::InitializeGapPacket(unsigned size, TDevType1 type) {
    // There must be room for the header plus the 4-byte mark. The header states no data, so the
    // mark lies beyond the stated length, and DataBytesWithin and the checksum exclude it.
    if (size < DataOffset + sizeof IxenPacketGap12_Value) return false;
    Initialize(type, 1, 240, 0);
    std::memcpy(Bytes() + DataOffset, IxenPacketGap12_Value, sizeof IxenPacketGap12_Value);
    return true;
}

bool IxenPacketHeader1_t_::InitializeMaskedData3(unsigned size, const void* data, TDevType1 type) {
    if (size < DataOffset + 3 || data == nullptr) return false;
    std::uint8_t* out = Bytes() + DataOffset;
    // The data is masked before Initialize, which writes only the header, so the masked bytes
    // survive. Applying the same XOR again restores the original bytes.
    std::memcpy(out, data, 3);
    for (int i = 0; i < 3; ++i) out[i] ^= kMaskedData3[i];
    Initialize(type, 1, 243, 3);
    return true;
}
