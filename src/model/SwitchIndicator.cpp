// The switch panel as the main window draws it: the gas-level lamps and the
// blinking phase of the change-over button, from the level byte of a live
// frame and the work mode.
#include <initializer_list>

#include "model/Sterownik.h"

namespace {

// Tests the blink counter, then advances it; it restarts at 100.
bool Blink(int& counter, int period) {
    const bool on = counter % period == 0;
    if (++counter >= 100) counter = 0;
    return on;
}

bool OneOf(int v, std::initializer_list<int> values) {
    for (int x : values)
        if (v == x) return true;
    return false;
}

}  // namespace

void TSterownik::ApplyLevelIndicator(std::uint8_t levelByte) {
    TTransmisjaBiezaca& t = transmission_;
    IndicatorState& s = indicator_;
    // The highest set bit of bits 0-4 wins; none keeps the level shown before.
    for (int n = 0; n <= 4; ++n)
        if (levelByte >> n & 1) t.indicatorLevel = n;
    t.reportedIndicatorLevel = t.indicatorLevel;

    // The panel kind follows the controller's first version number.
    const int panel = controllerInfo_.versionMajor;
    if (t.workMode == wmPetrol && !OneOf(panel, {0, 1, 2, 3, 4, 6}))
        t.indicatorLevel = t.reportedIndicatorLevel = -1;

    int phase = 0;
    const bool engineAtRest = t.engineStopped && GetLiveParameter(1).value == 0 && t.ignition == 2;
    if (t.gasPressureMinimum) {
        phase = Blink(s.pressureCounter, 30);
    } else if (t.workMode == wmPetrol && engineAtRest) {
        phase = Blink(s.stoppedCounter, 3);
        if (OneOf(panel, {5, 8})) t.indicatorLevel = -1;
    } else if (t.workMode == wmPetrol) {
        s.gasModeMemory = false;
        if (t.petrolRequest) {
            if (OneOf(panel, {5, 8})) {
                t.indicatorLevel = -1;
                phase = Blink(s.petrolRequestCounter, 15);
            }
        } else if (OneOf(panel, {5, 8, 19})) {
            t.indicatorLevel = -1;
        }
    } else if (t.workMode == wmGas) {
        s.gasModeMemory = true;
        phase = 1;
    } else if (t.workMode == wmWaiting) {
        phase = Blink(s.waitingCounter, 3);
        if (OneOf(panel, {5, 8})) t.indicatorLevel = -1;
    } else if (t.workMode == wmSwitchingOver) {
        phase = s.gasModeMemory ? 0 : 1;
    }
    t.buttonLampPhase = phase;

    if (t.ignition != 2) {
        t.indicatorLevel = -1;
        t.buttonLampPhase = 0;
    }
}
