// Random traffic through the receive side: frames of both kinds of length,
// garbage, cut frames, reads of any size, quiet gaps. However the bytes come,
// each one ends up exactly once either in a delivered packet or in a loss
// report.
#include <random>

#include "transport/TransportFixture.h"

namespace {

TEST_F(TransportFixture, EveryReceivedByteIsDeliveredOrReportedLostExactlyOnce) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](unsigned n) { return unsigned(rng() % n); };
        Bytes stream;
        for (int i = 0; i < 40; ++i) {
            Bytes piece;
            switch (pick(5)) {
            case 0: piece = ReadReply(std::uint8_t(0x10 + pick(8))); break;
            case 1: piece = WriteAck(); break;
            case 2: piece = Talk(); break;
            case 3: {  // garbage, now and then with a start byte in it
                piece.resize(1 + pick(40));
                for (auto& b : piece) b = std::uint8_t(pick(8) ? rng() : 0x55);
                break;
            }
            case 4: piece = ReadReply(0x10); piece.resize(1 + pick(unsigned(piece.size()) - 1)); break;
            }
            stream.insert(stream.end(), piece.begin(), piece.end());
        }
        received.clear();
        lost.clear();
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + pick(700));
            port.Arrive(Bytes(stream.begin() + at, stream.begin() + at + n));
            at += n;
            if (pick(4) == 0) {
                port.Quiet();
                vt.time.advanceMs(pick(100));
            }
        }
        port.Quiet();
        vt.time.advanceMs(1000);
        std::size_t accounted = 0;
        for (const Received& r : received) accounted += r.bytes.size();
        for (const Lost& l : lost) accounted += l.bytes.size();
        EXPECT_EQ(accounted, stream.size());
        EXPECT_TRUE(conn.GetReceiveBuffer().empty());
    }
}

}  // namespace
