/*
 * Prints the live state of a bus whose controller serves OBD itself: after connecting, then after
 * a PID selection read made while short frames are injected. It shows the model's log lines, how
 * many PIDs end up selected, the short frames left and the bus log outside context 3.
 */
#include "session/InProcessFixture.h"
namespace scratch2 {
struct S : InProcessSession {
    static sim::BusConfig C() {
        auto c = InProcessSession::Config();
        // With no module on the bus, the controller's own OBD is the only source.
        c.obdModule = false;
        return c;
    }
    S() : InProcessSession(C()) {}
};
TEST_F(S, Bank) {
    bus.obdVehicle().selected = {0x0C, 0x0D};
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    printf("118=%d second=%d src=%d\n", model.GetSetting(118).value, model.HasSecondBank(), model.ObdSource());
    bus.faults().shortFrames = {0x2A, 133, 2, 1};
    // Cleared here so that the printed log starts at the PID selection read.
    bus.clearLog();
    struct L {
        void log(const std::string& t, std::uint32_t) { printf("LOG %s\n", t.c_str()); }
    } l;
    model.SetLogHandler(TControllerLogHandler(&l, &L::log));
    model.SetLogOnWireEcho(true);
    printf("ask %d\n", model.ObdReadPidSelection());
    Run(1500);
    model.SetLogHandler({});
    int sel = 0;
    for (auto& p : model.GetPids())
        sel += p.selected;
    printf("sel %d left %u\n", sel, bus.faults().shortFrames.count);
    for (auto& r : bus.log())
        if (r.request.context() != 3) printf("%.3f %s\n", r.request.time / 1e6, r.text.c_str());
}
}  // namespace scratch2
