// A controller firmware upload over the pseudo-terminal paced at 19200 baud:
// the time from the reset into the bootloader to the last acknowledgement,
// against the least time the same exchanges need on the line: the paced
// bytes (the simulator paces its answers; the PC's writes reach it at once),
// the controller's answer delay per answered request, and the one fixed
// wait: the controller restarts without answering the reset, so the
// identification that finds its bootloader waits in the queue until the
// reset's reply time-out has run out (that time lets the controller restart).
// The blocks themselves have no fixed waits between them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "RatioReport.h"
#include "common/FirmwareImages.h"
#include "common/PumpUntil.h"
#include "link/SerialPort.h"
#include "model/IxenConnectionLink.h"
#include "protocol/IxenPacketHeader1.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "sim/PtyServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct UploadRig {
    platform::Dispatcher dispatcher;
    sim::BusConfig config = [] {
        sim::BusConfig c;
        c.bytePeriod = sim::kBytePeriod19200;
        return c;
    }();
    sim::Bus bus{config};
    sim::PtyServer server{bus};
    std::unique_ptr<TSerialPort> port;
    std::unique_ptr<TIxenConnection> conn;
    std::unique_ptr<TSterownik> model;
    std::unique_ptr<model::IxenConnectionLink> link;
    long bytes = 0;
    bool done = false, complete = false, live = false;

    UploadRig() { platform::SetMainDispatcher(&dispatcher); }
    ~UploadRig() {
        if (model) model->Transport = nullptr;
        if (link) link->UnbindEvents();
        if (conn) conn->Close(), conn->SetCommPort(nullptr);
        link.reset();
        model.reset();
        conn.reset();
        port.reset();
        server.stop();
        platform::SetMainDispatcher(nullptr);
    }
    bool Start() {
        if (!server.start()) return false;
        port = std::make_unique<TSerialPort>(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port->SetPortName(server.path());
            port->OnReadEvents.Add(TCommTransferEvent(this, &UploadRig::Transferred));
        conn = std::make_unique<TIxenConnection>(nullptr);
        conn->SetCommPort(port.get());
        conn->SetPortName(server.path());
        model = std::make_unique<TSterownik>();
        link = std::make_unique<model::IxenConnectionLink>(*conn, *model);
        link->BindEvents();
        model->Transport = link.get();
        model->SetEventHandler(TControllerEventHandler(this, &UploadRig::Event));
        return true;
    }
    void Transferred(TComponent*, const void*, DWORD, DWORD n, TCommErrorFlags, DWORD) { bytes += long(n); }
    void Event(std::int32_t code, void* data, std::int32_t length) {
        if (code == ceLiveFrame) live = true;
        if (code == ceFirmwareDone && data && length == 4) {
            done = true;
            complete = *static_cast<std::int32_t*>(data) == itoComplete;
        }
    }
    template <class F>
    bool PumpUntil(F until, double limitSeconds) {
        return test_common::PumpUntil(dispatcher, until, std::chrono::duration<double>(limitSeconds), 20);
    }
};

void ControllerUploadOnPty(benchmark::State& state) {
    double measured = 0, least = 0, blocks = 0, fixedWait = 0;
    for (auto _ : state) {
        UploadRig rig;
        if (!rig.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        rig.model->Connect();
        if (!rig.PumpUntil([&] { return rig.live; }, 30)) {
            state.SkipWithError("no live frame");
            return;
        }
        rig.PumpUntil([] { return false; }, 3);  // the first reads after connecting
        const std::size_t from = rig.server.withBus([](sim::Bus& b) { return b.log().size(); });
        if (!rig.model->PrepareControllerImageTransfer(test_images::ControllerImage())) {
            state.SkipWithError("image refused");
            return;
        }
        // What is still on its way of the connection's traffic is not the upload's.
        rig.PumpUntil([&] { return !rig.conn->GetCurTxItem().AwaitsNothing() && false; }, 0.3);
        rig.bytes = 0;
        const auto start = Clock::now();
        if (!rig.model->ResetController()) {
            state.SkipWithError("reset not sent");
            return;
        }
        // The reset is in flight (the queue was emptied for it); its time-out is the fixed wait.
        const TTxQueItem& reset = rig.conn->GetCurTxItem();
        const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(reset.Bytes.data());
        if (reset.Bytes.size() < IxenPacketHeader1_t_::DataOffset || h->Dev.Context() != 4 || h->Message != 5) {
            state.SkipWithError("the reset is not the request in flight");
            return;
        }
        fixedWait = reset.TimeOut / 1e3;
        if (!rig.PumpUntil([&] { return rig.done; }, 120) || !rig.complete) {
            state.SkipWithError("upload did not finish");
            return;
        }
        measured = std::chrono::duration<double>(Clock::now() - start).count();
        int answered = 0;
        rig.server.withBus([&](sim::Bus& b) {
            for (std::size_t i = from; i < b.log().size(); ++i) {
                answered += b.log()[i].answered;
                blocks += b.log()[i].request.format == 1 && b.log()[i].request.context() == 2 &&
                          b.log()[i].request.message == 255;
            }
            return 0;
        });
        least = double(rig.bytes) * 11.0 / 19200.0 + answered * double(rig.config.responseDelay) / 1e6 + fixedWait;
    }
    state.counters["upload_s"] = measured;
    state.counters["least_s"] = least;
    state.counters["blocks"] = blocks;
    state.counters["fixed_wait_s"] = fixedWait;
    state.counters["ratio"] = least > 0 ? measured / least : 0;
}
BENCHMARK(ControllerUploadOnPty)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    std::printf("\n");
    for (const auto& [name, kept] : reporter.byName)
        if (name.rfind("ControllerUploadOnPty", 0) == 0)
            std::printf("controller firmware upload  %8.2f s for %.0f blocks  least %.2f s (of which the reset's wait %.2f s)"
                        "  ratio %.3f (target at most 1.10)\n",
                        kept.counters.at("upload_s"), kept.counters.at("blocks"), kept.counters.at("least_s"),
                        kept.counters.at("fixed_wait_s"), kept.counters.at("ratio"));
    return 0;
}
