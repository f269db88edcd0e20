// The map chart's live side: every live record moves the operating-point
// cursors, adds a sample to both lambda histories and stores the gas
// pressure of the current RPM class in the model. The values come from the
// model's decoding of the same record; the record itself gives only the time
// class, the controller's map cell and the block lengths. Every index the
// chart derives is capped.
#include <algorithm>
#include <cstring>

#include "controls/MapChartCurves.h"
#include "controls/Wykres3D.h"
#include "model/LiveParameterIds.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"

namespace {

using model::live::kEngineLoad;
using model::live::kEngineSpeed;
using model::live::kGasPressure;
using model::live::kGasTemperature;
using model::live::kLambda1;
using model::live::kLambda2;
using model::live::kManifoldPressure;
using model::live::kReducerTemperature;
constexpr int kRpmPerClass = 25;
constexpr int kLastRpmClass = 250;       // 6250 RPM and above share one class
constexpr double kRpmPositionScale = 0.4;  // speed word (10 RPM) to the 256-step axis
constexpr int kRpmPositions = 256;
constexpr double kTemperatureScale = 1.98;  // 98..228 (-30..100 C) onto 0..256
constexpr std::size_t kTimeByte = 17;        // the injection time class of the status block
// The controller's own map cell (first index the RPM class, second the load
// class), part of the status block only when it is longer than 8 bytes.
constexpr std::size_t kCellColumnByte = 15, kCellRowByte = 16, kCellStatusLength = 8;
// A map-row block carrying one 25-cell column of a map (kind, index, cells):
// such frames come in bursts while the controller sends its maps, and only
// the lambda strip is redrawn for them.
constexpr int kMapColumnBlockLength = 27;
constexpr int kBlocksBeforeMapRow = 3;  // sensors, injection times, OBD

// The length byte of the map-row block, or -1 when the record's lengths run
// past its end.
int MapRowBlockLength(const std::uint8_t* record) {
    std::size_t at = model::kLiveModeByte + record[model::kLiveStatusLength];
    for (int block = 0; block < kBlocksBeforeMapRow && at < model::kLiveRecordSize; ++block) at += record[at] + 1u;
    return at < model::kLiveRecordSize ? record[at] : -1;
}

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
    const bool stripOnly = MapRowBlockLength(frame) == kMapColumnBlockLength;
    std::memcpy(frameCopy_.data(), frame, frameCopy_.size());
    const int composed = framesComposed_;
    SetOperatingPoint();
    if (framesComposed_ != composed) return;  // the cursors moved: the frame is new already
    if (stripOnly)
        PaintLambdaStripOnly();
    else
        PaintFrame();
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
    bool cellMoved = false;
    if (cursorFollow_ && frameCopy_[model::kLiveStatusLength] > kCellStatusLength) {
        const int column = frameCopy_[kCellColumnByte], row = frameCopy_[kCellRowByte];
        if (column != gridCursor_.column || row != gridCursor_.row) {
            gridCursor_ = {column, row, Pro() ? row : static_cast<int>(d * 0.125)};
            cellMoved = true;
        }
    }
    const bool moved = !pointDrawn_ || f != rpmPosition_ || e != load_ || d != time_ || x != curveX_;
    rpmPosition_ = f, load_ = e, time_ = d, curveX_ = x;
    pointDrawn_ = true;
    // The scene does not depend on the operating point: the overlays suffice.
    if (moved || cellMoved) PaintFrame();
}
