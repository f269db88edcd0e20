// Entry point that a live frame calls into the automatic calibration, built
// with its own work. Until then it does nothing.
#include "model/Sterownik.h"

// The calibration work builds it: one step of the calibration machine per frame.
void TSterownik::RunCalibrationStep(std::int32_t) {}
