// Live frames (class 3) and the fuel switching they report.
#include "sim/Controller.h"

namespace sim {

namespace {
// Bit 5 of the request code asks for the calibration block.
constexpr std::uint8_t kCalibrationRequest = 0x20;
}  // namespace

void Controller::onLiveFrame(const Request& r, Answer& a) {
    if (!r.data.empty()) return;
    advance(r.time);
    engine_.calibrationAsked = r.message & kCalibrationRequest;
    if (engineScript) engineScript(engine_, r.time);
    LiveFrameOptions options = identity_.liveFrameOptions();
    options.session = session_;
    options.calibrationBlock = (r.message & kCalibrationRequest) || engine_.calibrationMode != 0;
    reply(a, r, buildLiveData(engine_, options));
}

void Controller::startSwitch(WorkMode target, Micros now) {
    if (target == WorkMode::Gas) {
        if (engine_.mode == WorkMode::Gas) return;
        engine_.mode = WorkMode::SwitchingOver;
        gasPending_ = true;
        gasAt_ = now + switchOverTime;
    } else {
        engine_.mode = target;
        gasPending_ = false;
    }
}

void Controller::advance(Micros now) {
    if (gasPending_ && now >= gasAt_) {
        gasPending_ = false;
        engine_.mode = WorkMode::Gas;
    }
}

}  // namespace sim
