// Round trip through a pseudo-terminal with an echoing peer: a 12-byte write
// and the peer's 20-byte reply, through the COM port (write, comm event,
// automatic receive, OnRead on the main thread) and, as the reference, with
// plain blocking write/read on the same terminal. Median and 99th percentile.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchPort.h"
#include "RatioReport.h"
#include "platform/WinError.h"

namespace {

// All exchanges run in one iteration; with 2000 samples the median is the sorted value at index
// 1000 and the 99th percentile the one at index 1980.
constexpr int kExchanges = 2000;
constexpr std::size_t kRequest = 12, kReply = 20;

// Answers every 12 bytes it reads on the master side with 20 bytes.
class EchoPeer {
public:
    // master_ and stop_ are declared before thread_, so they are set before run() starts reading
    // them.
    explicit EchoPeer(int master) : master_(master), thread_([this] { run(); }) {}
    // Because run() polls with a 50 ms time-out, the stop flag is noticed within about 50 ms and
    // the join returns.
    ~EchoPeer() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        std::vector<unsigned char> got;
        const std::vector<unsigned char> reply(kReply, 0xA5);
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            unsigned char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            // Bytes are gathered across reads because a request may arrive in pieces; a single
            // read of 24 bytes answers two requests in the loop below.
            got.insert(got.end(), buf, buf + n);
            while (got.size() >= kRequest) {
                got.erase(got.begin(), got.begin() + kRequest);
                std::size_t done = 0;
                // Partial writes are retried until all 20 reply bytes are out; a write that
                // returns zero or less simply tries again.
                while (done < reply.size()) {
                    const ssize_t w = ::write(master_, reply.data() + done, reply.size() - done);
                    if (w > 0) done += static_cast<std::size_t>(w);
                }
            }
        }
    }
    int master_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// us must not be empty; both callers get here only after their loop has stored every exchange.
void Percentiles(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

struct Reader {
    std::size_t got = 0;
    // Adds up the byte counts of each OnRead, since one reply may be delivered in several reads.
    void Read(TComponent*, const void*, DWORD, DWORD n, TCommErrorFlags, DWORD) { got += n; }
};

void BM_RoundTripPort(benchmark::State& state) {
    bench_port::PortOnPty fixture;
    Reader reader;
    // The handler is set before Open, so no read goes by without it.
    fixture.port->OnRead = TCommTransferEvent(&reader, &Reader::Read);
    if (!fixture.port->Open()) {
        state.SkipWithError("the port did not open");
        return;
    }
    // Declared after the fixture, the peer is destroyed first, so its thread is joined while the
    // terminal is still open.
    EchoPeer peer(fixture.peer.master);
    const std::vector<unsigned char> request(kRequest, 0x5A);
    std::vector<double> us;
    us.reserve(kExchanges);
    for (auto _ : state) {
        for (int i = 0; i < kExchanges; ++i) {
            // Reset for every exchange; the pump below stops once 20 reply bytes have been
            // counted.
            reader.got = 0;
            const auto start = std::chrono::steady_clock::now();
            if (fixture.port->Write(request.data(), kRequest) != kRequest) {
                std::fprintf(stderr, "write failed at %d: %u\n", i, platform::GetLastError());
                state.SkipWithError("write failed");
                return;
            }
            // Pumping runs the posted OnRead calls on this thread, so the time includes the
            // hand-over to the main thread; a reply missing after 5 s ends the run.
            if (!fixture.pumpUntil([&] { return reader.got >= kReply; }, std::chrono::seconds(5))) {
                std::fprintf(stderr, "no reply at %d: got %zu, queue %u\n", i, reader.got, fixture.port->GetQueLength(false));
                state.SkipWithError("no reply");
                return;
            }
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    Percentiles(state, us);
}

void BM_RoundTripBlocking(benchmark::State& state) {
    testing_pty::PtyPair pty;
    // Raw mode turns off the terminal's canonical input and echo, which would otherwise hold back
    // the binary reply or send the request back.
    termios raw{};
    ::tcgetattr(pty.slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(pty.slave, TCSANOW, &raw);
    EchoPeer peer(pty.master);
    const std::vector<unsigned char> request(kRequest, 0x5A);
    std::vector<double> us;
    us.reserve(kExchanges);
    for (auto _ : state) {
        for (int i = 0; i < kExchanges; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (::write(pty.slave, request.data(), kRequest) != static_cast<ssize_t>(kRequest)) {
                state.SkipWithError("write failed");
                return;
            }
            unsigned char buf[kReply];
            std::size_t got = 0;
            // The blocking read may return fewer bytes than asked for, so it loops until all 20
            // have arrived.
            while (got < kReply) {
                const ssize_t n = ::read(pty.slave, buf + got, kReply - got);
                if (n > 0) got += static_cast<std::size_t>(n);
            }
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    Percentiles(state, us);
}

}  // namespace

// A single iteration carries all 2000 exchanges; the figures are read from its counters, not from
// its time.
BENCHMARK(BM_RoundTripPort)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripBlocking)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& port = reporter.byFunction["BM_RoundTripPort"].counters;
    auto& plain = reporter.byFunction["BM_RoundTripBlocking"].counters;
    // Exits with 1 when either benchmark left no counters, as happens when it stopped before
    // Percentiles.
    if (port.empty() || plain.empty()) return 1;
    std::printf("\n12-byte request, 20-byte reply, %d exchanges through a pseudo-terminal:\n", kExchanges);
    // The ratio is port over blocking and is shown as 0 when the blocking figure is 0.
    for (const char* key : {"median_us", "p99_us"})
        std::printf("  %-10s port %8.1f us  blocking read/write %8.1f us  ratio %.2f\n", key, port[key], plain[key],
                    plain[key] > 0 ? port[key] / plain[key] : 0.0);
    return 0;
}
