// Packet objects own their frame's bytes and never reach past them.
#include "Frames.h"
#include "protocol/IxenPacket.h"

#include <gtest/gtest.h>

namespace {

using testing_frames::Bytes;
using testing_frames::Frame1;
using testing_frames::Frame2;

// A default format-1 object holds a 6-byte header starting with 0x55, and a default format-2
// object holds the 10 header bytes pinned here.
TEST(PacketObject, EmptyHeaders) {
    TIxenPacket1 p1;
    EXPECT_EQ(p1.GetPacketBuffer(), (Bytes{0x55, 0, 0, 0, 0, 0}));
    TIxenPacket2 p2;
    EXPECT_EQ(p2.GetPacketBuffer(), (Bytes{0x55, 255, 0, 0, 10, 0, 0, 0, 0, 0}));
}

// Header plus data gives 6 + 12 = 18 bytes, with the data length written into the header. 2000
// data bytes exceed the 1023 the length field can hold, so only the header is kept.
TEST(PacketObject, FromHeaderAndData) {
    IxenPacketHeader1_t_ h;
    h.Initialize(0, 2, 0x8F, 0);
    const Bytes data = testing_frames::Pattern(12);
    TIxenPacket1 p(h, data.data(), unsigned(data.size()));
    ASSERT_EQ(p.GetPacketBuffer().size(), 18u);
    EXPECT_EQ(reinterpret_cast<const IxenPacketHeader1_t_*>(p.GetBuffer())->GetDataLength(), 12);

    const Bytes tooLong(2000, 1);
    TIxenPacket1 header(h, tooLong.data(), unsigned(tooLong.size()));
    EXPECT_EQ(header.GetPacketBuffer().size(), 6u);
}

// Bytes are copied whole when the count covers the length the header states. One byte short, or a
// null pointer, leaves the default empty header instead.
TEST(PacketObject, FromBytes) {
    const Bytes frame = Frame1(1, 0, 1, 0x10, Bytes(256, 3));
    TIxenPacket1 whole(frame.data(), unsigned(frame.size()));
    EXPECT_EQ(whole.GetPacketBuffer(), frame);
    EXPECT_TRUE(whole.IsValid());
    TIxenPacket1 cut(frame.data(), unsigned(frame.size() - 1));  // fewer bytes than the header states
    EXPECT_EQ(cut.GetPacketBuffer(), TIxenPacket1().GetPacketBuffer());
    TIxenPacket1 none(nullptr, 100);
    EXPECT_EQ(none.GetPacketBuffer().size(), 6u);
}

// A header that states 262 (or 65535) bytes, held alone: every operation stays
// inside the 6 (10) bytes the object owns. Run under AddressSanitizer in CI.
TEST(PacketObject, HeaderAloneOwnsOnlyItsBytes) {
    IxenPacketHeader1_t_ h1;
    h1.Initialize(1, 1, 0x10, 256);
    IxenPacketHeader2_t_ h2;
    h2.Initialize(4, 1, 8, 0xFFFF);
    std::vector<std::unique_ptr<TIxenPacket>> packets;
    packets.push_back(std::make_unique<TIxenPacket1>(h1));
    packets.push_back(std::make_unique<TIxenPacket2>(h2));
    for (auto& p : packets) {
        // Every operation is bounded by the owned size. Preparing into a copy yields exactly that
        // many bytes, and RetreiveData into out writes nothing because no data byte is owned.
        const size_t owned = p->GetPacketBuffer().size();
        p->CheckSumNegCalc();
        EXPECT_TRUE(p->IsCheckSumValid());
        EXPECT_TRUE(p->PrepareSend());
        Bytes copy;
        EXPECT_TRUE(p->PrepareSend(copy));
        EXPECT_EQ(copy.size(), owned);
        p->RetreiveData();
        Bytes out(64, 0xEE);
        p->RetreiveData(out.data(), unsigned(out.size()));
        EXPECT_EQ(out, Bytes(64, 0xEE));
        EXPECT_EQ(p->GetPacketBuffer().size(), owned);
    }
}

// With the byte array cleared, GetBuffer is null and the checksum counts as valid. Validity, both
// preparations and retrieval fail, and PrepareSend empties the output vector. CheckSumNegCalc and
// CreateKey must simply return.
TEST(PacketObject, EmptyArrayIsNeutral) {
    TIxenPacket1 p;
    p.GetPacketBuffer().clear();
    EXPECT_EQ(p.GetBuffer(), nullptr);
    EXPECT_TRUE(p.IsCheckSumValid());
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(p.PrepareSend());
    Bytes out{1, 2};
    EXPECT_FALSE(p.PrepareSend(out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(p.RetreiveData());
    p.CheckSumNegCalc();
    p.CreateKey();
}

// The copying PrepareSend leaves the object's own bytes plain. The copy, parsed as a new packet,
// must be valid and decode back to the 20 data bytes.
TEST(PacketObject, PrepareSendCopyLeavesTheObject) {
    IxenPacketHeader2_t_ h;
    h.Initialize(1, 4, 8, 0);
    const Bytes data = testing_frames::Pattern(20);
    TIxenPacket2 p(h, data.data(), unsigned(data.size()));
    const Bytes before = p.GetPacketBuffer();
    Bytes out;
    ASSERT_TRUE(p.PrepareSend(out));
    EXPECT_EQ(p.GetPacketBuffer(), before);
    TIxenPacket2 sent(out.data(), unsigned(out.size()));
    EXPECT_TRUE(sent.IsValid());
    Bytes plain(20);
    EXPECT_TRUE(sent.RetreiveData(plain.data(), 20));
    EXPECT_EQ(plain, data);
}

}  // namespace
