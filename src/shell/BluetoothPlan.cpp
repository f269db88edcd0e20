/*
 * Pure decisions with no bus: PlanDevices filters what a lookup saw, and DecideStart tells what a
 * start request does.
 */
#include "shell/BluetoothPlan.h"

namespace shell::bluetooth {

std::vector<TDevicePlan> PlanDevices(const std::vector<TDeviceSeen>& devices) {
    std::vector<TDevicePlan> plans;
    for (const TDeviceSeen& d : devices) {
        if (!d.classKnown || d.deviceClass != kControllerDeviceClass || d.address.empty()) continue;
        const TDevicePlan plan{d.address, !d.paired, !d.serialPortBound};
        if (plan.pair || plan.bindSerialPort) plans.push_back(plan);
    }
    return plans;
}

TStartDecision DecideStart(bool allowed, TPreparation current) {
    TStartDecision decision;
    decision.releaseFinished = current == TPreparation::Finished;
    const bool none = current != TPreparation::Running;
    // Example: allowed with Finished gives release and start; Running gives neither, whatever
    // allowed is.
    decision.start = allowed && none;
    return decision;
}

}  // namespace shell::bluetooth
