// Recognition throughput over a whole receive buffer, walked the way the
// transport walks it (from each result on), against memchr scanning the same
// buffer for start bytes in the same run. Target: at least 50 MB/s on the
// realistic stream (the line carries about 1.7 kB/s).
#include "RatioReport.h"
#include "protocol/IxenPacket.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr size_t kSize = 1 << 20;

Bytes Frame1(TDevType1 type, TDevContext1 context, std::uint8_t message, const Bytes& data, std::uint8_t key) {
    Bytes f(IxenPacketHeader1_t_::DataOffset + data.size());
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
    h->Initialize(type, 0, 0, context, message, std::uint16_t(data.size()), key);
    std::copy(data.begin(), data.end(), f.begin() + IxenPacketHeader1_t_::DataOffset);
    h->PrepareSend(unsigned(f.size()), false);
    return f;
}

// Live-frame replies of the master (with the odd write acknowledgement), a few
// noise bytes between some of them, as a link delivers them.
const Bytes& RealisticStream() {
    static const Bytes stream = [] {
        std::mt19937 rng(1);
        Bytes s;
        while (s.size() < kSize) {
            Bytes data(150 + rng() % 362);  // live frames of up to 512 bytes
            for (auto& b : data) b = std::uint8_t(rng() % 3 == 0 ? 0x55 : rng());
            const Bytes live = Frame1(1, 3, 10, data, std::uint8_t(1 + rng() % 63));
            s.insert(s.end(), live.begin(), live.end());
            if (rng() % 8 == 0) {
                const Bytes ack = Frame1(1, 4, 2, {std::uint8_t(rng())}, 5);
                s.insert(s.end(), ack.begin(), ack.end());
            }
            if (rng() % 4 == 0)
                for (unsigned n = rng() % 6; n > 0; --n) s.push_back(std::uint8_t(rng()));
        }
        s.resize(kSize);
        return s;
    }();
    return stream;
}

const Bytes& RandomBytes() {
    static const Bytes bytes = [] {
        std::mt19937 rng(2);
        Bytes b(kSize);
        for (auto& x : b) x = std::uint8_t(rng());
        return b;
    }();
    return bytes;
}

const Bytes& StartBytes() {
    static const Bytes bytes(kSize, 0x55);
    return bytes;
}

unsigned WalkBuffer(TIxenPacketType type, const Bytes& buffer) {
    const TIxenPacketsMsg awaited{ptIxenPacket1, IxenPacketReplyMsg_t_::Make(IxenPacketMsg1_t_{{0x26}, 10}.Value(), 0xFFFF)};
    unsigned at = 0, found = 0;
    const auto size = unsigned(buffer.size());
    while (at < size) {
        unsigned pos = at, length = 0;
        TIxenPacketState state;
        TIxenPacketsMsg msg = awaited;
        unsigned next = IxenPacketsGetMethod[type](buffer.data(), size, pos, length, state, msg, 0xFF);
        if (state.Flags == 0 || state.Flags == PacketStateFlag::NoFollowUp) ++found;
        at = next > at ? next : at + 1;  // a partial frame at the end: the transport would wait
    }
    return found;
}

size_t MemchrScan(const Bytes& buffer) {
    size_t count = 0;
    const std::uint8_t* p = buffer.data();
    const std::uint8_t* end = p + buffer.size();
    while ((p = static_cast<const std::uint8_t*>(std::memchr(p, 0x55, size_t(end - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

void Recognize(benchmark::State& state, TIxenPacketType type, const Bytes& (*buffer)()) {
    const Bytes& b = buffer();
    unsigned found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = WalkBuffer(type, b));
    state.counters["frames"] = found;  // good, awaited frames found per pass
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.size()));
}

void Memchr(benchmark::State& state, const Bytes& (*buffer)()) {
    const Bytes& b = buffer();
    for (auto _ : state) benchmark::DoNotOptimize(MemchrScan(b));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.size()));
}

BENCHMARK_CAPTURE(Recognize, realistic_format1, ptIxenPacket1, RealisticStream);
BENCHMARK_CAPTURE(Memchr, realistic, RealisticStream);
BENCHMARK_CAPTURE(Recognize, random_format1, ptIxenPacket1, RandomBytes);
BENCHMARK_CAPTURE(Recognize, random_format2, ptIxenPacket2, RandomBytes);
BENCHMARK_CAPTURE(Memchr, random, RandomBytes);
BENCHMARK_CAPTURE(Recognize, start_bytes_format1, ptIxenPacket1, StartBytes);
BENCHMARK_CAPTURE(Recognize, start_bytes_format2, ptIxenPacket2, StartBytes);
BENCHMARK_CAPTURE(Memchr, start_bytes, StartBytes);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndPrintRatios(
        argc, argv,
        {{"realistic stream, format 1 / memchr (>= 50 MB/s)", "Recognize/realistic_format1", "Memchr/realistic"},
         {"random bytes, format 1 / memchr", "Recognize/random_format1", "Memchr/random"},
         {"random bytes, format 2 / memchr", "Recognize/random_format2", "Memchr/random"},
         {"all 0x55, format 1 / memchr", "Recognize/start_bytes_format1", "Memchr/start_bytes"},
         {"all 0x55, format 2 / memchr", "Recognize/start_bytes_format2", "Memchr/start_bytes"}});
}
