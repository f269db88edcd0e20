#include "sim/IdleEngine.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr std::uint8_t kChangeOver = 1, kIdleMultiplier = 15;
// The ECU cannot trim beyond four times its base time.
constexpr double kLeanestMixture = 0.25;
// A cylinder with less than 30 % of its fuel at idle misfires; each one costs this share
// of the speed per cylinder of the engine.
constexpr double kMisfireDose = 0.3, kMisfireLoss = 1.4;
}  // namespace

IdleEngine::IdleEngine(Controller& controller, IdleEngineModel model)
    : controller_(controller), model_(model), multiplier_(controller.memory().area(8)[54]), trim_(model.petrolMs) {
    controller_.engineScript = [this](EngineState& e, Micros now) { frame(e, now); };
    // The change-over request works as the switch panel's button: it toggles the fuel.
    controller_.on(4, kChangeOver, kChangeOver, [this](const Request& r, Answer& a) {
        if (r.data.size() != 1) return;
        const bool petrol = controller_.engine().mode == WorkMode::Petrol || controller_.engine().mode == WorkMode::Waiting;
        controller_.startSwitch(petrol ? WorkMode::Gas : WorkMode::Petrol, r.time);
        controller_.reply(a, r, r.data);
    });
    controller_.on(4, kIdleMultiplier, kIdleMultiplier, [this](const Request& r, Answer& a) {
        if (r.data.size() != 1) return;
        multiplier_ = r.data[0];
        controller_.reply(a, r, r.data);
    });
}

IdleEngine::~IdleEngine() { controller_.engineScript = nullptr; }

void IdleEngine::frame(EngineState& e, Micros now) {
    const IdleEngineModel& m = model_;
    const unsigned cylinders = std::min(m.cylinders, 8u);
    const bool onGas = e.mode == WorkMode::Gas;
    const double gasDose = multiplier_ / m.matchingMultiplier;

    // Each cylinder's fuel, relative to what the ECU's time gives on petrol.
    double dose[8] = {};
    for (unsigned k = 0; k < cylinders; ++k)
        if (!onGas || !(e.gasChannelMask >> k & 1)) dose[k] += 1;
    if (onGas)
        for (unsigned i = 0; i < 8; ++i)
            if ((e.gasChannelMask >> i & 1) && m.gasCylinder[i] < cylinders) dose[m.gasCylinder[i]] += m.gasFlow[i] * gasDose;
    double mixture = 0;
    for (unsigned k = 0; k < cylinders; ++k) mixture += dose[k];
    mixture = cylinders ? mixture / cylinders : 1;

    // The ECU's trim moves towards the time that makes the mixture right.
    const double target = m.petrolMs / std::max(mixture, kLeanestMixture);
    const double dt = last_ < 0 ? 0 : double(now - last_);
    last_ = now;
    trim_ += (target - trim_) * (1 - std::exp(-dt / double(std::max<Micros>(m.settleTime, 1))));
    unsigned misfiring = 0;
    for (unsigned k = 0; k < cylinders; ++k) misfiring += dose[k] * trim_ < kMisfireDose * m.petrolMs;

    std::uniform_real_distribution<double> noise(-m.noiseMs, m.noiseMs);
    const double swing = (frames_++ & 1) ? 1 : -1;
    for (unsigned c = 0; c < 8; ++c) {
        e.petrolTime[c] = c < cylinders ? std::max(0.0, trim_ * (1 + swing * m.petrolWobble[c]) + noise(random_)) : 0;
        e.gasTime[c] = trim_ * gasDose * m.gasFlow[c];
    }
    e.rpm = cylinders ? std::max(0.0, m.idleRpm * (1 - kMisfireLoss * misfiring / cylinders)) : 0;

    // The calibration block: which petrol injectors fired in the last cycle
    // (bit n set: channel n + 1 did not) and the controller's multipliers.
    const unsigned fired = m.injectionType == 0 ? 1 : m.injectionType == 1 ? cylinders / 2 : cylinders;
    e.petrolActivityMask = std::uint8_t(0xFF << fired);
    e.calibrationValues = {std::uint8_t(multiplier_), controller_.memory().area(8)[55], 128, 128,
                           std::uint8_t(std::min(255.0, e.gasTime[0] * 100))};
    if (script) script(e, now);
}

}  // namespace sim
