// The oscilloscope view's records and traces: recording into and loading the
// record store, the traces, and a trace's value in a record.
#include <QLineEdit>
#include <algorithm>

#include "controls/Scope.h"
#include "controls/ScopeLive.h"
#include "ui/MessageBox.h"

namespace {
// The name of a lambda trace that shows an air-fuel ratio.
constexpr const char* kAfrTraceName = "AFR";
}  // namespace

// Mouse tracking delivers moves without a pressed button; the opaque-paint attribute tells Qt not
// to erase the background first, so painting must cover the whole widget.
TScope::TScope(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TScope::~TScope() = default;

// The store is reset before the view: scroll back to the start, zoom 1, and both markers unset as
// -1.
void TScope::StartRecording(TSamplePeriodMs period, TRecordSize size) {
    records_.Start(period, size);
    Scroll = 0;
    zoom_ = 1;
    MarkerA = MarkerB = -1;
}

// A paused scope drops the record instead of storing it, and Add refuses it while no record size
// is set; redraw lets the caller batch several records into one repaint.
void TScope::AddSample(const std::uint8_t* record, bool redraw) {
    if (Paused || !records_.Add(record)) return;
    if (redraw) Redraw();
}

void TScope::ClearSamples() {
    records_.ClearCount();
    redrawCountdown_ = zoom_;  // the next live record draws at once
    Redraw();
}

// The size is checked here so the user sees a message. An empty block, or no record size yet,
// returns true with nothing loaded; a loaded block unpauses the view at zoom 2.
bool TScope::LoadData(std::span<const std::uint8_t> block) {
    if (block.size() > kStoreSize) {
        ui::ShowMessageBox(window(), "File is to big", ui::MessageIcon::Error);
        return false;
    }
    if (block.empty() || records_.RecordSize() == 0) return true;
    records_.Load(block);
    Paused = false;
    zoom_ = 2;
    Scroll = 0;
    MarkerA = MarkerB = -1;
    Redraw();
    return true;
}

double TScope::GetDuration() const { return records_.Duration(); }

// Only the trace whose id is the AFR id, while AFR mode is on, takes the AFR name and parameters;
// any other is reset to 1 and 0, so stale AFR values never reach the view.
void TScope::AddTrace(const wykres& trace) {
    wykres added = trace;
    const bool afr = afrMode_ != TAfrMode::Off && added.id == afrId_;
    added.showsAfr = afr;
    added.afrParameter1 = afr ? afrParameter1_ : 1.0;
    added.afrParameter2 = afr ? afrParameter2_ : 0;
    if (afr) added.name = kAfrTraceName;
    traces_.push_back(std::move(added));
}

void TScope::ClearTraces() { traces_.clear(); }

// The first trace with the id; the pointer points into traces_, so a later AddTrace may invalidate
// it.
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

// Missing ids are skipped. A trace leaving AFR gets back the name given to SetLambdaTraceInfo, so
// that call must come first; its AFR parameters stay. The mode is also kept for traces added
// later.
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
        t->name = kAfrTraceName;
        t->afrParameter1 = p1;
        t->afrParameter2 = p2;
        t->showsAfr = true;
    };
    afrMode_ = mode;
    afrId_ = mode == TAfrMode::FirstTrace ? id1 : mode == TAfrMode::SecondTrace ? id2 : 0;
    afrParameter1_ = p1;
    afrParameter2_ = p2;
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

// The indices come from the list as it is now, so after traces are added or cleared they hold
// until this runs again.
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

// An unknown trace or record gives 0. The combined pair is used only for the first id's trace and
// only when both ids were found; decoding overwrites lastRecord_ and bands_ with this record's
// status and bands.
long double TScope::DecodeSample(int traceIndex, int recordIndex, int height) {
    const std::span<const std::uint8_t> record = records_.Record(recordIndex);
    if (traceIndex < 0 || traceIndex >= int(traces_.size()) || record.empty()) return 0;
    const wykres& t = traces_[traceIndex];
    std::optional<std::pair<int, int>> combinedWords;
    if (combined_ && t.id == combinedId1_ && combinedIndex1_ >= 0 && combinedIndex2_ >= 0)
        combinedWords = std::pair(traces_[combinedIndex1_].offset, traces_[combinedIndex2_].offset);
    return DecodeScopeSample(record, t, height, combinedWords, lastRecord_, bands_);
}
