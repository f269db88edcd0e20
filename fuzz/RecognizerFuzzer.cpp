// Random bytes through the recognisers, the acceptance rules and the header and
// packet operations of both formats: nothing may crash, hang or read outside
// the buffer. The first input byte picks the mask and the awaited replies.
#include "protocol/IxenPacket.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kMasks[] = {0xFF, 0xFD, 0xFB, 0xF9, 13};

TIxenPacketsMsg awaitedFrom(std::uint8_t selector, const std::uint8_t* data, size_t size) {
    TIxenPacketsMsg msg = TIxenPacketsMsg::None();
    if (selector & 0x08 && size >= 4) {
        msg.Format = std::uint8_t((selector >> 4) & 1);
        std::memcpy(&msg.Reply, data, 4);
    }
    return msg;
}

// Walks the whole buffer the way the transport does: from each result on.
void recognizeAll(TIxenPacketType type, const std::uint8_t* data, unsigned size, std::uint8_t mask,
                  TIxenPacketsMsg awaited) {
    unsigned at = 0;
    while (at < size) {
        unsigned pos = at, length = 0;
        TIxenPacketState state{};
        TIxenPacketsMsg msg = awaited;
        const unsigned result = IxenPacketsGetMethod[type](data, size, pos, length, state, msg, mask);
        if (result > size || pos > size) __builtin_trap();
        if (state.Flags != PacketStateFlag::NoneFound && !(state.Flags & PacketStateFlag::Incomplete)) {
            if (pos + length > size) __builtin_trap();
            // What the receive path does with a found frame: copy it out and recover its data.
            std::vector<std::uint8_t> frame(data + pos, data + pos + length);
            if (type == ptIxenPacket1) {
                TIxenPacket1 packet(frame.data(), length);
                packet.RetreiveData();
                PacketsMsgPacketReceived(awaited, frame.data(), length, type);
            } else {
                TIxenPacket2 packet(frame.data(), length);
                packet.RetreiveData();
                PacketsMsgPacketReceived(awaited, frame.data(), length, type);
            }
        }
        if (result <= at) break;  // waits for more bytes
        at = result;
    }
}

template <class Header>
void headerOperations(const std::uint8_t* data, unsigned size) {
    if (size < Header::DataOffset) return;
    std::vector<std::uint8_t> copy(data, data + size);  // exactly size bytes: overruns show
    auto* h = reinterpret_cast<Header*>(copy.data());
    std::vector<std::uint8_t> out(size / 2 + 1);
    h->RetreiveData(size, out.data(), unsigned(out.size()));
    h->CheckSumCalc(size);
    h->PrepareSend(size, true);
    h->RetreiveData(size);
    h->CheckSumNegCalc(size);
    if (h->IsValid() && !h->IsCheckSumValid(size)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, size_t inputSize) {
    if (inputSize < 1 || inputSize > 70000) return 0;
    const std::uint8_t selector = input[0];
    const unsigned size = unsigned(inputSize - 1);
    // The buffer proper, in its own allocation of exactly its size.
    std::vector<std::uint8_t> buffer(input + 1, input + inputSize);
    const std::uint8_t* data = buffer.empty() ? nullptr : buffer.data();
    const std::uint8_t mask = kMasks[selector % sizeof kMasks];
    const TIxenPacketsMsg awaited = awaitedFrom(selector, data, size);

    recognizeAll(ptIxenPacket1, data, size, mask, awaited);
    recognizeAll(ptIxenPacket2, data, size, mask, awaited);

    // Acceptance at every start byte, with the bytes present up to the end.
    for (unsigned i = 0; i + IxenPacketHeader1_t_::DataOffset <= size; ++i) {
        if (data[i] != 0x55) continue;
        IxenPacketReply1_t_ r1 = awaited.Reply.AsReply1();
        unsigned length = 0;
        reinterpret_cast<const IxenPacketHeader1_t_*>(data + i)->IsPacketExpected(&length, &r1, size - i, selector);
        TIxenPacketsMsg msg = awaited;
        PacketsMsgFromPacket1(msg, data + i, size - i, selector);
        if (i + IxenPacketHeader2_t_::DataOffset <= size) {
            IxenPacketReply2_t_ r2;
            reinterpret_cast<const IxenPacketHeader2_t_*>(data + i)->IsPacketExpected(&length, &r2, size - i, selector);
            PacketsMsgFromPacket2(msg, data + i, size - i, selector);
        }
    }

    headerOperations<IxenPacketHeader1_t_>(data, size);
    headerOperations<IxenPacketHeader2_t_>(data, size);

    // Packet objects built from a header alone own only the header.
    if (size >= IxenPacketHeader2_t_::DataOffset) {
        TIxenPacket1 p1(*reinterpret_cast<const IxenPacketHeader1_t_*>(data));
        TIxenPacket2 p2(*reinterpret_cast<const IxenPacketHeader2_t_*>(data));
        for (TIxenPacket* p : {static_cast<TIxenPacket*>(&p1), static_cast<TIxenPacket*>(&p2)}) {
            std::vector<std::uint8_t> out;
            p->PrepareSend(out);
            p->RetreiveData(buffer.data(), size);
            p->PrepareSend();
            p->IsValid();
        }
    }
    return 0;
}
