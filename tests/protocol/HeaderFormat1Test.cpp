// Format-1 header fields, keys, checksums and the preparation rules.
#include "Frames.h"
#include "platform/Resources.h"
#include "protocol/IxenPacketHeader1.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testing_frames::Bytes;
using testing_frames::Frame1;

// Blank header from the argument-less Initialize, used where only the length and key fields
// matter.
IxenPacketHeader1_t_ Blank() {
    IxenPacketHeader1_t_ h;
    h.Initialize();
    return h;
}

// The data length has 10 bits, with the top two in the low two bits of KeyLength and the rest in
// LengthLow. The packet length adds the 6 header bytes. For example, 1023 gives 1029, 5000 is
// clamped to 1023, a packet length of 3 (below the header) gives 0 data, and 300 gives 294.
TEST(HeaderFormat1, LengthFieldsAndTheirLimits) {
    auto h = Blank();
    h.SetDataLength(1023);
    EXPECT_EQ(h.KeyLength & 3, 3);
    EXPECT_EQ(h.LengthLow, 0xFF);
    EXPECT_EQ(h.GetPacketLength(), 1029);
    h.SetDataLength(5000);
    EXPECT_EQ(h.GetDataLength(), 1023);
    h.SetPacketLength(3);
    EXPECT_EQ(h.GetDataLength(), 0);
    h.SetPacketLength(1029);
    EXPECT_EQ(h.GetDataLength(), 1023);
    h.SetPacketLength(300);
    EXPECT_EQ(h.GetDataLength(), 294);

    // 0x54 is key 21 shifted left by 2. Setting data length 0x2A5 puts 2 into the low bits, giving
    // 0x56, and puts 0xA5 into LengthLow, while the key stays 21.
    h.KeyLength = 0x54;  // key 21
    h.SetDataLength(0x2A5);
    EXPECT_EQ(h.KeyLength, 0x56);
    EXPECT_EQ(h.LengthLow, 0xA5);
    EXPECT_EQ(h.GetKey(), 21);
}

// The expected bytes pin how the device fields pack into one byte, both with and without the
// fourth argument. For the message id, the message 0x10 sits in the high byte of Value.
TEST(HeaderFormat1, DeviceBytes) {
    IxenPacketDev1_t_ d;
    d.Initialize(1, 1, 0, 3);
    EXPECT_EQ(d.Value, 0x27);
    d.Initialize(0, 0, 2);
    EXPECT_EQ(d.Value, 0x04);
    d.Initialize(4, 0, 6);
    EXPECT_EQ(d.Value, 0x8C);
    d.Initialize(2, 0, 1, 0);
    EXPECT_EQ(d.Value, 0x50);

    IxenPacketMsg1_t_ m;
    m.Initialize(1, 0, 1, 0x10);
    EXPECT_EQ(m.Value(), 0x1022);
}

// A filled slot 1 behind an empty slot 0 gives a Count of 0, yet IsEmpty already turns false. The
// eight-argument Initialize fills two slots and the four-argument one fills a single slot.
TEST(HeaderFormat1, ReplyRecordCounts) {
    IxenPacketReply1_t_ r;
    r.Clear();
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Count(), 0);
    r.Slot[1].Initialize(1, 0, 1, 0x10);  // slot 1 alone does not count
    EXPECT_EQ(r.Count(), 0);
    EXPECT_FALSE(r.IsEmpty());
    r.Initialize(1, 0, 0, 0, 2, 1, 0, 1);
    EXPECT_EQ(r.Count(), 2);
    r.Initialize(1, 0, 3, 10);
    EXPECT_EQ(r.Count(), 1);
}

// Byte 2 is overwritten with any value, and CheckSumNegCalc must still leave a valid checksum. The
// sum covers only the length the header states, so the four marker bytes appended to an empty
// frame do not spoil it.
TEST(HeaderFormat1, CheckSumNegCalcFixesAnyGarbage) {
    Bytes f = Frame1(1, 0, 3, 0x0A, testing_frames::Pattern(40));
    for (int garbage : {0x00, 0x7F, 0xFF}) {
        f[2] = std::uint8_t(garbage);
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
        h->CheckSumNegCalc(unsigned(f.size()));
        EXPECT_TRUE(h->IsCheckSumValid(unsigned(f.size())));
    }
    // Bytes after the packet are outside the sum.
    Bytes withMark = testing_frames::Concat({Frame1(0, 0, 1, 0xF0, {}), {'I', 'X', 'E', 'N'}});
    EXPECT_TRUE(reinterpret_cast<IxenPacketHeader1_t_*>(withMark.data())->IsCheckSumValid(unsigned(withMark.size())));
}

// Over 5000 draws the keys must reach both Key_MIN and Key_MAX with 63 distinct values. CreateKey
// must also leave the two length bits that share KeyLength unchanged.
TEST(HeaderFormat1, CreateKeyStaysInRangeAndKeepsLengthBits) {
    auto h = Blank();
    h.SetDataLength(0x3FF);
    std::set<int> keys;
    for (int i = 0; i < 5000; ++i) {
        h.CreateKey();
        keys.insert(h.GetKey());
        ASSERT_EQ(h.GetDataLength(), 0x3FF);
    }
    EXPECT_EQ(*keys.begin(), IxenPacketHeader1_t_::Key_MIN);
    EXPECT_EQ(*keys.rbegin(), IxenPacketHeader1_t_::Key_MAX);
    EXPECT_EQ(keys.size(), 63u);
}

// The 256-entry KeyTranslator table must match the named resource byte for byte.
TEST(HeaderFormat1, SeedTableIsTheResource) {
    const auto resource = platform::FindResource("KeyTranslator");
    ASSERT_TRUE(resource);
    ASSERT_EQ(resource->size(), 256u);
    for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(IxenPacketHeader1_t_::KeyTranslator[i], (*resource)[i]);
}

// Which frames travel coded: a table over device type, context and message.
TEST(HeaderFormat1, CodingRules) {
    struct Case {
        TDevType1 type;
        TDevContext1 context;
        std::uint8_t message;
        bool coded;
    } cases[] = {
        {0, 2, 0x35, true},  {0, 2, 0xF5, false}, {0, 2, 0xEF, true},  {0, 1, 0x10, false},
        {0, 3, 0x0A, false}, {1, 1, 0x10, true},  {1, 1, 0xF5, true},  {2, 1, 0x60, true},
        {1, 2, 0x8F, false}, {1, 3, 0x0A, false}, {4, 6, 0x81, false}, {4, 1, 0x00, true},
    };
    for (const auto& c : cases) {
        const Bytes plain = testing_frames::Pattern(12);
        const Bytes f = Frame1(c.type, 0, c.context, c.message, plain);
        const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(f.data());
        // Encoded must agree with the table. The data bytes from offset 6 must differ from the
        // plain pattern exactly when the frame is coded.
        EXPECT_EQ(h->Encoded(), c.coded) << int(c.type) << "/" << int(c.context) << "/" << int(c.message);
        EXPECT_EQ(Bytes(f.begin() + 6, f.end()) != plain, c.coded);
    }
}

// A capacity of 5 lets only 5 data bytes out and leaves out[5] as it was. A frame size of 9 leaves
// 3 data bytes behind the 6 header bytes, so only 3 are written though the header states 20. The
// true result is the coded flag, since this type, context and message are coded.
TEST(HeaderFormat1, RetreiveDataWritesOnlyWhatFits) {
    const Bytes plain = testing_frames::Pattern(20);
    const Bytes f = Frame1(1, 0, 1, 0x10, plain);
    const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(f.data());
    Bytes out(20, 0xEE);
    EXPECT_TRUE(h->RetreiveData(unsigned(f.size()), out.data(), 5));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), Bytes(plain.begin(), plain.begin() + 5));
    EXPECT_EQ(out[5], 0xEE);
    // A frame whose header states more data than the buffer holds.
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_TRUE(h->RetreiveData(9, out.data(), 20));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes(plain.begin(), plain.begin() + 3));
    EXPECT_EQ(out[3], 0xEE);
}

TEST(HeaderFormat1, PrepareSendIntoShortBuffers) {
    const Bytes data = testing_frames::Pattern(10);
    Bytes src = Frame1(0, 0, 2, 0x35, data);
    // Frame1 codes this frame and RetreiveData decodes it in place, leaving a plain frame to
    // prepare from.
    reinterpret_cast<IxenPacketHeader1_t_*>(src.data())->RetreiveData(unsigned(src.size()));  // back to plain
    const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(src.data());

    // With room for 2 bytes, only the start byte 0x55 and the key-and-length byte are written.
    // That byte holds a fresh nonzero key in its top six bits beside the source's length bits, and
    // the checksum bytes keep their 0xCC.
    Bytes two(8, 0xCC);
    h->PrepareSend(unsigned(src.size()), reinterpret_cast<IxenPacketHeader1_t_*>(two.data()), 2, true);
    EXPECT_EQ(two[0], 0x55);
    EXPECT_GE(two[1] >> 2, 1);
    EXPECT_EQ(two[1] & 3, src[1] & 3);
    EXPECT_EQ(two[2], 0xCC);  // checksum left alone
    EXPECT_EQ(two[3], 0xCC);

    // With 6 bytes the whole header is written, its 8-bit sum is 0 and nothing is written past it.
    Bytes six(8, 0xCC);
    h->PrepareSend(unsigned(src.size()), reinterpret_cast<IxenPacketHeader1_t_*>(six.data()), 6, true);
    EXPECT_EQ(IxenPacketHeader1_t_::CheckSum8Calc(six.data(), 6), 0);
    EXPECT_EQ(six[6], 0xCC);
}

// Nothing records that data is already coded, so preparing a prepared frame codes the data a
// second time and changes it.
TEST(HeaderFormat1, PreparingTwiceCodesTwice) {
    const Bytes data = testing_frames::Pattern(8);
    Bytes once = Frame1(0, 0, 2, 0x35, data);
    Bytes twice = once;
    reinterpret_cast<IxenPacketHeader1_t_*>(twice.data())->PrepareSend(unsigned(twice.size()), false);
    EXPECT_NE(Bytes(once.begin() + 6, once.end()), Bytes(twice.begin() + 6, twice.end()));
}

// The scripted source returns 62, and PrepareSend with a new key turns that into key 63. The
// source is reset to null so later tests draw normally.
TEST(HeaderFormat1, NewKeyOnEveryPreparation) {
    platform::ScriptedRandom random{62};
    platform::SetRandomSource(&random);
    Bytes f(6 + 4);
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
    h->Initialize(0, 2, 0x35, 4);
    h->PrepareSend(unsigned(f.size()), true);
    EXPECT_EQ(h->GetKey(), 63);
    platform::SetRandomSource(nullptr);
    EXPECT_TRUE(h->IsCheckSumValid(unsigned(f.size())));
}

// A gap packet needs more than 9 bytes, and a refused call leaves the buffer untouched. A
// three-byte masked frame needs 9 bytes: 6 for the header and 3 for the code bytes. Each code byte
// is XORed with its own fixed mask, and the frame carries message 243.
TEST(HeaderFormat1, SpecialFramesNeedTheirRoom) {
    Bytes small(9, 0xCC);
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(small.data());
    EXPECT_FALSE(h->InitializeGapPacket(9, 0));
    EXPECT_EQ(small, Bytes(9, 0xCC));
    const std::uint8_t code[3] = {1, 2, 3};
    EXPECT_FALSE(h->InitializeMaskedData3(8, code, 0));
    EXPECT_TRUE(h->InitializeMaskedData3(9, code, 0));
    EXPECT_EQ(small[6], 1 ^ 0x5A);
    EXPECT_EQ(small[7], 2 ^ 0x17);
    EXPECT_EQ(small[8], 3 ^ 0xD2);
    EXPECT_EQ(h->GetPacketLength(), 9);
    EXPECT_EQ(h->Message, 243);
}

}  // namespace
