// The map chart's input side: the button column, the multiplier and
// correction curve editors, the PRO multipliers and the commits that send
// every change to the owner.
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>

#include "controls/MapChartCurves.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

namespace {

// Windows key codes as the main window forwards them.
constexpr int kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kInsert = 45, kDelete = 46;
// A y of 0 marks an unused multiplier point everywhere below, so the stepping floor of 1 keeps a
// used point from turning into an unused one.
constexpr int kMultiplierMinY = 1, kMultiplierMaxY = 255;
// Correction curve values run from 64 to 192; the mouse mapping in MouseDownAt spans exactly this
// range (128 units above 64).
constexpr int kCorrectionMinY = 64, kCorrectionMaxY = 192;
// Idle multiplier bounds; the idle slider in mouseMoveEvent maps its track onto 98 + 0..60, which
// is this range.
constexpr int kIdleMin = 98, kIdleMax = 158;
// Delete puts an RPM correction cell back to 100, and Ctrl/Alt stepping stops at 50 and 150.
constexpr int kNeutralRpmCorrection = 100, kRpmCorrectionMin = 50, kRpmCorrectionMax = 150;
constexpr int kPickDistance = 5;  // pixels around a drawn 3-D curve point that select it

// Point i of the multiplier curve keeps its x in setting 64 + 2i and its y in 65 + 2i, so the
// pairs interleave. For example, point 15 uses settings 94 and 95, which is why Setting(95)
// elsewhere is the last point's y.
int MX(int i) { return 64 + 2 * i; }
int MY(int i) { return 65 + 2 * i; }

}  // namespace

// True while any of the three correction curve buttons is on; at most one of them can be on,
// because ClickButton treats them as a radio group.
bool TWykres3D::CorrectionCurveShown() const {
    return series_[bReducerTemp].state || series_[bGasTemp].state || series_[bGasPressure].state;
}

// The views that show the multiplier curve; the table view counts only while the bar chart button
// is on.
bool TWykres3D::MultiplierView() const {
    return view_ == mvBars || view_ == mvTimes || view_ == mv2DMap || view_ == mv3DMap ||
           (view_ == mvTable && series_[bBarChart].state);
}

// These buttons send a change or a command to the controller, so ClickButton refuses them while
// the chart is locked; the other buttons only change what is shown.
bool TWykres3D::ActsOnController(int button) {
    switch (button) {
        case bCalibration:
        case bSetup:
        case bAdaptation:
        case bStandard:
        case bPro:
        case bCopy12:
        case bCopy21:
        case bErasePetrol:
        case bEraseGas:
        case bEraseCorrection: return true;
        default: return false;
    }
}

void TWykres3D::ClickButton(int index) {
    // An out-of-range index is ignored; a refused click leaves every button state unchanged.
    if (index < 0 || index >= kButtonCount) return;
    if (Locked() && ActsOnController(index)) return RefuseEdit();
    TSeries& s = series_[static_cast<std::size_t>(index)];
    const bool wasOn = s.state;
    s.state = !s.state;
    // Standard and Pro exclude each other: turning one on or off always clears the other.
    if (index == bStandard || index == bPro) series_[index == bStandard ? bPro : bStandard].state = false;
    // The RPM correction and the three curve buttons behave as a radio group: every button from
    // bRpmCorrection through index 25, except the copy buttons, is cleared, then the clicked one
    // is forced on, so clicking it again leaves it on.
    if (index == bRpmCorrection || (index >= bReducerTemp && index <= bGasPressure)) {
        for (int i = bRpmCorrection; i <= 25; ++i)
            if (i != bCopy12 && i != bCopy21 && i != bCopy) series_[static_cast<std::size_t>(i)].state = false;
        s.state = true;
    }
    // A second click on RPM correction switches the bank: 1 goes to 2 when a second bank exists,
    // and any other value goes back to 1.
    if (index == bRpmCorrection && wasOn) rpmBank_ = SecondBank() && rpmBank_ == 1 ? 2 : 1;
    if (index == bTable) {
        // The table mode cycles 1, 2, 3, 1 (3 % 3 + 1 = 1); the button shows as on in modes 1 and
        // 2 only.
        tableMode_ = tableMode_ % 3 + 1;
        s.state = tableMode_ != 3;
    }
    // Only the 3-D view animates; leaving it stops the animation and resets the tilt and turn
    // targets, so the next 3-D view starts from 100/25.
    if (view_ == mv3DMap) {
        animation_->start();
    } else {
        animation_->stop();
        tiltTarget_ = 100;
        turnTarget_ = 25;
    }
    // With RPM correction shown, Table and Obd exclude each other; choosing Obd sets table mode 3,
    // which matches the Table button being off.
    if (view_ == mvCorrection && series_[bRpmCorrection].state) {
        if (index == bTable && series_[bObd].state) series_[bObd].state = false;
        if (index == bObd) {
            tableMode_ = 3;
            series_[bTable].state = false;
        }
    }
    // The OBD bank follows the RPM bank: bank 2 gives 1, and any other bank gives 0.
    if (index == bRpmCorrection && SecondBank()) obdBank_ = rpmBank_ == 2 ? 1 : 0;
    switch (index) {
        case bCalibration: Notify(mcStartCalibration, 0, 0); break;
        case bSetup: ApplySetup(); break;
        case bAdaptation: RequestAdaptation(); break;
        case bStandard: SetAlgorithm(0); break;
        case bPro: SetAlgorithm(1); break;
        case bCopy12: Notify(mcCopyBank1To2, 0, 0); break;
        case bCopy21: Notify(mcCopyBank2To1, 0, 0); break;
        case bReducerTemp: SelectCorrectionCurve(1); break;
        case bGasTemp: SelectCorrectionCurve(2); break;
        case bGasPressure: SelectCorrectionCurve(0); break;
        // The bank button cycles 0, 1, 3, 0; a value outside these goes back to 0.
        case bBank: obdBank_ = obdBank_ == 0 ? 1 : obdBank_ == 1 ? 3 : 0; break;
        case bErasePetrol: EraseFirstMap(); break;
        case bEraseGas: EraseSecondMap(); break;
        case bEraseCorrection: EraseCorrection(); break;
        default: break;
    }
    // Redrawn after every click, refused clicks excepted, because the toggles above change what is
    // drawn even when no action ran.
    Render();
}

// The curve index sent to the owner also picks the settings base from kCorrectionBases; the point
// selection moves to point 0 of the new curve.
void TWykres3D::SelectCorrectionCurve(int curve) {
    if (curve < 0 || curve > 2) return;
    Notify(mcCurveSelected, curve, 0);
    selectedCorrection_ = 0;
    correctionBase_ = mapchart::kCorrectionBases[curve];
}

// In the OBD view both erase buttons clear the OBD map sets instead of the single petrol or gas
// map.
void TWykres3D::EraseFirstMap() { Notify(view_ == mvObd ? mcEraseObdPetrolMaps : mcErasePetrolMap, 0, 0); }
void TWykres3D::EraseSecondMap() { Notify(view_ == mvObd ? mcEraseObdGasMaps : mcEraseGasMap, 0, 0); }

// Returns the settings base of the shown correction curve: each curve is 8 x/y pairs, so 16
// settings from 128, 144 or 160. Returns 0 when none is shown.
int TWykres3D::SelectedCurveButton() const {
    if (series_[bReducerTemp].state) return 144;
    if (series_[bGasTemp].state) return 160;
    if (series_[bGasPressure].state) return 128;
    return 0;
}

// Erasing the RPM correction goes to the owner with the neutral value 100. Erasing a curve resets
// its settings locally and commits all 8 points; the curve is found from the buttons, not from
// correctionBase_.
void TWykres3D::EraseCorrection() {
    if (Locked()) return;
    if (series_[bRpmCorrection].state) {
        Notify(mcEraseRpmCorrection, 100, 0);
        return;
    }
    const int base = SelectedCurveButton();
    if (!base || !Model) return;
    mapchart::ResetCorrectionCurve(Settings(), base);
    CommitCorrectionCurve(0, 8);
}

void TWykres3D::SetAlgorithm(int algorithm) {
    // Setting 63 holds the current algorithm, so choosing the one already active sends nothing.
    if (algorithm != Setting(63)) Notify(mcSetAlgorithm, algorithm, 0);
}

void TWykres3D::ApplySetup() {
    // Setup applies only when the analysis verdict is not Good and algorithm 1 is active.
    if (analysis_.verdict == mapchart::Verdict::Good || Setting(63) != 1) return;
    // Each suggestion is applied only with enough data (more than 3 idle pairs, more than 5 load
    // pairs) and only when it is nonzero; mcSetupApplied is sent even if neither was applied.
    if (analysis_.idle.pairs > 3 && analysis_.suggestedIdleMultiplier) SetIdleMultiplier(analysis_.suggestedIdleMultiplier);
    if (analysis_.load.pairs > 5 && analysis_.suggestedMultiplier) SetMultiplier(analysis_.suggestedMultiplier);
    Notify(mcSetupApplied, 0, 0);
}

void TWykres3D::RequestAdaptation() {
    if (Setting(63) != 1) return;
    // Sends 0 whenever setting 184 is nonzero; otherwise it sends 2 in the OBD view and 1
    // elsewhere.
    Notify(mcAdaptation, Setting(184) ? 0 : view_ == mvObd ? 2 : 1, 0);
}

void TWykres3D::SetMultiplier(int value) {
    // Under algorithm 1 the curve is flat: every point between the ends is cleared, and points 0
    // and 15 both get the value.
    if (Setting(63) != 1 || !Model || Locked()) return;
    // Setting 65 is MY(0), the first point's old y, read before it is overwritten below. The check
    // also keeps the division away from zero.
    if (Setting(65)) {
        // The PRO algorithm keeps its idle time reference in setting 24: the
        // calibrated idle word scaled, blended with setting 28 by 54/65.
        const long double q = static_cast<long double>(Setting(54)) / Setting(65);
        // Example: settings 54/65 = 13/65 gives q = 0.2; an idle word of 800 scaled by 0.125 is
        // 100; setting 28 = 120 gives 0.8 * 100 + 0.2 * 120 = 104.
        const long double v = (1 - q) * (Setting(52) + 256 * Setting(53)) * static_cast<long double>(0.125) + q * Setting(28);
        SetSetting(24, std::clamp(static_cast<int>(v), 0, 255));
    }
    for (int i = 1; i < mapchart::kMultiplierEnd; ++i) {
        SetSetting(MX(i), 0);
        SetSetting(MY(i), 0);
    }
    SetSetting(MX(0), 0);
    SetSetting(MY(0), value);
    // The last point's x is 255 when bit 0 of setting 31 is set or the analysis reports an
    // extended range, and 200 otherwise.
    SetSetting(MX(15), (Setting(31) & 1) || analysis_.extendedRange ? 255 : 200);
    SetSetting(MY(15), value);
    SetSetting(185, 128);
    SetSetting(186, 128);
    Notify(mcFillMultiplier, value, 0);
}

void TWykres3D::SetIdleMultiplier(int value) {
    if (Setting(63) != 1 || !Model || Locked()) return;
    // Values are clamped to 98..158, and an unchanged value writes nothing.
    value = std::clamp(value, kIdleMin, kIdleMax);
    if (value == Setting(56)) return;
    SetSetting(56, value);
    SetSetting(185, 128);
    SetSetting(186, 128);
    // Only setting 56 is written; the multiplier is refilled with the first point's y only if that
    // write succeeded.
    if (Notify(mcWriteSettings, 56, 1)) Notify(mcFillMultiplier, Setting(65), 0);
}

void TWykres3D::StepMultiplierPoint(int point, int delta) {
    if (!Model || Locked()) return;
    // With a point selected under algorithm 0, only that point moves, and only its y setting is
    // written.
    if (selectedMultiplier_ >= 0 && Setting(63) == 0) {
        if (point < 0 || point > 15) return;
        SetSetting(MY(point), std::clamp(Setting(MY(point)) + delta, kMultiplierMinY, kMultiplierMaxY));
        CommitMultiplierCurve(MY(point), 1, false);
        return;
    }
    const int before = Setting(95);
    // Otherwise every used point moves by delta; unused points (y 0) stay at 0.
    for (int i = 0; i < mapchart::kMultiplierPoints; ++i)
        if (Setting(MY(i))) SetSetting(MY(i), std::clamp(Setting(MY(i)) + delta, kMultiplierMinY, kMultiplierMaxY));
    // Under algorithm 1 only the last point's y matters. For example, 120 stepped up to 121 is put
    // back to 120, then SetMultiplier(121) rebuilds the flat curve.
    if (Setting(63) != 0) {
        const int now = Setting(95);
        SetSetting(95, before);  // SetMultiplier compares against and rebuilds from the new value
        if (now != before) SetMultiplier(now);
    } else {
        // Writes settings 65 through 96, which covers every point's y and the x values between
        // them.
        CommitMultiplierCurve(65, 32, false);
    }
}

void TWykres3D::StepCorrectionPoint(int point, int delta) {
    // A base below 128 means no curve is selected, so there is nothing to step.
    if (!Model || Locked() || correctionBase_ < 128) return;
    const int b = correctionBase_;
    // With no point selected, every used point moves and the whole curve is committed; otherwise
    // only the given point moves, and only if it is used.
    if (selectedCorrection_ < 0) {
        for (int i = 0; i < mapchart::kCorrectionPoints; ++i)
            if (const int y = Setting(b + 2 * i + 1))
                SetSetting(b + 2 * i + 1, std::clamp(y + delta, kCorrectionMinY, kCorrectionMaxY));
        CommitCorrectionCurve(0, 8);
    } else if (point >= 0 && point < 8 && Setting(b + 2 * point + 1)) {
        SetSetting(b + 2 * point + 1, std::clamp(Setting(b + 2 * point + 1) + delta, kCorrectionMinY, kCorrectionMaxY));
        CommitCorrectionCurve(point, 1);
    }
}

void TWykres3D::CommitMultiplierCurve(int first, int count, bool force) {
    if (!Model || Locked()) return;
    int selected = selectedMultiplier_;
    // A repair may reorder the points, so the selected index is passed in and taken back. force
    // widens the write range just as a repair does.
    const bool changed = mapchart::RepairMultiplierCurve(Settings(), selected) || force;
    selectedMultiplier_ = selected;
    const mapchart::CurveTable table(Model->images().multiplierTable, 256);
    // The 256-byte table is snapshotted before interpolation so it can be put back if either write
    // fails.
    std::array<std::uint8_t, 256> before;
    std::ranges::copy(table, before.begin());
    mapchart::InterpolateMultiplierTable(Settings(), table);
    const mapchart::SettingsRange r = mapchart::MultiplierWriteRange(first, count, changed);
    // The table write is sent only after the settings write succeeds; a failure of either restores
    // the snapshot.
    if (!(Notify(mcWriteSettings, r.first, r.count) && Notify(mcWriteMultiplierTable, 0, 256)))
        PutTableBack(table, before);
}

void TWykres3D::CommitCorrectionCurve(int firstPoint, int pointCount) {
    if (!Model || Locked() || correctionBase_ < 128) return;
    int selected = selectedCorrection_;
    // Sorting may move points, so the whole curve (8 points) is written instead of the edited
    // range.
    if (mapchart::SortCorrectionCurve(Settings(), correctionBase_, selected)) {
        firstPoint = 0;
        pointCount = 8;
    }
    selectedCorrection_ = selected;
    // If the settings write fails, the work page is left untouched.
    if (!Notify(mcWriteSettings, correctionBase_ + 2 * firstPoint, 2 * pointCount)) return;
    const mapchart::CurveTable table(Model->images().curveWorkPage);
    std::array<std::uint8_t, 256> before;
    std::ranges::copy(table, before.begin());
    mapchart::InterpolateCorrectionTable(Settings(), correctionBase_, table);
    const int page = SelectedCurvePage();
    // With no curve page selected (-1), the table is interpolated but neither sent nor restored.
    if (page >= 0 && !Notify(mcWriteCurveTable, page, 0)) PutTableBack(table, before);
}

int TWykres3D::SelectedCurvePage() const {
    // Page 0 is gas pressure, 1 reducer temperature and 2 gas temperature; -1 means no curve is
    // shown.
    return series_[bGasPressure].state ? 0 : series_[bReducerTemp].state ? 1 : series_[bGasTemp].state ? 2 : -1;
}

bool TWykres3D::CurvePageLocked() const {
    const int page = SelectedCurvePage();
    // A page is locked when its bit in curvePagesWritable_ is clear. For example, 0b101 leaves
    // page 1 (reducer temperature) locked. This applies only to curve editing in the correction
    // view.
    return view_ == mvCorrection && !series_[bRpmCorrection].state && page >= 0 && !(curvePagesWritable_ >> page & 1);
}

void TWykres3D::SetCurvePagesWritable(unsigned pages) {
    // The chart is redrawn only when the mask actually changes.
    if (curvePagesWritable_ == pages) return;
    curvePagesWritable_ = pages;
    Render();
}

void TWykres3D::SelectCells(int left, int top, int bottom, int right) {
    // The selection is normalised and clamped to 20 columns by 25 rows. Note the argument order:
    // left, top, bottom, right.
    rpmSelection_ = {std::clamp(std::min(left, right), 1, 20), std::clamp(std::min(top, bottom), 1, 25),
                     std::clamp(std::max(left, right), 1, 20), std::clamp(std::max(top, bottom), 1, 25)};
    // Anchor and corner keep the unsorted ends. For example, SelectCells(5, 10, 3, 2) selects
    // columns 2..5 and rows 3..10 with anchor (5, 10) and corner (2, 3), so Shift navigation grows
    // from the anchor.
    gridAnchor_ = {std::clamp(left, 1, 20), std::clamp(top, 1, 25)};
    gridCorner_ = {std::clamp(right, 1, 20), std::clamp(bottom, 1, 25)};
    Render();
}

bool TWykres3D::EditRpmCorrection(int key, Qt::KeyboardModifiers shift) {
    if (!Model || Locked()) return false;
    const bool ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier;
    const bool up = key == kUp, down = key == kDown, erase = key == kDelete;
    // Returns false for keys it does not edit, so HandleKey falls back to navigation. Ctrl+Up/Down
    // steps the selection, Alt+Up/Down steps the whole map, and Delete resets the selection (Alt
    // is ignored for Delete).
    if (!erase && !((ctrl || alt) && (up || down))) return false;
    const bool all = alt && !erase;
    // Bank 2 edits map 2 and every other bank edits map 1; bank 3 edits map 1 locally but is sent
    // to both banks.
    std::uint8_t* map = rpmBank_ == 2 ? Model->images().correctionMap2 : Model->images().correctionMap1;
    const GridSelection& g = rpmSelection_;
    bool changed = false;
    for (int c = 0; c < mapchart::kMapColumns; ++c)
        for (int r = 0; r < mapchart::kMapRows; ++r) {
            // Grid row 1 is at the top, so map row r = 25 - grid row: row 25 is r 0 and row 1 is r
            // 24. Map column c = grid column - 1.
            const bool inside = all || (c >= g.left - 1 && c <= g.right - 1 && r >= 25 - g.bottom && r <= 25 - g.top);
            if (!inside) continue;
            std::uint8_t& v = map[c * mapchart::kMapStride + r];
            if (erase) {
                v = kNeutralRpmCorrection;
                changed = true;  // Delete always writes the selection
            } else if (up && v < kRpmCorrectionMax) {
                ++v;
                changed = true;
            } else if (down && v > kRpmCorrectionMin) {
                --v;
                changed = true;
            }
        }
    // The key is still consumed when every cell was already at its limit.
    if (!changed) return true;
    // The controller's map layout: 25 rows a column, cell = column x 25 + row.
    const int first = all ? 0 : (g.left - 1) * 25 + (25 - g.bottom);
    // The range runs from the bottom-left cell to the top-right cell in storage order. For
    // example, columns 2..3 with rows 20..24 give first 26 and count 30, which includes unselected
    // rows of column 2.
    const int count = all ? 500 : (g.right - 1) * 25 + (25 - g.top) - first + 1;
    Notify(rpmBank_ == 2 ? mcWriteRpmCorrection2 : rpmBank_ == 3 ? mcWriteRpmCorrectionBoth : mcWriteRpmCorrection1, first,
           count);
    return true;
}

// The grid's own arrow keys: an arrow moves the cursor cell and collapses
// the selection onto it, Shift + arrow moves only the far corner, so the
// selection grows or shrinks from where it was started.
bool TWykres3D::NavigateRpmGrid(int key, Qt::KeyboardModifiers shift) {
    // Ctrl and Alt combinations belong to EditRpmCorrection and are not treated as navigation.
    if (shift & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QPoint step;
    switch (key) {
        case kLeft: step = {-1, 0}; break;
        case kRight: step = {1, 0}; break;
        case kUp: step = {0, -1}; break;  // row 1 is the top (highest load)
        case kDown: step = {0, 1}; break;
        default: return false;
    }
    // The corner moves one cell; SelectCells clamps it, so at an edge the cursor stays put.
    const QPoint corner = gridCorner_ + step;
    const QPoint from = shift & Qt::ShiftModifier ? gridAnchor_ : corner;
    SelectCells(from.x(), from.y(), corner.y(), corner.x());
    return true;
}

// The keys that change a curve, a multiplier or the grid in the current view;
// the others only move the selection.
bool TWykres3D::EditingKey(int key, Qt::KeyboardModifiers shift) const {
    const bool upDown = key == kUp || key == kDown;
    // In the RPM grid only Delete and Ctrl/Alt+Up/Down edit; plain arrows navigate and stay
    // allowed while locked.
    if (view_ == mvCorrection && series_[bRpmCorrection].state)
        return key == kDelete || (upDown && (shift & (Qt::ControlModifier | Qt::AltModifier)));
    // On correction curves, and on multiplier views under any algorithm other than 1, the arrows,
    // Insert and Delete all edit points.
    if (view_ == mvCorrection || (Setting(63) != 1 && MultiplierView()))
        return upDown || key == kLeft || key == kRight || key == kInsert || key == kDelete;
    // Under algorithm 1 only Up/Down edit, because they move the sliders.
    return Setting(63) == 1 && upDown;
}

void TWykres3D::HandleKey(int& key, Qt::KeyboardModifiers shift) {
    if (!KeysAccepted() || !Model) return;
    // A key acts on the scene as it is, not as last drawn: settings read since the last frame
    // may have taken the selected point away or put the sliders up.
    PaintFrame();
    // While locked, an editing key is refused and nothing else happens, but navigation keys still
    // work.
    if (Locked() && EditingKey(key, shift)) return RefuseEdit();
    if (view_ == mvCorrection && series_[bRpmCorrection].state) {
        if (!EditRpmCorrection(key, shift)) NavigateRpmGrid(key, shift);
    } else if (view_ == mvCorrection && !series_[bRpmCorrection].state) {
        CurveKey(key);
    } else if (Setting(63) == 1) {
        // Left/Right swap the selection between the two sliders only when both are shown; with one
        // slider shown they do nothing.
        if ((key == kLeft || key == kRight) && multiplierSlider_.shown && idleSlider_.shown) {
            const bool idle = idleSlider_.selected;
            idleSlider_.selected = !idle;
            multiplierSlider_.selected = idle;
        } else if (key == kUp || key == kDown) {
            // The multiplier slider steps point 15, whose y is the value SetMultiplier rebuilds
            // the flat curve from.
            const int d = key == kUp ? 1 : -1;
            if (idleSlider_.selected)
                StepIdleMultiplier(d);
            else if (multiplierSlider_.selected)
                StepMultiplierPoint(15, d);
        }
    } else if (MultiplierView()) {
        MultiplierKey(key);
    }
    Render();
}

void TWykres3D::CurveKey(int key) {
    const int b = correctionBase_;
    if (b < 128) return;
    // Base 128 (the gas pressure curve) spans x 0..255; the temperature curves span 98..228,
    // matching the mouse mapping in MouseDownAt.
    const bool temperature = b != 128;
    const int low = temperature ? 98 : 0, high = temperature ? 228 : 255;
    const auto x = [&](int i) { return Setting(b + 2 * i); };
    const auto y = [&](int i) { return Setting(b + 2 * i + 1); };
    const auto previousSet = [&](int from) {
        for (int i = from - 1; i >= 0; --i)
            if (y(i)) return i;
        return -1;
    };
    const auto nextSet = [&](int from) {
        for (int i = from + 1; i < 8; ++i)
            if (y(i)) return i;
        return -1;
    };
    // Points 0 and 7 are the fixed ends: Left, Right and Delete refuse them, and the Home/End keys
    // walk only through used points.
    int& s = selectedCorrection_;
    switch (key) {
        case kPgUp:
        case kHome:
            if (s < 1) return Beep();
            if (const int p = previousSet(s); p >= 0) s = p;
            return;
        case kPgDn:
        case kEnd:
            if (s > 6) return Beep();
            if (const int n = nextSet(s); n >= 0) s = n;
            return;
        case kLeft: {
            // Points never share an x: if a used point already sits one step to the left, the
            // selection moves onto it instead of moving the point.
            if (s < 1 || s > 6 || x(s) <= low) return Beep();
            for (int i = s - 1; i >= 0; --i)
                if (y(i) && x(i) == x(s) - 1) {
                    s = i;
                    return;
                }
            SetSetting(b + 2 * s, x(s) - 1);
            return CommitCorrectionCurve(s, 1);
        }
        case kRight: {
            if (s < 1 || s > 6 || x(s) > high) return Beep();
            for (int i = 7; i > s; --i)
                if (y(i) && x(i) == x(s) + 1) {
                    s = i;
                    return;
                }
            SetSetting(b + 2 * s, x(s) + 1);
            return CommitCorrectionCurve(s, 1);
        }
        case kUp: return StepCorrectionPoint(s, 1);
        case kDown: return StepCorrectionPoint(s, -1);
        case kInsert: {
            // Insert takes the first unused slot from 1. A slot past 6, or no used point after it,
            // beeps.
            int i = 1;
            while (i <= 7 && y(i)) ++i;
            if (i > 6) return Beep();
            const int j = nextSet(i);
            if (j < 0) return Beep();
            // The new point sits midway between its neighbours and takes the current table value
            // there, so the curve shape is unchanged. For example, neighbours at x 100 and 140
            // give x 120.
            const int nx = (x(i - 1) + x(j)) / 2;
            SetSetting(b + 2 * i, nx);
            SetSetting(b + 2 * i + 1, Model->images().curveWorkPage[nx]);
            s = i;
            return CommitCorrectionCurve(i, 1);
        }
        case kDelete: {
            if (s < 1 || s > 6) return Beep();
            SetSetting(b + 2 * s, 0);
            SetSetting(b + 2 * s + 1, 0);
            // The curve is sorted by the commit before the selection falls back to the nearest
            // used point before it, or -1 if there is none.
            CommitCorrectionCurve(0, 8);
            s = previousSet(s);
            return;
        }
        default: return;
    }
}

void TWykres3D::MultiplierKey(int key) {
    const auto x = [&](int i) { return Setting(MX(i)); };
    const auto y = [&](int i) { return Setting(MY(i)); };
    const int range = timeRange_;
    int& s = selectedMultiplier_;
    // A point can be reached by the keys only if it is used and lies within the shown time range.
    const auto usable = [&](int i) { return x(i) <= range && y(i) != 0; };
    switch (key) {
        case kPgUp:
        case kHome:
            if (s < 1) return Beep();
            for (int i = s - 1; i >= 0; --i)
                if (usable(i)) {
                    s = i;
                    return;
                }
            return;
        case kPgDn:
        case kEnd:
            if (s > 14) return Beep();
            // With no selection (-1), the search starts from point 0.
            for (int i = std::max(s, -1) + 1; i < 16; ++i)
                if (usable(i)) {
                    s = i;
                    return;
                }
            return;
        case kLeft: {
            // Point 0 and point 15 are the fixed ends; a point already at x 0 cannot move further
            // left.
            if (s < 1 || s > 14 || x(s) == 0) return Beep();
            for (int i = s - 1; i >= 0; --i)
                if (y(i) && x(i) == x(s) - 1) {
                    s = i;
                    return;
                }
            SetSetting(MX(s), x(s) - 1);
            return CommitMultiplierCurve(MX(s), 1, false);
        }
        case kRight: {
            if (s < 1 || s > 14 || x(s) > range) return Beep();
            // As with Left, an adjacent used point at x + 1 takes the selection instead of being
            // overlapped.
            for (int i = 15; i > s; --i)
                if (y(i) && x(i) == x(s) + 1) {
                    s = i;
                    return;
                }
            SetSetting(MX(s), x(s) + 1);
            return CommitMultiplierCurve(MX(s), 1, false);
        }
        case kUp: return StepMultiplierPoint(s, 1);
        case kDown: return StepMultiplierPoint(s, -1);
        case kInsert: {
            int i = 1;
            while (i < 15 && x(i) && y(i)) ++i;
            int j = i;
            while (j < 15 && !(x(j) && y(j))) ++j;
            // Only the two ends exist, so point 1 is placed at x 100 with their average y. For
            // example, ends at 100 and 140 give 120. Settings 66..67 are MX(1) and MY(1).
            if (i == 1 && j == 15) {
                SetSetting(MX(1), 100);
                SetSetting(MY(1), (y(0) + y(15)) >> 1);
                s = 1;
                return CommitMultiplierCurve(66, 2, true);
            }
            if (i == j || s < 0) return Beep();
            // The new point goes 10 steps right of the selected one if that stays left of x(j),
            // otherwise 1 step right, and copies the selected y.
            const int nx = x(s) + 10 < x(j) ? x(s) + 10 : x(s) + 1;
            SetSetting(MX(i), nx);
            SetSetting(MY(i), y(s));
            s = i;
            return CommitMultiplierCurve(MX(i), 2, true);
        }
        case kDelete: {
            if (s < 1 || s > 14) return Beep();
            SetSetting(MX(s), 0);
            SetSetting(MY(s), 0);
            // After deleting, the selection falls back to the nearest usable point before it, or
            // to point 0.
            CommitMultiplierCurve(MX(s), 2, true);
            for (int i = s - 1; i >= 0; --i)
                if (usable(i)) {
                    s = i;
                    return;
                }
            s = 0;
            return;
        }
        default: return;
    }
}

void TWykres3D::MouseDownAt(Qt::MouseButton button, int x, int y) {
    // Kept for mouseMoveEvent and for the double-click handler, which reads the press position
    // from here.
    lastMouse_ = QPoint(x, y);
    FocusChart();
    multiplierSlider_.HitTest(x, y);
    idleSlider_.HitTest(x, y);
    // While locked, a slider press still selects it for the keys but never grabs it for dragging.
    if (Locked()) multiplierSlider_.grabbed = idleSlider_.grabbed = false;  // selected for the keys, never dragged
    const Layout& L = layout_;
    if (view_ == mv3DMap) AimRotation(x, y);
    // A right click adds a curve point; locked it selects as a left click does.
    const bool right = button == Qt::RightButton && !Locked();
    // The multiplier points drawn in the last frame are matched by screen position, and
    // multiplierPickIndex_ maps each to its curve index; a press near none clears the selection.
    if (view_ == mv3DMap && Setting(63) == 0 && !right) {
        // The curve on the box wall: the first drawn point near the click.
        selectedMultiplier_ = -1;
        for (std::size_t k = 0; k < multiplierPicks_.size(); ++k)
            if (std::abs(multiplierPicks_[k].x() - x) <= kPickDistance && std::abs(multiplierPicks_[k].y() - y) <= kPickDistance) {
                selectedMultiplier_ = multiplierPickIndex_[k];
                break;
            }
    }
    // A press on the RPM grid starts a drag selection; dragAnchorC_ of -1 means no drag is active.
    if (view_ == mvCorrection && series_[bRpmCorrection].state) {
        if (const QPoint cell = RpmGridCellAt(x, y); cell.x() > 0) {
            dragAnchorC_ = cell.x();
            dragAnchorR_ = cell.y();
            SelectCells(dragAnchorC_, dragAnchorR_, dragAnchorR_, dragAnchorC_);
        } else {
            dragAnchorC_ = -1;
        }
    }
    if (view_ == mvCorrection && !series_[bRpmCorrection].state && correctionBase_ >= 128 && L.plotWidth > 0 &&
        L.plotHeight > 0 && x >= L.plotLeft && x <= L.plotLeft + L.plotWidth && y >= L.baseline - L.plotHeight &&
        y <= L.baseline) {
        const int b = correctionBase_;
        // Screen to curve units. Example: plotLeft 50, width 260, x 180 gives 128 on the pressure
        // curve (0..256) and 163 on a temperature curve (98..228).
        const int a = b == 128 ? (x - L.plotLeft) * 256 / L.plotWidth : (x - L.plotLeft) * 130 / L.plotWidth + 98;
        const int m = (L.baseline - y) * 128 / L.plotHeight + 64;
        // A right click fills the first empty slot in 1..7 with the clicked x and the current
        // table value at that x; the clicked height is not used.
        if (right) {
            for (int i = 1; i <= 7; ++i)
                if (Setting(b + 2 * i + 1) == 0) {
                    const int ax = std::clamp(a, 0, 255);
                    SetSetting(b + 2 * i, ax);
                    SetSetting(b + 2 * i + 1, Model->images().curveWorkPage[ax]);
                    selectedCorrection_ = i;
                    CommitCorrectionCurve(i, 1);
                    break;
                }
        } else {
            // A left click selects the used point nearest in x, but only within 6 units in both x
            // and y; a miss keeps the old selection.
            int best = -1;
            for (int i = 0; i < 8; ++i)
                if (Setting(b + 2 * i + 1) &&
                    (best < 0 || std::abs(Setting(b + 2 * i) - a) < std::abs(Setting(b + 2 * best) - a)))
                    best = i;
            if (best >= 0 && std::abs(Setting(b + 2 * best) - a) < 7 && std::abs(Setting(b + 2 * best + 1) - m) < 7)
                selectedCorrection_ = best;
        }
    } else if (Setting(63) == 0 && MultiplierView() && view_ != mv3DMap && L.plotWidth > 0 && L.plotHeight > 0 &&
               x >= L.plotLeft - 5 && x <= L.plotLeft + L.plotWidth + 5 && y >= L.baseline - L.plotHeight - 5 &&
               y <= L.baseline + 5) {
        // The multiplier plot accepts clicks up to 5 pixels outside its frame; x is scaled to the
        // time range and y to 0..256.
        const int index = (x - L.plotLeft) * timeRange_ / L.plotWidth;
        const int v = (L.baseline - y) * 256 / L.plotHeight;
        if (right) {
            for (int i = 1; i < 15; ++i)
                if (Setting(MX(i)) == 0 || Setting(MY(i)) == 0) {
                    const int ix = std::clamp(index, 0, 255);
                    SetSetting(MX(i), ix);
                    SetSetting(MY(i), Model->images().multiplierTable[ix]);
                    selectedMultiplier_ = i;
                    CommitMultiplierCurve(MX(i), 2, false);
                    break;
                }
        } else {
            // The nearest point in x is selected only within 4 units in both x and y; a miss
            // clears the selection to -1.
            int best = -1;
            for (int i = 0; i < 16; ++i)
                if (Setting(MY(i)) &&
                    (best < 0 || std::abs(Setting(MX(i)) - index) < std::abs(Setting(MX(best)) - index)))
                    best = i;
            selectedMultiplier_ =
                best >= 0 && std::abs(Setting(MX(best)) - index) <= 4 && std::abs(Setting(MY(best)) - v) <= 4 ? best : -1;
        }
    } else {
        for (int i = 0; i < kButtonCount; ++i) {
            const TSeries& s = series_[static_cast<std::size_t>(i)];
            // Button bounds are exclusive, and the first clickable button hit wins.
            if (s.clickable && x > s.left && x < s.right && y > s.top && y < s.bottom) {
                ClickButton(i);
                break;
            }
        }
    }
    Render();
}

// The position control at the top right of the 3-D view: a click, or the
// mouse moved with the left button held, aims the tilt (up) and the turn
// (across); the turns just beside the side view are skipped.
void TWykres3D::AimRotation(int x, int y) {
    // Only a press inside the 52 by 52 pixel box at the top right aims the rotation.
    if (!(x > width() - 56 && x < width() - 4 && y > 5 && y < 57)) return;
    tiltTarget_ = std::clamp(112 - 2 * y, 0, 100);
    // Example: x at width - 55 gives turn 0, and x at width - 5 gives 100; y 6 gives tilt 100, and
    // y 56 gives 0.
    int turn = std::clamp(2 * (x - width()) + 110, 0, 100);
    if (turn >= 40 && turn <= 44) turn = 39;
    if (turn >= 45 && turn <= 49) turn = 50;
    turnTarget_ = turn;
    animation_->start();
}

// The RPM correction grid's cell (column 1..20, row 1..25) under a point:
// on the grid itself, or on the map cells that Table or Obd draw above it,
// which stand for the same cells. (0, 0): none.
QPoint TWykres3D::RpmGridCellAt(int x, int y) const {
    const auto cellIn = [&](int left, int top, int cw, int ch) {
        // The first column and row of the 21 by 26 block are headers, so cells start one cell in.
        // For example, with left 0 and cell width 10, x 15 is column 1 and x 209 is column 20.
        if (cw <= 0 || ch <= 0 || x < left + cw || x >= left + 21 * cw || y < top + ch || y >= top + 26 * ch) return QPoint();
        return QPoint((x - left - cw) / cw + 1, (y - top - ch) / ch + 1);
    };
    const QRect grid = RpmGridRect();
    if (grid.isEmpty()) return {};
    if (const QPoint c = cellIn(grid.left(), grid.top(), grid.width() / 21, grid.height() / 26); !c.isNull()) return c;
    const Layout& L = layout_;
    // Cells drawn by Table or Obd are used only when the press missed the grid itself.
    if (series_[bTable].state || series_[bObd].state) return cellIn(L.gridLeft, L.gridBottom - 26 * L.cellHeight, L.cellWidth, L.cellHeight);
    return {};
}

void TWykres3D::mousePressEvent(QMouseEvent* e) {
    // Presses are ignored until a model is attached.
    if (Model) MouseDownAt(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void TWykres3D::mouseMoveEvent(QMouseEvent* e) {
    const int y = e->position().toPoint().y();
    lastMouse_ = e->position().toPoint();
    // Dragging with the left button extends the selection from the anchor set by MouseDownAt;
    // moves off the grid keep the last selection.
    if (dragAnchorC_ > 0 && (e->buttons() & Qt::LeftButton)) {
        if (const QPoint cell = RpmGridCellAt(lastMouse_.x(), y); cell.x() > 0)
            SelectCells(dragAnchorC_, dragAnchorR_, cell.y(), cell.x());
    }
    if (view_ == mv3DMap && (e->buttons() & Qt::LeftButton)) AimRotation(lastMouse_.x(), y);
    if (multiplierSlider_.shown && multiplierSlider_.selected && multiplierSlider_.grabbed && multiplierSlider_.trackLength > 45) {
        const int z = multiplierSlider_.trackBottom - 25, len = multiplierSlider_.trackLength - 45;
        const int yc = std::clamp(y, z - len, z);
        // The lower half of the track is linear (0..100); the upper half is stretched by 1.55, so
        // the top reaches 100 + 100 * 1.55 = 255.
        int v = (z - yc) * 200 / len;
        if (v > 100) v = static_cast<int>((v - 100) * 1.55 + 100);
        v = std::clamp(v, 1, 255);
        // SetMultiplier runs only when the value differs from the last point's y, so a still mouse
        // writes nothing.
        if (v != Setting(95)) SetMultiplier(v);
    }
    if (idleSlider_.shown && idleSlider_.selected && idleSlider_.grabbed && idleSlider_.trackLength > 45) {
        const int z = idleSlider_.trackBottom - 25, len = idleSlider_.trackLength - 45;
        const int yc = std::clamp(y, z - len, z);
        // The idle track maps linearly onto 98..158.
        SetIdleMultiplier((z - yc) * 60 / len + 98);
    }
    Render();
}

void TWykres3D::mouseReleaseEvent(QMouseEvent*) {
    // Releasing ends slider drags and the grid drag selection.
    multiplierSlider_.grabbed = idleSlider_.grabbed = false;
    dragAnchorC_ = -1;
}

void TWykres3D::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a press like the first, then the
    // double-click actions follow.
    mousePressEvent(e);
    if (Model) OnDblClickChart();
}

void TWykres3D::OnDblClickChart() {
    const QPoint m = lastMouse_;
    const auto onSlider = [&](const Vcl::Ixenctrls::SliderBox& b) {
        return b.shown && std::abs(m.x() - b.centerX) <= Vcl::Ixenctrls::SliderBox::kFrameHalfWidth &&
               m.y() <= b.trackBottom && m.y() >= b.trackBottom - b.trackLength;
    };
    // A double click on either slider cycles the slider layout 0, 1, 2, 0; the grid checks still
    // run afterwards.
    if (onSlider(multiplierSlider_) || onSlider(idleSlider_)) {
        sliderLayout_ = (sliderLayout_ + 1) % 3;
        Render();
    }
    const bool rpm = view_ == mvCorrection && series_[bRpmCorrection].state;
    const bool mapGrid = view_ == mvTable || view_ == mvObd || (rpm && (series_[bTable].state || series_[bObd].state));
    const Layout& L = layout_;
    // On the map cells (headers excluded), a double click toggles whether the selection follows
    // the cursor.
    if (mapGrid && L.cellWidth > 0 && L.cellHeight > 0 && m.x() > L.gridLeft + L.cellWidth &&
        m.x() < L.gridLeft + 21 * L.cellWidth && m.y() > L.gridBottom - 25 * L.cellHeight && m.y() < L.gridBottom) {
        ToggleCursorFollow();
        return;
    }
    // The RPM correction grid itself: a double click there toggles the following too.
    if (rpm && RpmGridRect().contains(m)) ToggleCursorFollow();
}

void TWykres3D::ToggleCursorFollow() {
    cursorFollow_ = !cursorFollow_;
    Render();
}

void TWykres3D::SyncGridCursor() {
    const GridCursor& c = gridCursor_;
    if (c.column < 0 || c.column >= mapchart::kMapColumns || c.rowShown < 0 || c.rowShown >= mapchart::kMapRows) return;
    // Column is 0-based and the shown row counts from the bottom: row 0 becomes grid row 25, the
    // inverse of the mapping in EditRpmCorrection. The selection collapses onto that cell.
    const int C = c.column + 1, R = 26 - c.rowShown - 1;
    SelectCells(C, R, R, C);
}
