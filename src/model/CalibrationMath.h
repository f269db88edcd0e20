#pragma once
// The small arithmetic of the automatic calibration.
#include <cmath>

namespace model::calibration {

// The running average over n samples: the accumulator holds n times the
// average and is seeded with the first sample. Returns the average before
// this sample enters it (0 when n is 0).
inline double RunningAverage(double& accumulator, int n, double sample) {
    if (accumulator == 0) accumulator = sample * n;
    const double result = n != 0 ? accumulator / n : 0;
    accumulator = accumulator - result + sample;
    return result;
}

inline double MeanOfValues(const double* values, int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    return count > 0 ? sum / count : 0;
}

// How far v lies from the reference r, in percent of r; 0 without a reference.
inline double Deviation(double r, double v) { return r > 0 ? std::fabs((r - v) * 100 / r) : 0; }

}  // namespace model::calibration
