// Random bytes through the transport's receive side, in reads of random sizes
// with quiet gaps between some of them, while a request waits for its reply:
// nothing may crash, and once the line has been quiet long enough every byte
// must have been delivered in a packet or reported lost, exactly once.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/VirtualTime.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/TIxenConnection.h"
#include "common/FakeLinePort.h"

namespace {

struct Tally {
    std::size_t bytes = 0;
    void Packet(platform::TComponent*, const void*, std::size_t size, std::size_t, IxenPacketType_t, TCommErrorFlags,
                const IxenPacketState_t&, const IxenPacketReplyMsg_t_&, bool&) {
        bytes += size;
    }
    void Loss(platform::TComponent*, const void*, DWORD, DWORD transferred, TCommErrorFlags, DWORD) {
        bytes += transferred;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    platform::ScopedVirtualTime vt;
    FakeLinePort port;
    port.keepWrites = false;
    TIxenConnection conn(nullptr);
    Tally tally;
    conn.OnPacketReceived = TIxenPacketEvent(&tally, &Tally::Packet);
    conn.OnPacketLoss = TCommTransferEvent(&tally, &Tally::Loss);
    conn.SetCommPort(&port);
    conn.Open("COM7", 19200, sParityOdd, 8, sStopBits1);
    vt.time.advanceMs(40);
    // A page read awaits its reply, so recognition runs with an awaited set.
    std::uint8_t request[6] = {};
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(request);
    IxenPacketHeader1_t_::Initialize(h, 0, data[0] & 1, 0, 1, std::uint8_t(0x10 + (data[0] >> 4)), 0, 0);
    h->PrepareSend(sizeof request, true);
    conn.SendPacketData(request, sizeof request, TTxQueItem::TimeOutFromLength, nullptr, 0, 2, 0);

    // Byte 1 seeds the read sizes; the rest is the line.
    unsigned seed = data[1] | 1u;
    const std::uint8_t* line = data + 2;
    const std::size_t total = size - 2;
    for (std::size_t at = 0; at < total;) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t n = std::min<std::size_t>(total - at, 1 + (seed >> 16) % 700);
        port.Arrive(std::vector<unsigned char>(line + at, line + at + n));
        at += n;
        if ((seed >> 8) % 4 == 0) {
            port.Quiet();
            vt.time.advanceMs((seed >> 20) % 100);
        }
    }
    port.Quiet();
    vt.time.advanceMs(2000);
    if (tally.bytes != total || !conn.GetReceiveBuffer().empty()) std::abort();
    conn.SetCommPort(nullptr);
    return 0;
}
