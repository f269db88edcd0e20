// The oscilloscope view's records and traces: the store, live recording,
// loading, and the decoding of one trace's value from one record.
#include <QLineEdit>
#include <algorithm>
#include <cstring>

#include "controls/Scope.h"
#include "ui/MessageBox.h"

namespace {

// Record bytes the view reads besides the traces' own.
constexpr int kStatusLength = 7;
constexpr int kModeByte = 8;
constexpr int kStateByte = 9;
constexpr int kWorkState = 10;
constexpr int kWorkData = 11;
constexpr int kLampFlagsAfterStatus = 8 + 10;  // 8 + L + 10

// Deflection scales of the decoding types, in counts per band height.
constexpr long double kNibbleStep = 0.25;
constexpr long double kByteRange = 256;
constexpr long double kWordRange = 1024;
constexpr long double kTenthScale = 0.1;
constexpr long double kPressureScale = 0.04;
constexpr long double kSignedByteScale = 0.8;

}  // namespace

TScope::TScope(QWidget* parent)
    : QWidget(parent), bandColour1_(ui::Rgb(242, 121, 0)), bandColour2_(ui::Rgb(255, 0, 0)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TScope::~TScope() = default;

void TScope::StartRecording(TSamplePeriodMs period, TRecordSize size) {
    loadedBytes_ = 0;
    period_ = period.value;
    recordSize_ = size.value;
    live_ = true;
    recordCount_ = 0;
    Scroll = 0;
    zoom_ = 1;
    MarkerA = MarkerB = -1;
    store_.fill(0);
}

void TScope::AddSample(const std::uint8_t* record, bool redraw) {
    if (Paused || recordSize_ <= 0 || !record) return;
    ++recordCount_;
    if (std::size_t(recordCount_) * std::size_t(recordSize_) > kStoreSize - std::size_t(recordSize_)) recordCount_ = 0;
    std::memcpy(store_.data() + std::size_t(recordCount_) * std::size_t(recordSize_), record, std::size_t(recordSize_));
    if (redraw) Redraw();
}

void TScope::ClearSamples() {
    recordCount_ = 0;
    redrawCountdown_ = zoom_;  // the next live record draws at once
    Redraw();
}

bool TScope::LoadData(std::span<const std::uint8_t> block) {
    if (block.size() > kStoreSize) {
        ui::ShowMessageBox(window(), "File is to big", ui::MessageIcon::Error);
        return false;
    }
    if (block.empty() || recordSize_ == 0) return true;
    live_ = false;
    Paused = false;
    loadedBytes_ = block.size();
    zoom_ = 2;
    Scroll = 0;
    MarkerA = MarkerB = -1;
    std::copy(block.begin(), block.end(), store_.begin());
    Redraw();
    return true;
}

double TScope::GetDuration() const { return recordCount_ * double(period_) * 0.001; }

void TScope::AddTrace(const wykres& trace) {
    wykres added = trace;
    added.showsAfr = false;
    added.afrParameter1 = 1.0;
    added.afrParameter2 = 0;
    traces_.push_back(std::move(added));
}

void TScope::ClearTraces() { traces_.clear(); }

wykres* TScope::FindTrace(int id) {
    const auto it = std::find_if(traces_.begin(), traces_.end(), [id](const wykres& t) { return t.id == id; });
    return it == traces_.end() ? nullptr : &*it;
}

TScopeTraceStyle TScope::GetTraceStyle(int id) const {
    for (const auto& t : traces_)
        if (t.id == id) return {int(t.gain), t.colour, t.verticalPosition, t.visible};
    return {};
}

void TScope::SetLambdaTraceInfo(int id1, int id2, double scale, const std::string& name1, const std::string& name2) {
    lambdaId1_ = id1;
    lambdaId2_ = id2;
    lambdaScale_ = scale;
    lambdaName1_ = name1;
    lambdaName2_ = name2;
}

void TScope::SetAfrTraces(int id1, int id2, TAfrMode mode, double p1, double p2) {
    wykres* first = FindTrace(id1);
    wykres* second = FindTrace(id2);
    const auto restore = [](wykres* t, const std::string& name) {
        if (!t) return;
        t->name = name;
        t->showsAfr = false;
    };
    const auto toAfr = [&](wykres* t) {
        if (!t) return;
        t->name = "AFR";
        t->afrParameter1 = p1;
        t->afrParameter2 = p2;
        t->showsAfr = true;
    };
    afrMode_ = mode;
    switch (mode) {
        case TAfrMode::Off:
            restore(first, lambdaName1_);
            restore(second, lambdaName2_);
            break;
        case TAfrMode::FirstTrace:
            toAfr(first);
            restore(second, lambdaName2_);
            break;
        case TAfrMode::SecondTrace:
            toAfr(second);
            restore(first, lambdaName1_);
            break;
    }
}

void TScope::SetCombinedTraces(int id1, int id2, bool enabled) {
    combined_ = enabled;
    combinedId1_ = id1;
    combinedId2_ = id2;
    combinedIndex1_ = combinedIndex2_ = -1;
    for (int i = 0; i < int(traces_.size()); ++i) {  // the last trace of an id wins
        if (traces_[i].id == id1) combinedIndex1_ = i;
        if (traces_[i].id == id2) combinedIndex2_ = i;
    }
}

long double TScope::DecodeSample(int traceIndex, int recordIndex, int height) {
    if (traceIndex < 0 || traceIndex >= int(traces_.size()) || recordIndex < 0 || recordSize_ <= 0) return 0;
    const std::size_t size = std::size_t(recordSize_);
    const std::size_t start = std::size_t(recordIndex) * size;
    if (start + size > kStoreSize) return 0;
    const std::uint8_t* r = store_.data() + start;
    // Every byte the decoding reads stays inside the record.
    const auto at = [r, size](long i) -> int { return i >= 0 && std::size_t(i) < size ? r[i] : 0; };

    const int statusLength = at(kStatusLength);
    lastRecord_.mode = at(kModeByte) & 3;
    lastRecord_.ignition = at(kStateByte) & 1;
    lastRecord_.workState = at(kWorkState);
    lastRecord_.workData = at(kWorkData);
    const int lampFlags = at(kLampFlagsAfterStatus + statusLength);
    for (int bit = 4; bit >= 0; --bit)
        if (lampFlags >> bit & 1) {
            lastRecord_.lampLevel = bit;
            break;
        }
    lastRecord_.lastByte = at(long(size) - 1);
    lastRecord_.secondLastByte = at(long(size) - 2);

    const wykres& t = traces_[traceIndex];
    const int b = at(t.offset);
    const int b1 = at(long(t.offset) + 1);
    const int b0 = at(long(t.offset) - 1);
    const long double h = height;
    const long double gain = t.gain;
    const auto word = [&](const wykres& of) { return at(of.offset) + 256 * at(long(of.offset) + 1); };
    if (t.type >= 0 && t.type <= 7) {
        const int bit = b >> t.type & 1;
        return height == 0 ? bit : bit * h;
    }
    switch (t.type) {
        case 8: return height == 0 ? (b & 0x0F) : h * (b & 0x0F) * kNibbleStep * gain;
        case 9: return height == 0 ? (b >> 4) : h * (b >> 4) * kNibbleStep * gain;
        case 10: return height == 0 ? b : h * b / kByteRange * gain;
        case 11: {
            long double value = b + 256 * b1;
            if (combined_ && t.id == combinedId1_ && combinedIndex1_ >= 0 && combinedIndex2_ >= 0)
                value = word(traces_[combinedIndex1_]) + word(traces_[combinedIndex2_]);
            return height == 0 ? value : h * value / kWordRange * gain;
        }
        case 12: return height == 0 ? b - b0 : h * (b - b0) / kByteRange * gain;
        case 19: return height == 0 ? b + 256 * b1 : h * (b + 256 * b1) / kWordRange * gain * kTenthScale;
        case 110: return height == 0 ? b + 256 * b1 : h * (b + 256 * b1) / kWordRange * gain * kPressureScale;
        case 10000: return b;
        case -3: {
            const long double value = ((b == 0 ? 128 : b) - 128) * kSignedByteScale;
            return height == 0 ? value : value * h / kByteRange * gain;
        }
        case -1: {
            static constexpr ui::TColor kModeColours[4] = {ui::Rgb(242, 121, 0), ui::Rgb(128, 0, 128),
                                                           ui::Rgb(255, 0, 255), ui::Rgb(0, 255, 255)};
            const int mode = b & 3;
            bandColour1_ = mode == 3 && (b & 0x80) ? ui::Rgb(252, 209, 131) : kModeColours[mode];
            return 0;
        }
        case -2:
            bandFlag_ = (b & 0x60) != 0;
            bandColour2_ = bandFlag_ ? ui::Rgb(255, 0, 0) : ui::Rgb(192, 220, 192);
            return 0;
        default: return 0;
    }
}
