#pragma once
// The two-point conversion of a wideband lambda sensor's voltage to an
// air-fuel ratio: the straight line through two (voltage, AFR) points. The
// main window holds one; both oscilloscope views convert through it.
#include <string>

class TAfr {
public:
    TAfr();

    // The AFR of a voltage on the line through the active points.
    double ToAfr(double voltage) const;
    // How much AFR one hundredth of a volt is worth, as text.
    std::string Describe() const;
    void RestoreDefaults();
    // Active voltage 2 - voltage 1; 1 when the two are equal (no division by 0).
    double VoltageSpan() const;
    double AfrSpan() const;

    double DefaultVoltage1 = 0.0;
    double DefaultAfr1 = 7.35;
    double DefaultVoltage2 = 5.0;
    double DefaultAfr2 = 22.39;
    double Voltage1, Afr1, Voltage2, Afr2;  // the active points
};
