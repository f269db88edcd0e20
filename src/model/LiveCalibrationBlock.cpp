// The calibration block at the end of a live frame: the controller's
// calibration mode, which petrol injectors fired, and five measured values.
#include "model/LiveRecord.h"
#include "model/Sterownik.h"

namespace {

// Sequential (0), semi-sequential (1) or full-group (2) petrol injection,
// from how many of the c cylinders fired in this engine cycle; -1 when the
// count fits none of them.
int InjectionType(int active, int cylinders) {
    if (active == 1) return 0;
    if (active == cylinders / 2 || active == 2) return 1;
    if (active == cylinders) return 2;
    return -1;
}

}  // namespace

void TSterownik::DecodeCalibrationBlock(const model::ReceivedBytes& frame, std::size_t pos) {
    TTransmisjaBiezaca& t = transmission_;
    t.calibrationMode = 0;
    t.injectionType = -1;
    for (double& v : t.calibrationValues) v = 0;
    // The block exists only when its length byte is not the frame's last byte.
    if (pos + 1 >= frame.size() || frame[pos] == 0) return;

    t.calibrationMode = frame[pos + 1];
    const std::uint8_t inactive = frame[pos + 5];  // bit n: channel n + 1 did not fire
    const int cylinders = GetSetting(1).value;
    int active = 0;
    for (int n = 0; n < cylinders; ++n)
        if (n >= 8 || !(inactive >> n & 1)) ++active;
    const double speed = GetLiveParameter(1).value;
    if (speed > 0 && speed < 1200) t.injectionType = InjectionType(active, cylinders);

    t.calibrationValues[0] = frame[pos + 6] * 0.01;
    t.calibrationValues[1] = frame[pos + 7] * 0.01;
    t.calibrationValues[2] = frame[pos + 8] / 128.0;
    t.calibrationValues[3] = frame[pos + 9] / 128.0;
    t.calibrationValues[4] = frame[pos + 10] * 0.01;
}
