// Idle cost of an open port: the process CPU time over 10 s of an open, idle
// COM port (its comm thread, the driver's I/O thread and the speed timer's
// wait thread all asleep), against the same 10 s with no port open.
#include "BenchPort.h"
#include "IdleCpu.h"

namespace {

void Idle(benchmark::State& state, bool open) {
    bench_port::PortOnPty fixture;
    if (open && !fixture.port->Open()) {
        state.SkipWithError("the port did not open");
        return;
    }
    bench::MeasureIdleCpu(state, [&](auto span) { fixture.pumpUntil([] { return false; }, span); });
}

void BM_IdleOpenPort(benchmark::State& state) { Idle(state, true); }
void BM_IdleNoPort(benchmark::State& state) { Idle(state, false); }

}  // namespace

BENCHMARK(BM_IdleOpenPort)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleNoPort)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return bench::ReportIdleCpu(argc, argv, "BM_IdleOpenPort", "BM_IdleNoPort", "open port", "no port", 1.0);
}
