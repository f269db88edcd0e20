// CPU and heap allocations of one TSterownik::SetSettingValue with its write
// request and its notifications (57, then 1), in steady state. Reference in the
// same run: the availability recomputation alone, which every change runs.
// Target: no allocation per change.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "AllocationCounter.h"
#include "RatioReport.h"
#include "model/Sterownik.h"

namespace {

// An open transport whose line is busy: requests wait in its queue, so each
// change refreshes the waiting write in place.
class BusyLink : public model::ControllerLink {
public:
    bool IsValid() const override { return true; }
    bool Open() override { return true; }
    void Close() override {}
    bool ReOpen() override { return true; }
    bool PortOpensInBackground() const override { return false; }
    bool PortHasName() const override { return false; }
    TTxQue& GetTxQue() override { return que; }
    const TTxQueItem& GetCurTxItem() const override { return current; }
    void QueItemInit(TTxQueItem&) override {}
    bool ProcessQueue() override { return true; }
    // Every request is appended and reported as sent; since ProcessQueue does nothing, only
    // ClearTxQue ever empties the queue, so requests stay waiting as on a busy line.
    bool SendPacketData(const TTxBytes& bytes, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag) override {
        TTxQueItem item;
        item.Bytes = bytes;
        item.TimeOut = timeOut;
        // A null awaited message leaves the item's Awaited at its default.
        if (awaited) item.Awaited = *awaited;
        item.ReplyPos = replyPos;
        item.Retries = retries;
        item.Tag = tag;
        que.push_back(item);
        return true;
    }
    std::uint32_t CalculateTxTimeOut(unsigned) const override { return 0; }
    void ClearTxQue() override { que.clear(); }
    void RejectReply() override {}
    std::uint32_t GetRxSpeed() const override { return 0; }
    const std::vector<unsigned char>& GetReceiveBuffer() const override { return rx; }
    void DetachAndClose() override {}

    // que holds every request; current and rx stay default and empty throughout.
    TTxQue que;
    TTxQueItem current;
    std::vector<unsigned char> rx;
};

struct Handler {
    long events = 0;
    void On(std::int32_t, void*, std::int32_t) { ++events; }
};

struct LiveModel {
    LiveModel() {
        model.Transport = &link;
        model.GetTransmission().liveData = 1;
        model.SetEventHandler(TControllerEventHandler(&handler, &Handler::On));
    }
    // The destructor body runs before any member is destroyed, so the model's own destructor finds
    // no transport set.
    ~LiveModel() { model.Transport = nullptr; }
    BusyLink link;
    Handler handler;
    // Declared last, the model is destroyed first, before the link and handler it points to.
    TSterownik model;
};

void SetSettingValue(benchmark::State& state) {
    LiveModel f;
    int value = 0;
    // Anything the first change allocates is left out of the count that starts on the next line.
    f.model.SetSettingValue(32, 150);  // warm up
    const long before = bench::Allocations();
    for (auto _ : state) {
        // value flips between 1 and 0, so setting 32 alternates 151, 150, 151 after the warm-up's
        // 150: every call is a real change, never a repeat.
        f.model.SetSettingValue(32, 150 + (value ^= 1));
    }
    state.counters["allocs_per_op"] = bench::AllocationsPerIteration(before, state);
    // Keeps the handler's count observable so the notifications cannot be optimised away.
    benchmark::DoNotOptimize(f.handler.events);
}

void RecomputeSettings(benchmark::State& state) {
    LiveModel f;
    const long before = bench::Allocations();
    // The same LiveModel setup as above, so both runs share transport, handler and live state.
    for (auto _ : state) f.model.RecomputeSettings(false);
    state.counters["allocs_per_op"] = bench::AllocationsPerIteration(before, state);
}

BENCHMARK(SetSettingValue);
BENCHMARK(RecomputeSettings);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byName;
    const double change = k["SetSettingValue"].cpuTime, recompute = k["RecomputeSettings"].cpuTime;
    // Printed only when both ran; for example, 300 ns against 100 ns gives ratio 3.00.
    if (change > 0 && recompute > 0)
        std::printf("\nSetSettingValue %.1f ns, %.3f allocations per change (target 0); "
                    "recomputation alone %.1f ns; ratio %.2f\n",
                    change, k["SetSettingValue"].counters["allocs_per_op"], recompute, change / recompute);
    return 0;
}
