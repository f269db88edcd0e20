// Work mode, status flags and the work state of a live frame, and the
// notifications the work-state codes raise.
#include "model/LiveRecord.h"
#include "model/Sterownik.h"

namespace {

constexpr int kStateDualFuel = 32;  // the controller burns petrol and gas together
constexpr int kStatePetrolAdding = 59;

std::uint8_t Bit(std::uint8_t byte, int n) { return static_cast<std::uint8_t>(byte >> n & 1); }

}  // namespace

void TSterownik::DecodeWorkState(const model::ReceivedBytes& frame) {
    TTransmisjaBiezaca& t = transmission_;
    const std::uint8_t mode = frame[model::kLiveModeByte];
    const std::uint8_t state = frame[model::kLiveStateByte];

    static constexpr int kModes[4] = {wmPetrol, wmWaiting, wmSwitchingOver, wmGas};
    t.workMode = controllerInfo_.bootloader ? wmPetrol : kModes[mode & 3];

    t.errors = Bit(mode, 5);
    t.secondError = Bit(mode, 6);
    t.fifthStateFlag = Bit(state, 5);
    t.anyError = t.errors || t.secondError;
    t.ignition = Bit(state, 0) ? 2 : 1;
    t.petrolRequest = Bit(state, 1);
    t.gasPressureMinimum = Bit(state, 2);
    t.engineStopped = Bit(mode, 4);

    t.workStateCode = frame[model::kLiveWorkStateCode];
    t.workStateData = frame[model::kLiveWorkStateData];
    // The dual-fuel state holds until the controller reports a code below it.
    if (t.workStateCode == kStateDualFuel) state32_ = 1;
    else if (t.workStateCode < kStateDualFuel) state32_ = 0;
    if (state32_) {
        if (IsModel41Or42()) {
            if (t.workMode != wmGas) {
                t.workMode = wmPetrolAdding;
                t.workStateCode = kStatePetrolAdding;
            }
        } else if (t.workMode == wmGas) {
            t.workMode = wmDualFuel;
        }
    }

    // Into the list's own storage (cleared when the frame began), so that a
    // steady stream of frames allocates nothing.
    AppendWorkStateReasons(t.waitReasons, t.workStateCode, t.workStateData);
    RaiseWorkStateEvents();
}

void TSterownik::RaiseWorkStateEvents() {
    TTransmisjaBiezaca& t = transmission_;
    switch (t.workStateCode) {
    case 10:
        t.lastWorkStateEvent = 1000;
        RaiseEvent(ceWorkStateEvent);
        break;
    case kStateDualFuel:
        t.lastWorkStateEvent = 1001;
        RaiseEvent(ceWorkStateEvent);
        state32Announced_ = 1;
        break;
    case 252:  // the controller changed its settings itself
        ReadSettingValues();
        if (obd_.source == osModule) ReadObdModuleSettings();
        break;
    case 253:  // back on petrol; the data byte says why
        t.lastWorkStateEvent = 253 + t.workStateData;
        RaiseEvent(ceWorkStateEvent);
        break;
    case 255:
        t.channelMask = static_cast<std::uint32_t>(t.workStateData);
        RaiseEvent(ceInjectorMaskChanged);
        break;
    default: break;
    }
    if (state32Announced_ && t.workStateCode != kStateDualFuel && t.workStateCode != 33) {
        state32Announced_ = 0;
        RaiseEvent(ceWorkStateEventEnd);
    }
}
