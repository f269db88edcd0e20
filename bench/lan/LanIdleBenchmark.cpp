// Idle cost of the LAN module client: the process CPU time over 10 s with a
// client listening for announcements (its UDP listener thread asleep in
// poll, its TCP worker not yet made), against the same 10 s without one.
#include <memory>

#include "IdleCpu.h"
#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "ports/IxenConnectComm.h"

namespace {

void Idle(benchmark::State& state, bool listening) {
    platform::InstalledDispatcher dispatcher;
    std::unique_ptr<TIxenConnectComm> client;
    if (listening) {
        TIxenConnectComm::TSettings s;
        s.ListenAddress = "127.0.0.1";
        s.UDPPort = 0;
        client = std::make_unique<TIxenConnectComm>(nullptr, s);
        if (!client->Listening()) {
            state.SkipWithError("the client does not listen");
            return;
        }
    }
    bench::MeasureIdleCpu(state,
                          [&](auto span) { test_common::PumpUntil(dispatcher, [] { return false; }, span, 100); });
    client.reset();
}

void BM_IdleListeningClient(benchmark::State& state) { Idle(state, true); }
void BM_IdleNoClient(benchmark::State& state) { Idle(state, false); }

}  // namespace

BENCHMARK(BM_IdleListeningClient)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleNoClient)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return bench::ReportIdleCpu(argc, argv, "BM_IdleListeningClient", "BM_IdleNoClient", "listening LAN client",
                                "no client", 0.5);
}
