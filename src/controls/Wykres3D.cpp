/*
 * Drives the map chart's non-drawing logic: it builds the button column, holds colours and texts,
 * switches views and animates the 3-D turn, and runs the map analysis. Settings are read and
 * written straight in the model's settings image, masked to one byte. Each change of state ends in
 * Render (rebuilds the scene) or PaintFrame (repaints only the live frame), followed by update()
 * where the widget must repaint. Edits reach the owner through Notify, and a locked chart refuses
 * them through RefuseEdit.
 */
#include "controls/Wykres3D.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <array>

#include "controls/MapChartCurves.h"
#include <QLineEdit>

#include "controls/Suwak.h"
#include "model/Sterownik.h"
#include "ui/Beep.h"

namespace {

// One bit per TMapView value, 0..6.
constexpr unsigned kAllViews = 0x7F;
constexpr unsigned kAllButCorrection = kAllViews & ~(1u << mvCorrection);
constexpr unsigned View(int v) { return 1u << v; }
// Each tick moves tilt and turn one step; a full 0→100 tilt takes 100 ticks, about 3.5 s.
constexpr int kAnimationMs = 35;

// Language key of each text slot (0: fixed texts "PRO", "[ms]", "[Bar]").
constexpr std::array<int, TWykres3D::kTextSlots> kTextKeys = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 44, 12, 13, 0,  15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 48, 47, 49, 50, 54, 51, 53,
    0,  0,  35, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 52, 55, 56, 57, 58, 59};

}  // namespace

// A slot outside 0..kTextSlots-1 gives 0, like a fixed text, so Translate skips it.
int TWykres3D::TextKey(int slot) { return slot >= 0 && slot < kTextSlots ? kTextKeys[static_cast<std::size_t>(slot)] : 0; }

// Slots 14, 42 and 43 have key 0, so Translate never overwrites these texts. BuildColumn must come
// before SetColorA/B, which write into series_ entries that it creates.
TWykres3D::TWykres3D(QWidget* parent) : QWidget(parent) {
    texts_[14] = "PRO";
    texts_[42] = "[ms]";
    texts_[43] = "[Bar]";
    BuildColumn();
    SetColorA(kDefaultColorA);
    SetColorB(kDefaultColorB);
    SetColorC(kDefaultColorC);
    animation_ = new QTimer(this);
    animation_->setInterval(kAnimationMs);
    connect(animation_, &QTimer::timeout, this, [this] { AnimationTick(); });
    setFocusPolicy(Qt::ClickFocus);
    StartSlowTimer();
}

// The edit is disconnected and unhooked as focus proxy before its deletion, so nothing it emits
// while dying reaches this chart; the QPointer is null if its parent already deleted it.
TWykres3D::~TWykres3D() {
    painting_ = true;
    StopSlowTimer();
    if (focusEdit_) {
        focusEdit_->disconnect(this);
        setFocusProxy(nullptr);
        delete focusEdit_.data();
    }
}

void TWykres3D::BuildColumn() {
    // Buttons not set below (e.g. bThirdMap and 11..13) keep caption -1, kind Heading and viewMask
    // 0.
    series_.assign(kButtonCount, TSeries{});
    const auto set = [this](int i, int slot, TSeries::Kind kind, unsigned views, bool state = false,
                            ui::TColor colour = ui::clBlack) {
        TSeries& s = series_[static_cast<std::size_t>(i)];
        s.caption = slot;
        s.kind = kind;
        s.viewMask = views;
        s.state = state;
        s.colour = colour;
    };
    const unsigned mapViews = View(mv3DMap) | View(mvTable) | View(mvObd);
    const unsigned correction = View(mvCorrection);
    set(bCalibration, 9, TSeries::Push, kAllButCorrection);
    set(bSetup, 10, TSeries::Push, kAllButCorrection);
    set(bAdaptation, 11, TSeries::Push, kAllButCorrection);
    set(bAlgorithm, 12, TSeries::Heading, kAllButCorrection);
    set(bStandard, 13, TSeries::Option, kAllButCorrection);
    set(bPro, 14, TSeries::Option, kAllButCorrection);
    set(bCharts, 15, TSeries::Heading, mapViews);
    set(bPetrol, 16, TSeries::ColourLamp, mapViews, true);
    set(bGas, 17, TSeries::ColourLamp, mapViews, true);
    set(bBarChart, 40, TSeries::ColourLamp, View(mvTable), true, ui::Rgb(128, 0, 128));
    set(bAccRpm, 56, TSeries::Heading, correction);
    set(bRpmCorrection, 38, TSeries::Option, correction, true);
    set(bCopy, 60, TSeries::Heading, correction);
    set(bCopy12, 58, TSeries::Push, correction);
    set(bCopy21, 59, TSeries::Push, correction);
    set(bOthers, 57, TSeries::Heading, correction);
    set(bReducerTemp, 25, TSeries::ColourLamp, correction, false, ui::Rgb(0, 255, 0));
    set(bGasTemp, 26, TSeries::ColourLamp, correction, false, ui::Rgb(0, 255, 0));
    set(bGasPressure, 27, TSeries::ColourLamp, correction, false, ui::Rgb(0, 255, 0));
    set(bView, 34, TSeries::Heading, correction);
    set(bTable, 36, TSeries::TableSwitch, correction, true);
    set(bLambda, 35, TSeries::Option, correction);
    set(bObd, 37, TSeries::Option, correction);
    set(bBank, 38, TSeries::BankCycler, correction | View(mvObd), true);
    set(bErase, 30, TSeries::Heading, kAllViews);
    set(bErasePetrol, 31, TSeries::Erase, kAllViews, true);
    set(bEraseGas, 32, TSeries::Erase, kAllViews, true);
    set(bEraseCorrection, 33, TSeries::Erase, correction, false, ui::Rgb(255, 0, 0));
}

// The id is masked to its low byte, so id 256 reads slot 0; without a model every setting reads 0.
int TWykres3D::Setting(int id) const { return Model ? Model->images().settingValues[id & 0xFF] : 0; }

void TWykres3D::SetSetting(int id, int value) {
    // The value is truncated to a byte: 300 is stored as 44.
    if (Model) Model->images().settingValues[id & 0xFF] = static_cast<std::uint8_t>(value);
}

bool TWykres3D::IdleSliderAvailable() const {
    constexpr int kIdleSliderBit = 8;
    // Bit 3 in setting 118 or in the model's override: 118 = 0x48 makes the slider available.
    return (Setting(118) | (Model ? Model->ChartOptionOverride() : 0)) & kIdleSliderBit;
}

// Unlike Setting, this needs Model to be set.
mapchart::SettingsImage TWykres3D::Settings() { return mapchart::SettingsImage(Model->images().settingValues); }

bool TWykres3D::Notify(int command, int p1, int p2) {
    // With no handler the command counts as done; pending events run before the result returns.
    const bool done = !OnCommand || OnCommand(this, command, p1, p2);
    QCoreApplication::processEvents();
    return done;
}

// The table gets back its bytes from before the edit, then Refresh reanalyses and redraws it.
void TWykres3D::PutTableBack(std::span<std::uint8_t, 256> table, const std::array<std::uint8_t, 256>& before) {
    std::ranges::copy(before, table.begin());
    Refresh();
}

void TWykres3D::Beep() { ui::DefaultBeep(); }

void TWykres3D::SetBankCount(int count) {
    // Any count outside 0..2 becomes 0; with fewer than two banks the OBD display goes back to
    // bank 0.
    bankCount_ = count >= 0 && count <= 2 ? count : 0;
    if (bankCount_ < 2) obdBank_ = 0;
}

// A row count outside 0..2 falls back to 2.
void TWykres3D::SetOverlayRows(int rows) { overlayRows_ = rows >= 0 && rows <= 2 ? rows : 2; }

void TWykres3D::SetTablesHidden(bool hidden) { tablesHidden_ = hidden; }

void TWykres3D::SetReadOnly(bool on) {
    // An unchanged flag returns early, so no render and no drag is cut.
    if (readOnly_ == on) return;
    readOnly_ = on;
    // A drag begun before stops here; the column greys or lights its controller buttons.
    multiplierSlider_.grabbed = idleSlider_.grabbed = false;
    dragAnchorC_ = -1;
    Render();
}

void TWykres3D::SetWritable(bool on) {
    if (writable_ == on) return;
    writable_ = on;
    multiplierSlider_.grabbed = idleSlider_.grabbed = false;
    dragAnchorC_ = -1;
    Render();
}

void TWykres3D::RefuseEdit() {
    // Only the chart locked while not read-only tells the owner; a read-only chart, or one with no
    // handler, beeps.
    if (!readOnly_ && OnEditRefused) return OnEditRefused(this);
    Beep();
}

namespace {
// Base, lighter, lightest: each channel +80 and +160, kept at 255; red (255,0,0) gives (255,80,80)
// and (255,160,160).
void Shades(ui::TColor (&out)[3], ui::TColor c) {
    out[0] = c;
    out[1] = Vcl::Ixenctrls::TSuwak::ShadeColor(c, 80);
    out[2] = Vcl::Ixenctrls::TSuwak::ShadeColor(c, 160);
}
}  // namespace

void TWykres3D::SetColorA(ui::TColor c) {
    Shades(colourA_, c);
    // The petrol lamp and its erase button take the petrol colour too.
    series_[bPetrol].colour = series_[bErasePetrol].colour = c;
}
void TWykres3D::SetColorB(ui::TColor c) {
    Shades(colourB_, c);
    series_[bGas].colour = series_[bEraseGas].colour = c;
}
void TWykres3D::SetColorC(ui::TColor c) { Shades(colourC_, c); }
void TWykres3D::SetGridColor(ui::TColor c) { gridColour_ = c; }

void TWykres3D::SetViewMode(int view) {
    // The lamps of the view being left are saved as bit 0 petrol, bit 1 gas; the starting pairs
    // are petrol only for 3-D and both for table and OBD.
    if (view_ == mv3DMap || view_ == mvTable || view_ == mvObd)
        lampPairs_[static_cast<std::size_t>(view_)] = (series_[bPetrol].state ? 1 : 0) | (series_[bGas].state ? 2 : 0);
    view_ = view;
    const bool lambdaModel = Model && Model->IsModel41Or42();
    // Model 41/42 hides the View and Lambda buttons (shown 0).
    series_[bView].shown = series_[bLambda].shown = lambdaModel ? 0 : 1;
    if (view == mv3DMap)
        animation_->start();
    if (view == mv3DMap || view == mvTable || view == mvObd) {
        const int pair = lampPairs_[static_cast<std::size_t>(view)];
        series_[bPetrol].state = pair & 1;
        series_[bGas].state = pair & 2;
    }
    if (view == mvCorrection) {
        series_[bPetrol].state = series_[bGas].state = true;
        // A disabled option is shown grey (2) and also switched off, so it cannot stay lit.
        const auto enable = [this](int b, bool on) {
            series_[static_cast<std::size_t>(b)].shown = on ? 1 : 2;
            if (!on) series_[static_cast<std::size_t>(b)].state = false;
        };
        // RPM correction is off only for PRO (setting 63 == 1) with setting 117 below 13.
        enable(bRpmCorrection, !(Setting(63) == 1 && Setting(117) < 13));
        enable(bReducerTemp, Setting(119) & 2);
        enable(bGasTemp, Setting(119) & 4);
        enable(bGasPressure, (Setting(119) & 8) && Setting(117) > 12);
        // The first lit curve button picks the curve: reducer 1, gas temperature 2, gas pressure
        // 0; with none lit the selection stays.
        if (series_[bReducerTemp].state)
            SelectCorrectionCurve(1);
        else if (series_[bGasTemp].state)
            SelectCorrectionCurve(2);
        else if (series_[bGasPressure].state)
            SelectCorrectionCurve(0);
    }
    Render();
    update();
}

void TWykres3D::AnimationTick() {
    if (view_ != mv3DMap || (tilt_ == tiltTarget_ && turn_ == turnTarget_)) {
        animation_->stop();
        return;
    }
    // Each axis moves one unit towards its aim: the sum of the two comparisons is +1, -1 or 0.
    tilt_ += (tiltTarget_ > tilt_) - (tiltTarget_ < tilt_);
    turn_ += (turnTarget_ > turn_) - (turnTarget_ < turn_);
    Render();
    update();
}

bool TWykres3D::Turning() const { return animation_->isActive(); }

void TWykres3D::SetRotation(int tilt, int turn) {
    // Current and target are set alike, so a running tick would stop at once.
    tilt_ = tiltTarget_ = std::clamp(tilt, 0, 100);
    turn_ = turnTarget_ = std::clamp(turn, 0, 100);
    animation_->stop();
    Render();
    update();
}

void TWykres3D::Refresh() {
    AnalyseMaps();
    Render();
    update();
}

void TWykres3D::AnalyseMaps() {
    if (!Model) return;
    auto& im = Model->images();
    const int previousFlags = analysis_.adviceFlags;
    const bool previousRange = analysis_.extendedRange;
    const bool previousVerdict = analysis_.verdict != mapchart::Verdict::Good;
    const mapchart::DisplayMap previousPetrol = analysis_.petrol, previousGas = analysis_.gas;
    // The analysis cleans the maps it reads; a file shown keeps its maps as saved, a controller the link
    // cannot reach its maps as it holds them.
    mapchart::MapImage petrol(im.petrolMap), gas(im.gasMap);
    std::array<std::uint8_t, petrol.size()> petrolCopy, gasCopy;
    // Rebuilt over local copies, the images let the analysis clean what it reads without touching
    // the model.
    if (Locked()) {
        std::ranges::copy(petrol, petrolCopy.begin());
        std::ranges::copy(gas, gasCopy.begin());
        petrol = mapchart::MapImage(petrolCopy);
        gas = mapchart::MapImage(gasCopy);
    }
    analysis_ = mapchart::AnalyseMaps(petrol, gas, mapchart::ConstSettingsImage(im.settingValues), reducerTemperature_);
    // The time axis reaches 255 when setting 31 bit 0 is set or the analysis found an extended
    // range, otherwise 200.
    timeRange_ = (Setting(31) & 1) || analysis_.extendedRange ? 255 : 200;
    // The advice shows the reducer temperature and the Adaptation lamp the
    // adaptation state: both belong to the scene as well.
    const bool adaptation = Setting(184) != 0;
    // The verdict is compared only as good or not good, so a change between two bad verdicts
    // counts as no change.
    const bool changed = analysis_.adviceFlags != previousFlags || analysis_.extendedRange != previousRange ||
                         (analysis_.verdict != mapchart::Verdict::Good) != previousVerdict ||
                         reducerTemperature_ != analysedTemperature_ || adaptation != analysedAdaptation_;
    analysedTemperature_ = reducerTemperature_;
    analysedAdaptation_ = adaptation;
    // In the correction view a change does not rebuild the scene; only changed display maps
    // repaint the frame.
    if (changed && view_ != mvCorrection)
        Render();
    else if (analysis_.petrol != previousPetrol || analysis_.gas != previousGas)
        PaintFrame();  // cells collected live: the views show them now
}

// A whole table from the curve's points alone, neutral where they span nothing (points out of order), so that no
// byte of another table goes with it.
bool TWykres3D::InterpolateCurve(int curve, const std::uint8_t* settings, std::uint8_t* table) {
    // Curves 0..2 only; on any failure the caller's table is left as it was.
    if (curve < 0 || curve > 2) return false;
    std::array<std::uint8_t, 256> built;
    built.fill(mapchart::kNeutralCorrection);
    if (!mapchart::InterpolateCorrectionTable(mapchart::ConstSettingsImage(settings, 256),
                                              mapchart::kCorrectionBases[curve], built))
        return false;
    std::ranges::copy(built, table);
    return true;
}

int TWykres3D::ActiveCorrections() const {
    // With no model there are no active corrections.
    if (!Model) return 0;
    const auto& im = Model->images();
    return mapchart::ActiveCorrections(mapchart::ConstSettingsImage(im.settingValues),
                                       {mapchart::ConstMapImage(im.correctionMap1), mapchart::ConstMapImage(im.correctionMap2)});
}

void TWykres3D::SetDefaultCorrectionCurve() {
    // Nothing changes without a model or while locked.
    if (!Model || Locked()) return;
    timeRange_ = (Setting(31) & 1) || analysis_.extendedRange ? 255 : 200;
    // Only the non-PRO algorithm (setting 63 == 0) rebuilds the multiplier curve; 32 points from
    // 65 are committed, not forced.
    if (Setting(63) == 0) {
        mapchart::BuildDefaultMultiplierCurve(Settings(), timeRange_);
        CommitMultiplierCurve(65, 32, false);
    }
    Render();
}

void TWykres3D::ToggleOverlay() {
    // Render redraws the scene with or without the cell values.
    cellValues_ = !cellValues_;
    Render();
}
