/*
 * Converts a sensor voltage to AFR along the straight line through the two active points, which
 * are reset from the default points, and describes that line's slope per hundredth of a volt.
 */
#include "controls/Afr.h"

#include "util/DelphiFormat.h"

TAfr::TAfr() { RestoreDefaults(); }

void TAfr::RestoreDefaults() {
    Voltage1 = DefaultVoltage1;
    Afr1 = DefaultAfr1;
    Voltage2 = DefaultVoltage2;
    Afr2 = DefaultAfr2;
}

double TAfr::VoltageSpan() const {
    const double span = Voltage2 - Voltage1;
    return span == 0 ? 1 : span;
}

double TAfr::AfrSpan() const { return Afr2 - Afr1; }

double TAfr::ToAfr(double voltage) const {
    const double slope = AfrSpan() / VoltageSpan();
    // The intercept is taken through point 2. With the defaults the slope is 15.04 / 5 = 3.008, so
    // 2.5 V gives 7.52 + 22.39 - 15.04 = 14.87.
    return voltage * slope + Afr2 - slope * Voltage2;
}

std::string TAfr::Describe() const {
    constexpr double kHundredthOfAVolt = 0.01;
    const double slope = AfrSpan() / VoltageSpan();
    return util::FormatFloat("0.00 [V]", VoltageSpan() / VoltageSpan() * kHundredthOfAVolt) + " -> " +
           util::FormatFloat("0.00 [AFR]", slope * kHundredthOfAVolt);
}
