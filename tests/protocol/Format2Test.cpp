// Packet format 2: header fields, coding and acceptance as one table.
#include "Frames.h"
#include "protocol/IxenPacketHeader2.h"

#include <gtest/gtest.h>

namespace {

using testing_frames::Bytes;
using testing_frames::Frame2;
using testing_frames::Id2;
using testing_frames::kNoId;

// Builds a header by value through Initialize, taking source, destination, message and the stated
// total length in that order. The tests below pass 10 for a header with no data.
IxenPacketHeader2_t_ Header(TDevType2 s, TDevType2 d, TDevContext2 m, std::uint16_t len) {
    IxenPacketHeader2_t_ h;
    h.Initialize(s, d, m, len);
    return h;
}

// Lengths here count the whole frame with its 10 header bytes. A length of 9 is below a header and
// fails IsValid, and 10 means no data. SetDataLength adds the 10 back, so 65525 data bytes give
// exactly 0xFFFF and 65524 give 65534.
TEST(Format2, LengthFields) {
    auto h = Header(1, 4, 5, 9);
    EXPECT_FALSE(h.IsValid());
    h.SetLength(10);
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(h.GetDataLength(), 0);
    h.SetDataLength(65525);
    EXPECT_EQ(h.GetLength(), 0xFFFF);
    h.SetDataLength(65524);
    EXPECT_EQ(h.GetLength(), 65534);
    EXPECT_EQ(h.GetDataLength(), 65524);
}

// Flipping plain byte 10 must leave coded bytes 0 to 9 equal and change every byte from 10 to 49,
// so each coded byte depends on all plain bytes before it. Decoding in place with the same key 99
// must then give the altered plain bytes back.
TEST(Format2, CodingChainsEveryByte) {
    Bytes plain = testing_frames::Pattern(50);
    Bytes a(50), b(50);
    IxenPacketHeader2_t_::Encode(a.data(), plain.data(), 50, 99);
    plain[10] ^= 1;
    IxenPacketHeader2_t_::Encode(b.data(), plain.data(), 50, 99);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 10, b.begin()));
    for (int i = 10; i < 50; ++i) EXPECT_NE(a[i], b[i]) << i;
    IxenPacketHeader2_t_::Decode(b.data(), b.data(), 50, 99);
    EXPECT_EQ(b, plain);
}

// Over 3000 fresh keys, none may be 0.
TEST(Format2, KeysStayInRange) {
    auto h = Header(1, 4, 5, 10);
    for (int i = 0; i < 3000; ++i) {
        h.CreateKey();
        ASSERT_GE(h.Key, 1);
    }
}

// A reply must come from the request's destination, carry the same message and go back to the
// requester or to 0. A request sent to 0 accepts a matching reply from any source, here 9.
TEST(Format2, ReplyValidity) {
    const auto request = Header(1, 4, 5, 10);
    EXPECT_TRUE(request.IsReplyValid(Header(4, 1, 5, 65)));
    EXPECT_TRUE(request.IsReplyValid(Header(4, 0, 5, 65)));
    EXPECT_FALSE(request.IsReplyValid(Header(4, 1, 6, 65)));
    EXPECT_FALSE(request.IsReplyValid(Header(8, 1, 5, 65)));
    EXPECT_FALSE(request.IsReplyValid(Header(4, 2, 5, 65)));
    const auto toAll = Header(1, 0, 6, 10);
    EXPECT_TRUE(toAll.IsReplyValid(Header(9, 1, 6, 53)));
}

// The buffer holds 14 frame bytes plus one 0xCC guard byte, while the header states 0xFFFF.
// PrepareSend given 14 must code and sum only those 14, leave the guard intact and still yield a
// valid checksum over them.
TEST(Format2, PrepareSendStaysInsideTheBuffer) {
    Bytes f(10 + 4 + 1, 0xCC);
    auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(f.data());
    h->Initialize(1, 4, 2, 0xFFFF);  // states far more than the 14 bytes given
    h->PrepareSend(14, true);
    EXPECT_EQ(f.back(), 0xCC);
    EXPECT_TRUE(h->IsCheckSumValid(14u));
}

// One case of the acceptance table. Rows that end early take the defaults, so they expect
// sub-index 0, mode 255, rejection and no expected reply id.
struct Format2Row {
    std::string what;
    int S, D, M;
    unsigned len;
    int Q = 0;
    int mode = 255;
    bool accepted = false;
    std::uint16_t slot0 = kNoId;
};

TEST(Format2, AcceptanceTable) {
    const std::vector<Format2Row> rows = {
        // requests of the program
        {"end of image", 1, 4, 0, 10, 0, 255, true, Id2(4, 0)},
        {"start of image", 1, 4, 1, 10, 0, 255, true, Id2(4, 1)},
        {"image block", 1, 4, 2, 10 + 68, 0, 255, true, Id2(4, 2)},
        {"image block too long", 1, 4, 2, 1025, 0, 255, false, Id2(4, 2)},
        {"factory reset", 1, 4, 4, 10, 0, 255, true, Id2(4, 4)},
        {"panel information", 1, 4, 5, 10, 0, 255, true, Id2(4, 5)},
        {"panel information, normal mode", 1, 4, 5, 10, 0, 0, true, Id2(4, 5)},
        {"firmware identification", 1, 4, 6, 10, 0, 255, true, Id2(4, 6)},
        {"firmware identification, normal mode", 1, 4, 6, 10, 0, 0, false, Id2(4, 6)},
        {"settings read", 1, 4, 8, 10, 0, 255, true, Id2(4, 8)},
        {"settings read at an offset", 1, 4, 8, 12, 0, 255, true, Id2(4, 8)},
        {"settings write", 1, 4, 8, 12 + 68, 0, 255, true, Id2(4, 8)},
        {"settings request of 11 bytes", 1, 4, 8, 11, 0, 255, false, Id2(4, 8)},
        {"test pattern", 1, 4, 127, 17, 0, 255, true, Id2(4, 127)},
        {"test pattern to device 8", 1, 8, 127, 10, 0, 255, true, Id2(8, 127)},
        {"sound test", 1, 4, 128, 11, 0, 255, true, Id2(4, 128)},
        {"LED test", 1, 4, 129, 13, 0, 255, true, Id2(4, 129)},
        {"request with sub-index 1", 1, 4, 5, 10, 1},
        {"request from device 0", 0, 4, 5, 10},
        {"request to device 12", 1, 12, 5, 10},
        {"unknown request", 1, 4, 3, 10, 0, 255, false, Id2(4, 3)},
        {"to destination 0", 1, 0, 6, 10, 0, 255, true, Id2(0, 6)},
        {"to destination 0, other message", 1, 0, 8, 10, 0, 255, false, Id2(0, 8)},
        // replies
        {"panel information reply", 4, 1, 5, 65, 0, 255, true},
        {"panel information reply, short", 4, 1, 5, 10},
        {"firmware identification reply", 4, 1, 6, 53, 0, 255, true},
        {"settings reply", 4, 1, 8, 241, 0, 255, true},
        {"settings reply, normal mode", 4, 1, 8, 241, 0, 0},
        {"block acknowledged", 4, 1, 2, 10, 0, 255, true},
        {"loader ready", 4, 1, 1, 10, 0, 255, true},
        {"message 7 of device 9", 9, 1, 7, 20, 0, 255, true},
        {"message 7 of device 5", 5, 1, 7, 300, 0, 255, true},
        {"reply with sub-index 2", 4, 1, 5, 65, 2, 255, true},
        {"reply with sub-index 3", 4, 1, 5, 65, 3},
        {"reply from device 12", 12, 1, 5, 65},
        {"same source and destination", 4, 4, 5, 10},
        {"too short for a header", 1, 4, 5, 9},
    };
    for (const Format2Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The buffer is never shorter than a header, so rows stating fewer than 10 bytes still
        // have a whole header to write. This buffer size is also what is passed as the bytes
        // available.
        Bytes f(std::max(10u, row.len));
        auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(f.data());
        h->Initialize(TDevType2(row.S), TDevType2(row.D), TDevContext2(row.M), std::uint16_t(row.len));
        h->SubIndex = std::uint8_t(row.Q);
        IxenPacketReply2_t_ reply;
        // Presetting the record with an id for device 7 and message 7 lets the slot checks tell a
        // slot that was written from one left as it was. Slot 1 must end as kNoId in every row.
        reply.Initialize(7, 7);
        unsigned length = 0;
        EXPECT_EQ(h->IsPacketExpected(&length, &reply, unsigned(f.size()), TProgMode2(row.mode)), row.accepted);
        // The stated length comes back through the pointer whether the packet is accepted or not.
        EXPECT_EQ(length, row.len);
        EXPECT_EQ(reply.Slot[0].Value(), row.slot0);
        EXPECT_EQ(reply.Slot[1].Value(), kNoId);
    }
    // Fewer than 10 bytes present: nothing is read.
    Bytes f = Frame2(1, 4, 5, {});
    // Starting from 1 shows that the call writes 0 when only 9 bytes are available. The null reply
    // pointer is passed on this path.
    unsigned length = 1;
    EXPECT_FALSE(reinterpret_cast<IxenPacketHeader2_t_*>(f.data())->IsPacketExpected(&length, nullptr, 9, 255));
    EXPECT_EQ(length, 0u);
}

}  // namespace
