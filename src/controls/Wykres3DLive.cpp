// The map chart's live side: every live record moves the operating-point
// cursors, adds a sample to both lambda histories and stores the gas
// pressure of the current RPM class in the model. The values come from the
// model's decoding of the same record, so the chart never reads frame bytes
// at positions of its own; every index it derives is capped.
#include <algorithm>
#include <cstring>

#include "controls/MapChartCurves.h"
#include "controls/Wykres3D.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"

namespace {

// Live parameter ids of the model.
constexpr int kEngineSpeed = 1, kEngineLoad = 2, kManifoldPressure = 3, kGasPressure = 4, kReducerTemperature = 5,
              kGasTemperature = 6, kLambda1 = 7, kLambda2 = 8;
constexpr int kRpmPerClass = 25;
constexpr int kLastRpmClass = 250;       // 6250 RPM and above share one class
constexpr double kRpmPositionScale = 0.4;  // speed word (10 RPM) to the 256-step axis
constexpr int kRpmPositions = 256;
constexpr double kTemperatureScale = 1.98;  // 98..228 (-30..100 C) onto 0..256
constexpr std::size_t kTimeByte = 17;        // the injection time class of the status block

}  // namespace

void TWykres3D::FeedLiveFrame(const std::uint8_t* frame) {
    if (!Model || !frame) return;
    const auto raw = [this](int id) { return Model->GetLiveParameter(id).rawValue; };
    reducerTemperature_ = (raw(kReducerTemperature) & 0xFF) - 128;
    lambda_[0][static_cast<std::size_t>(lambdaPosition_)] = static_cast<std::uint8_t>(raw(kLambda1) / 4);
    lambda_[1][static_cast<std::size_t>(lambdaPosition_)] = static_cast<std::uint8_t>(raw(kLambda2) / 4);
    lambdaPosition_ = (lambdaPosition_ + 1) % kLambdaSamples;
    const int rpm = raw(kEngineSpeed) * 10;
    const int rpmClass = std::clamp(rpm / kRpmPerClass, 0, kLastRpmClass);
    auto& samples = Model->images().rpmSamples;
    samples[0][rpmClass] = static_cast<std::uint32_t>(raw(kGasPressure) + raw(kManifoldPressure));
    samples[1][rpmClass] = static_cast<std::uint32_t>(raw(kGasPressure));
    if (!isVisible()) return;
    std::memcpy(frameCopy_.data(), frame, frameCopy_.size());
    SetOperatingPoint();
    update();
}

void TWykres3D::SetOperatingPoint() {
    if (!Model) return;
    const auto raw = [this](int id) { return Model->GetLiveParameter(id).rawValue; };
    const int f = std::min(static_cast<int>(kRpmPositionScale * raw(kEngineSpeed)), kRpmPositions);
    int e = raw(kEngineLoad);
    if (Setting(31) & 2) {
        e = raw(kManifoldPressure);
        if (Setting(0) == 1) e /= 2;
    }
    e = std::clamp(e, 0, 100);
    const int d = std::min<int>(frameCopy_[kTimeByte], timeRange_);
    int x = curveX_;
    if (view_ == mvCorrection) {
        if (series_[bReducerTemp].state)
            x = static_cast<int>(((raw(kReducerTemperature) & 0xFF) - 98) * kTemperatureScale);
        else if (series_[bGasTemp].state)
            x = static_cast<int>(((raw(kGasTemperature) & 0xFF) - 98) * kTemperatureScale);
        else
            x = Setting(31) & 4 ? raw(kGasPressure) / 2 : raw(kGasPressure);
        x = std::clamp(x, 0, kRpmPositions);
    }
    if (pointDrawn_ && f == rpmPosition_ && e == load_ && d == time_ && x == curveX_) return;
    rpmPosition_ = f, load_ = e, time_ = d, curveX_ = x;
    pointDrawn_ = true;
    Render();
}
