// The map chart's drawing: layout, button column, the curve plots, the 3-D
// surface by the painter's algorithm (flat-shaded quads back to front, a
// parallel projection, no 3-D hardware) and the status grids. Everything
// is painted with QPainter into one frame image that paintEvent shows.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "controls/MapChartCurves.h"
#include "controls/MapChartFits.h"
#include "controls/MapChartPaint.h"
#include "controls/Suwak.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

namespace {

// The button column's x span. kColumnLeft is also the first button's top y, because DrawColumn
// starts its running y there.
constexpr int kColumnLeft = 4, kColumnRight = 114;
// A button is 20 pixels high on a 22-pixel pitch, which leaves 2 pixels between buttons. A heading
// adds an 8-pixel gap above its 15-pixel line.
constexpr int kButtonHeight = 20, kButtonPitch = 22, kHeadingGap = 8, kHeadingHeight = 15;
// The ERASE heading stands this many pixels above the widget's bottom. DrawColumn also adds it to
// the column's minimum height.
constexpr int kEraseFromBottom = 83;
// Lamp colours: lit green, and grey for a switched-off state.
const QColor kLampOn{0, 255, 0}, kLampOff{128, 128, 128};

// The multiplier slider's scale is linear to 1.00 and compressed above it
// (1.55 per step) so that 2.55 fits the same track; 255 reads as 2.00.
int MultiplierKnobValue(int setting95) {
    // Traced values: 100 gives 100 and 0 gives 0. 200 gives (20000 - 10000) / 155 + 100 = 164. 254
    // gives 199. So only 255 reaches the 200 top of the knob scale.
    return setting95 == 255 ? 200 : setting95 <= 100 ? setting95 : (setting95 * 100 - 10000) / 155 + 100;
}

}  // namespace

using namespace mapchart::paint;

// A button is hidden unless all of these hold: it is shown, its view mask has the current view's
// bit, and the view lies in 0..6. Past that, each button has its own rule from the settings and
// the RPM correction state.
bool TWykres3D::ButtonVisible(int i) const {
    const TSeries& s = series_[static_cast<std::size_t>(i)];
    if (!s.shown || !(s.viewMask & (1u << (view_ & 31))) || view_ < 0 || view_ > 6) return false;
    // The RPM correction button's state gates the copy, table and OBD buttons below.
    const bool rpm = series_[bRpmCorrection].state;
    switch (i) {
        case bSetup: return Setting(63) == 1;
        // Adaptation needs the PRO algorithm (setting 63 equal to 1) and bit 0x20 of setting 119.
        case bAdaptation: return Setting(63) == 1 && (Setting(119) & 0x20);
        case bAlgorithm:
        case bStandard:
        // The algorithm heading and both algorithm buttons disappear together when bit 4 of
        // setting 118 is set.
        case bPro: return !(Setting(118) & 4);
        case bCopy:
        case bCopy12:
        // Copying between banks needs RPM correction on and a second bank.
        case bCopy21: return rpm && SecondBank();
        case bErasePetrol:
        // Outside the correction view the erase buttons always show. Inside it they need RPM
        // correction on.
        case bEraseGas: return view_ != mvCorrection || rpm;
        case bTable: return rpm;
        case bObd: {
            // OBD maps need a source that fills them, unless a file brought them.
            const bool source = Model && Model->ObdSource() != 0 && (Setting(118) & 0x10);
            // Both a non-zero bank count and RPM correction are required. The data then comes
            // either from a non-zero OBD source with bit 0x10 of setting 118, or from a file view.
            return rpm && bankCount_ && (source || (Model && Model->FileView()));
        }
        case bBank: {
            // This calls itself for the OBD button. The bank cycler shows beside a visible OBD
            // button when there are exactly two banks, or in the OBD view with more than one bank.
            const bool obdTwoBanks = ButtonVisible(bObd) && bankCount_ == 2;
            return bankCount_ && (obdTwoBanks || (view_ == mvObd && bankCount_ > 1));
        }
        // Every other button is visible once it passes the general test above.
        default: return true;
    }
}

// The caption is the series' text, with a suffix for the buttons whose meaning depends on a bank
// or mode.
std::string TWykres3D::ButtonCaption(int i) const {
    const TSeries& s = series_[static_cast<std::size_t>(i)];
    const std::string& text = Text(s.caption);
    if (i == bRpmCorrection) {
        // With a single bank the RPM correction always names bank 1.
        if (!SecondBank()) return text + " 1";
        // rpmBank_ 3 stands for both banks together. Any other value is written as its number.
        return text + " " + (rpmBank_ == 3 ? std::string("1 & 2") : std::to_string(rpmBank_));
    }
    if (i == bBank) {
        static const char* const kBanks[] = {" 1", " 2", " 1 + 2", " 1 & 2"};
        // The & 3 keeps the index inside the four suffixes. For example, obdBank_ 2 gives " 1 +
        // 2".
        return text + kBanks[obdBank_ & 3];
    }
    // Table mode 1 appends Text(42) and mode 2 appends "[%]". Other modes leave the caption bare.
    if (i == bTable) return tableMode_ == 1 ? text + " " + Text(42) : tableMode_ == 2 ? text + " [%]" : text;
    // Under the Standard algorithm the bar chart button carries the same text as the multiplier
    // scale's title.
    if (i == bBarChart && Setting(63) == 0) return Text(5);
    return text;
}

// Fills layout_ from the widget size, the view and the settings. There are three families: time
// plots (views up to the 2-D map, or a correction curve), the 3-D box, and the map grids (table,
// OBD, correction with RPM grid).
void TWykres3D::ComputeLayout() {
    const int W = width(), H = height();
    Layout& L = layout_;
    const bool rows = overlayRows_ != 0;
    // The lambda strip takes a twelfth of the height whenever overlay rows exist. In the
    // correction view it also needs the lambda button on. For example, H = 600 gives a 50-pixel
    // strip.
    L.strip = view_ == mvCorrection ? (rows && series_[bLambda].state ? H / 12 : 0) : (rows ? H / 12 : 0);
    const bool pro = Setting(63) == 1;
    // Example: W = 800, H = 600, no strip. This gives plotWidth 622, plotHeight 537 (600 - 62.5
    // truncated) and baseline 562, so the plot's top sits at y 25 and its right edge 35 pixels
    // from the border.
    if (view_ <= mv2DMap || (view_ == mvCorrection && !series_[bRpmCorrection].state)) {
        L.plotWidth = W - 178;
        L.plotHeight = static_cast<int>(H - 62.5 - L.strip);
        L.plotLeft = 143;
        L.baseline = L.plotHeight + 25;
        // Room for the PRO sliders: one at the right, or the idle slider at the left too.
        if (pro && view_ != mvCorrection) {
            // A single right slider takes 68 pixels. Layout 0 with an idle slider takes 68 on each
            // side and shifts the plot right. Any other slider layout keeps the full width,
            // because LayoutSliders then puts both sliders inside the plot.
            if (sliderLayout_ == 1 || !IdleSliderAvailable()) {
                L.plotWidth -= 68;
            } else if (sliderLayout_ == 0) {
                L.plotWidth -= 136;
                L.plotLeft += 68;
            }
        }
    } else if (view_ == mv3DMap) {
        // The 3-D box uses everything right of the column and above the strip. The projection made
        // here is the one At3D projects every box point with.
        L.baseline = H - L.strip;
        L.plotHeight = L.baseline;
        L.plotLeft = 143;
        L.plotWidth = W - 143;
        L.projection = mapchart::MakeProjection({turn_, tilt_, W, H, L.strip, timeRange_});
    } else {
        // The grid spans 21 cells across (headings plus map columns) and 26 rows. With PRO
        // sliders, 198 pixels are kept free instead of 122. Example: H = 600, top 4, no strip
        // gives (600 - 8) / 26 = 22-pixel rows and gridBottom 576.
        const int usable = W - (pro && view_ != mvCorrection ? 198 : 122);
        // The grid starts 20 pixels down instead of 4 while setting 184 is non-zero. This is the
        // same setting that lights the adaptation lamp in RebuildScene.
        const int top = Setting(184) ? 20 : 4;
        L.cellHeight = std::max(0, (H - top - L.strip - 4) / 26);
        L.cellWidth = std::max(0, usable / 21);
        L.gridLeft = 118;
        L.gridBottom = 26 * L.cellHeight + top;
        // RpmGridRect repeats this arithmetic, so the map grid's halved cells end exactly above
        // the RPM grid's top. Example: H = 600, no strip gives 22-pixel rows halved to 11,
        // gridBottom 290, and an RPM grid starting at 304.
        if (view_ == mvCorrection) {
            // The map grid shares the height with the RPM correction grid below it.
            L.cellHeight = std::max(0, (H - L.strip - 8) / 26);
            if (series_[bTable].state || series_[bObd].state) L.cellHeight /= 2;
            L.gridBottom = 26 * L.cellHeight + 4;
        }
        // Example: H = 600, top 4, no strip gives 11-pixel rows and gridBottom 290. The bar plot
        // is 242 high on baseline 562 (600 - 37.5 truncated), so it starts at y 320.
        if (view_ == mvTable && series_[bBarChart].state) {
            // Half the height for the table; with a lambda strip the bar
            // plot's axis texts take 25 pixels instead.
            L.cellHeight = std::max(0, (L.strip ? H - top - 25 : H - top - L.strip - 4) / 26) / 2;
            L.gridBottom = 26 * L.cellHeight + top;
            L.plotWidth = W - 178 - (pro ? 68 : 0);
            L.plotHeight = H / 2 - L.strip - 58;
            L.plotLeft = 143;
            L.baseline = static_cast<int>(H - 37.5 - L.strip);
        } else {
            // A zero plot size means no plot: BarPlotShown, DrawTimePlot and the cursors all test
            // for it.
            L.plotWidth = L.plotHeight = 0;
        }
    }
}

// The order matters. Repairs are written first so both layers draw the repaired curves. The static
// scene is painted next, ComposeFrame then produces the frame that paintEvent copies, and update
// only schedules that paint.
void TWykres3D::Render() {
    RepairBeforeDrawing();
    RebuildScene();
    ComposeFrame();
    update();
}

void TWykres3D::RebuildScene() {
    // Without a model or with an empty widget, both images are cleared. paintEvent then returns on
    // the null frame.
    if (!Model || width() <= 0 || height() <= 0) {
        frame_ = scene_ = QImage();
        return;
    }
    ComputeLayout();
    // The algorithm and set-up lamps are taken from the settings and the analysis before
    // DrawScene, so the column painted in this pass shows them. Set-up stays lit while the verdict
    // is anything but Good.
    series_[bStandard].state = Setting(63) == 0;
    series_[bPro].state = Setting(63) == 1;
    series_[bSetup].state = analysis_.verdict != mapchart::Verdict::Good;
    series_[bAdaptation].state = Setting(184) != 0;
    DrawScene();
    // This must follow DrawScene, because DrawColumn computes columnNeed_.
    UpdateMinimum();
}

// Width comes from the RPM grid alone. Height is the larger of the column's and the grid's need.
// updateGeometry runs only when the size changes, so an ordinary repaint does not ask the parent
// for a new layout.
void TWykres3D::UpdateMinimum() {
    const QSize grid = RpmGridNeed();
    const QSize need(grid.width(), std::max(columnNeed_, grid.height()));
    if (need == minimum_) return;
    minimum_ = need;
    updateGeometry();
}

// The RPM correction grid, laid out as RpmGridRect lays it, at its smallest
// text: a cell as high as the text's line and as wide as the widest value,
// two grids' height where the map's cells share the chart with it, and the
// lambda strip's twelfth below.
QSize TWykres3D::RpmGridNeed() const {
    // This is an invalid size with negative height, so in UpdateMinimum the column's height always
    // wins.
    if (view_ != mvCorrection || !series_[bRpmCorrection].state) return {};
    QFont f = font();
    f.setPointSize(kCellMinPoints);
    const QFontMetrics m(f);
    // 26 text lines, doubled when the map grid takes the upper half.
    const int rows = 26 * m.height() * (series_[bTable].state || series_[bObd].state ? 2 : 1);
    const bool strip = overlayRows_ != 0 && series_[bLambda].state;
    // Grows the height until the rows still fit after the strip's twelfth and the 8-pixel margin
    // are taken. Example: rows 260 with a strip gives 292, since 292 - 24 - 8 = 260 while 291
    // leaves only 259.
    int height = rows + 8;
    while (height - (strip ? height / 12 : 0) - 8 < rows) ++height;
    // The 122 pixels match RpmGridRect's width() - 122. Each of the 21 cells is two pixels wider
    // than "5000", the margin RpmGridRect's text fitting keeps.
    return {122 + 21 * (m.horizontalAdvance(QStringLiteral("5000")) + 2), height};
}

// A snapshot of what the scene was drawn from: the settings array, the OBD source, file view,
// lambda model and chart option override. A default snapshot is returned without a model.
TWykres3D::SceneInputs TWykres3D::CurrentSceneInputs() const {
    SceneInputs in;
    if (!Model) return in;
    std::copy(std::begin(Model->images().settingValues), std::end(Model->images().settingValues), in.settings.begin());
    in.obdSource = Model->ObdSource();
    in.fileView = Model->FileView();
    in.lambdaModel = Model->IsModel41Or42();
    in.chartOptions = Model->ChartOptionOverride();
    return in;
}

void TWykres3D::DrawScene() {
    // painting_ stops a nested call while the scene is being painted. A zero time range leaves the
    // time drawings nothing to scale by.
    if (painting_ || timeRange_ == 0 || !Model || width() <= 0 || height() <= 0) return;
    painting_ = true;
    // The image is reallocated only when the size changes, but it is cleared to white on every
    // pass.
    if (scene_.size() != size()) scene_ = QImage(size(), QImage::Format_RGB32);
    scene_.fill(Qt::white);
    QPainter p(&scene_);
    PaintScene(p);
    // Recorded after painting, so the snapshot describes exactly what the scene shows.
    sceneInputs_ = CurrentSceneInputs();
    painting_ = false;
}

// Paints the parts that change only with the layout and settings: column, advice box, axes or
// walls, adaptation text and sliders. Data drawings come from DrawViews.
void TWykres3D::PaintScene(QPainter& p) {
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    DrawColumn(p);
    DrawAdviceBox(p);
    // The table view gets time axes only for its bar plot, which BarPlotShown confirms has a size.
    if (view_ == mvBars || view_ == mvTimes || view_ == mv2DMap || BarPlotShown()) DrawTimeAxes(p);
    if (view_ == mvCorrection && !series_[bRpmCorrection].state && CorrectionCurveShown()) DrawCorrectionAxes(p, SelectedCurveButton());
    if (view_ == mv3DMap) Draw3DWalls(p);
    DrawAdaptationText(p);
    // Both sliders are hidden first. LayoutSliders shows them again only where they apply, and
    // DrawSlider returns at once on a hidden one.
    multiplierSlider_.shown = idleSlider_.shown = false;
    // The slider type passed is 0 beside a time plot, 1 in the 3-D view and 2 beside a grid.
    // Sliders are never drawn in the correction view or over the table's bar plot.
    if (Setting(63) == 1 && view_ >= 0 && view_ <= mvObd && view_ != mvCorrection && !(view_ == mvTable && series_[bBarChart].state))
        LayoutSliders(view_ <= mv2DMap ? 0 : view_ == mv3DMap ? 1 : 2);
    DrawSlider(p, multiplierSlider_, true);
    DrawSlider(p, idleSlider_, false);
}

// ComputeLayout zeroes the plot size when the bar chart is off, so the size test also covers a
// plot too small to draw.
bool TWykres3D::BarPlotShown() const {
    return view_ == mvTable && series_[bBarChart].state && layout_.plotWidth > 0 && layout_.plotHeight > 0;
}

// The curves the views draw are kept drawable: the multiplier curve's end
// point on the time axis shown, a correction curve with at least two points.
// Both repairs are written to the controller like any other edit; a file
// shown read-only is drawn as saved, and maps the controller cannot take a
// write of now as it holds them (the views skip what they cannot draw).
void TWykres3D::RepairBeforeDrawing() {
    // No repair while the controller is locked or while a scene is being painted.
    if (!Model || painting_ || Locked()) return;
    const bool multiplierDrawn = view_ == mvBars || view_ == mvTimes || view_ == mv2DMap || view_ == mv3DMap ||
                                 (view_ == mvTable && series_[bBarChart].state);
    // The time range follows bit 1 of setting 31 or the analysis's extended range: 255, otherwise
    // 200. The multiplier curve is committed only when the fit changed it.
    if (multiplierDrawn && Setting(63) == 0) {
        timeRange_ = (Setting(31) & 1) || analysis_.extendedRange ? 255 : 200;
        if (mapchart::FitMultiplierEndToAxis(Settings(), timeRange_)) CommitMultiplierCurve(65, 32, false);
    }
    if (view_ == mvCorrection && !series_[bRpmCorrection].state) {
        // A point counts as defined when its odd-offset value is non-zero. A selected curve with
        // fewer than two such points is erased as a whole, based at the selected button.
        const int b = SelectedCurveButton();
        int defined = 0;
        for (int i = 0; i < mapchart::kCorrectionPoints; ++i) defined += Setting(b + 2 * i + 1) != 0;
        if (b && defined < 2) {
            correctionBase_ = b;
            EraseCorrection();
        }
    }
}

// The view drawings, from the model's images and the analysis as they are
// now: every frame shows what the model holds.
void TWykres3D::DrawViews(QPainter& p) {
    // The pick lists are rebuilt from scratch each frame: DrawMultiplierCurve2D appends one entry
    // per drawn point.
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    multiplierPicks_.clear();
    multiplierPickIndex_.clear();
    // Within each branch, later drawings cover earlier ones. In 3-D the surface comes first, then
    // the near box edges and guide lines, then the multiplier curve on top.
    if (view_ == mvBars || view_ == mvTimes || view_ == mv2DMap) {
        DrawTimePlot(p);
        DrawMultiplierCurve2D(p);
    } else if (view_ == mv3DMap) {
        Draw3D(p);
        Draw3DBox(p);
        DrawMultiplierCurve3D(p);
    } else if (view_ == mvTable) {
        DrawStatusGrid(p, false);
        if (BarPlotShown()) {
            DrawTimePlot(p);
            DrawMultiplierCurve2D(p);
        }
    } else if (view_ == mvCorrection) {
        if (series_[bRpmCorrection].state) {
            // The map grid above the RPM grid appears only with the table or OBD button on. The
            // OBD button's state chooses which maps fill it.
            if (series_[bTable].state || series_[bObd].state) DrawStatusGrid(p, series_[bObd].state);
            DrawRpmGrid(p);
        } else if (CorrectionCurveShown()) {
            DrawCorrectionCurve(p);
        }
    } else if (view_ == mvObd) {
        DrawStatusGrid(p, true);
    }
}

// Walks the buttons top to bottom and stores each one's rectangle in its series entry for later
// hit tests. Hidden buttons get -1 edges and never become clickable.
void TWykres3D::DrawColumn(QPainter& p) {
    int y = kColumnLeft;
    for (int i = 0; i < kButtonCount; ++i) {
        TSeries& s = series_[static_cast<std::size_t>(i)];
        s.clickable = false;
        // Taken before the visibility test and before the ERASE group jumps to the bottom, so both
        // values exist even when ERASE is hidden.
        if (i == bErase) {
            adviceTop_ = y + kButtonHeight;  // the bottom of the next free button slot
            columnNeed_ = y + kHeadingGap + kEraseFromBottom;  // the ERASE group a group's gap below the rest
        }
        if (!ButtonVisible(i)) {
            s.left = s.top = s.right = s.bottom = -1;
            continue;
        }
        if (s.kind == TSeries::Heading) {
            // The ERASE heading is pinned 83 pixels above the bottom, and the buttons after it
            // follow from there. Other headings sit a gap below the previous item.
            y = i == bErase ? height() - kEraseFromBottom : y + kHeadingGap;
            p.setPen(kNavy);
            p.drawText(QRect(kColumnLeft, y, kColumnRight - kColumnLeft, kHeadingHeight), Qt::AlignCenter,
                       QString::fromStdString(Text(s.caption)));
            s.left = kColumnLeft, s.top = y, s.right = kColumnRight, s.bottom = y + kHeadingHeight;
            y += kHeadingHeight;
            continue;
        }
        s.left = kColumnLeft, s.top = y, s.right = kColumnRight, s.bottom = y + kButtonHeight;
        // shown equal to 1 enables a button. Another non-zero value still shows it, but greyed and
        // unclickable.
        const bool enabled = s.shown == 1;
        // While the controller is locked, the buttons that act on it are drawn greyed and do not
        // take clicks.
        const bool locked = Locked() && ActsOnController(i);
        s.clickable = enabled && !locked;
        DrawButtonFace(p, QRect(s.left, s.top, s.right - s.left, kButtonHeight));
        const QColor text = palette().color(QPalette::WindowText), greyText = palette().color(QPalette::Disabled, QPalette::WindowText);
        // Set-up reads grey while there is nothing to set up; the bank
        // cycler of the correction view while no OBD cells are shown.
        const bool greyed = !enabled || locked || (i == bSetup && !s.state) || (i == bBank && view_ == mvCorrection && !series_[bObd].state);
        p.setPen(greyed ? greyText : text);
        const QString caption = QString::fromStdString(ButtonCaption(i));
        const QRect face(s.left, s.top, s.right - s.left, kButtonHeight);
        const QRect lampSquare(s.left + 5, s.top + 5, 10, 10);
        // A caption longer than its button (a long word of some language) takes a smaller font, down to
        // the headings' readable size, and is shortened beyond that: it never runs over the chart.
        const auto fitted = [&p, &caption](const QRect& room, bool bold) -> QString {
            // Tries each size from the normal text down to just above the heading minimum. At the
            // minimum, the caption is elided with an ellipsis to the room's width.
            for (int points = kTextPoints; points > kHeadingMinPoints; --points) {
                SetPoints(p, points, bold);
                if (p.fontMetrics().horizontalAdvance(caption) <= room.width()) return caption;
            }
            SetPoints(p, kHeadingMinPoints, bold);
            return p.fontMetrics().elidedText(caption, Qt::ElideRight, room.width());
        };
        // Push buttons centre a bold caption. Only the adaptation push button carries a lamp, lit
        // from its state.
        if (s.kind == TSeries::Push) {
            p.drawText(face, Qt::AlignCenter, fitted(face, true));
            SetPoints(p, kTextPoints);
            if (i == bAdaptation) p.fillRect(lampSquare, s.state ? kLampOn : kLampOff);
        } else {
            s.textX = s.left + 20;
            const QRect room(s.textX, s.top, s.right - s.textX, kButtonHeight);
            p.drawText(room, Qt::AlignVCenter, fitted(room, false));
            SetPoints(p, kTextPoints);
            // Erase buttons show a bold X in their series colour instead of a lamp. The table
            // switch's lamp is lit in every mode but 3.
            if (s.kind == TSeries::Erase) {
                SetPoints(p, kTextPoints, true);
                p.setPen(Q(s.colour));
                p.drawText(QRect(s.left + 7, s.top, 12, kButtonHeight), Qt::AlignVCenter, "X");
                SetPoints(p, kTextPoints);
            } else if (s.kind == TSeries::TableSwitch) {
                p.fillRect(lampSquare, tableMode_ != 3 ? kLampOn : kLampOff);
            } else if (s.kind != TSeries::BankCycler && enabled) {
                p.fillRect(lampSquare, !s.state ? kLampOff : s.kind == TSeries::ColourLamp ? Q(s.colour) : kLampOn);
            }
        }
        // Each visible button advances by the pitch. Headings advance only by their own height,
        // above.
        y += kButtonPitch;
    }
    p.setBrush(Qt::NoBrush);
}

// A button of the column: a rounded face in the base colour with a light
// bevel below its top and a dark one above its bottom.
void TWykres3D::DrawButtonFace(QPainter& p, const QRect& r) {
    const QColor face = palette().color(QPalette::Button);
    p.setPen(Qt::gray);
    p.setBrush(face);
    p.drawRoundedRect(r, 5, 5);
    p.setBrush(Qt::NoBrush);
    // One past the rectangle's last row: QRect::bottom() would be one pixel higher.
    const int bottom = r.top() + r.height();
    p.setPen(QPen(Shade(face, kBevelShade), 3));
    p.drawLine(r.left() + 3, r.top() + 2, r.right() - 3, r.top() + 2);
    p.setPen(QPen(Shade(face, -kBevelShade), 3));
    p.drawLine(r.left() + 3, bottom - 3, r.right() - 3, bottom - 3);
}

// The bars over the time axis (views 0, 1, 2 and the bar plot of view 4):
// view 0 the deviation and the collecting status, views 1 and 2 the
// collecting status, view 4 the deviation; then the view's own drawing.
void TWykres3D::DrawTimePlot(QPainter& p) {
    const Layout& L = layout_;
    if (L.plotWidth <= 0 || L.plotHeight <= 0) return;
    // One class per millisecond of the axis: 20 for a range of 200, and 25.6 for 255, whose last
    // class is cut by the plot's edge.
    const double classes = timeRange_ == 255 ? 25.6 : 20;
    DrawIdleMarker(p, classes);
    // The deviation is drawn in the bars and table views. Every view but the table also shows the
    // collecting status.
    if (view_ == mvBars || view_ == mvTable) DrawDeviationBars(p, classes);
    if (view_ != mvTable) DrawCollectingStatus(p, classes);
    if (view_ == mvTimes) DrawTimeScatter(p);
    if (view_ == mv2DMap) {
        DrawEnvelope(p, 0, false);
        DrawEnvelope(p, 1, false);
    }
}

// Per time class the average petrol - gas difference as a bar from the zero
// line; classes with few values weigh less.
void TWykres3D::DrawDeviationBars(QPainter& p, double classes) {
    const Layout& L = layout_;
    const mapchart::ClassStatistics& c = analysis_.classes;
    const bool pro = Setting(63) == 1;
    // m is the zero line's height in 250ths of the plot, and f scales a tenth of difference. Under
    // PRO, d = 10 reaches (25 + 125) × 0.004 = 0.6 of the height, the axis tick labelled +1. Under
    // Standard, d = 10 reaches 0.45, halfway to the +2 tick.
    const int m = pro ? 125 : 100;
    const double f = pro ? 2.5 : 1.25;
    const int y0 = L.baseline - m * L.plotHeight / 250 + 1;
    // The dead band below which a bar stays white: 5 for 20 classes, 6 for 25.6.
    const int band = static_cast<int>(classes / 6 + 2);
    // Leaves a 4-pixel gap between bars, but never less than one pixel of bar.
    const int w = std::max(1, static_cast<int>(L.plotWidth / classes - 4));
    const bool labels = L.plotWidth > 400;
    SetPoints(p, kTextPoints);
    const int textHeight = p.fontMetrics().height();
    // At most 32 classes are read.
    for (int k = 0; k < static_cast<int>(classes) && k < 32; ++k) {
        const int pc = c.petrolCount[static_cast<std::size_t>(k)], gc = c.gasCount[static_cast<std::size_t>(k)];
        // A class needs values on both fuels for a difference.
        if (!pc || !gc) continue;
        // The difference of the two averages, truncated once.
        int d = static_cast<int>(static_cast<double>(c.petrolSum[static_cast<std::size_t>(k)]) / pc -
                                 static_cast<double>(c.gasSum[static_cast<std::size_t>(k)]) / gc);
        // Thin classes are scaled down after truncation. For example, d = 12 with a single petrol
        // value gives 12 × 0.33 = 3.96, stored as 3.
        if (pc == 1 || gc == 1)
            d = static_cast<int>(d * 0.33);
        else if (pc == 2 || gc == 2)
            d = static_cast<int>(d * 0.66);
        const int x = static_cast<int>(k * L.plotWidth / classes + L.plotLeft + 2);
        const int y = static_cast<int>(L.baseline - (d * f + m) * L.plotHeight * 0.004);
        QColor fill = Qt::white;
        // Within 14 tenths of zero the lighter shade is used; beyond that the deeper one, petrol
        // colours above and gas colours below.
        if (d >= band) fill = Q(d < 15 ? colourA_[2] : colourA_[1]);
        if (d <= -band) fill = Q(d >= -14 ? colourB_[2] : colourB_[1]);
        p.setPen(Qt::gray);
        p.setBrush(fill);
        p.drawRect(QRect(QPoint(x, std::min(y, y0)), QPoint(x + w, std::max(y, y0))));
        if (!labels) continue;
        // A richer petrol time (d > 0) stands above the line: its label below, and the reverse.
        const QString text = d == 0 ? QStringLiteral("0,0") : (d >= 1 ? "+" : "") + Fixed(d * 0.1, 1);
        p.setPen(Qt::black);
        // The label goes on the far side of the zero line from its bar.
        TextCentred(p, x + w / 2, d >= 1 ? y0 + 2 : y0 - 2 - textHeight, text);
    }
    p.setBrush(Qt::NoBrush);
}

// View 1: every cell with both times as a point (gas across, petrol up), and
// the straight line that fits the lower RPM half point by point and the upper
// half as one average point.
void TWykres3D::DrawTimeScatter(QPainter& p) {
    const Layout& L = layout_;
    const int T = timeRange_;
    // Gas goes across and petrol up, both on the same time scale. A cell with equal times
    // therefore lies on the dashed diagonal that DrawTimeAxes draws in this view.
    const auto place = [&](int gas, int petrol) { return QPointF(L.plotLeft + gas * L.plotWidth / T, L.baseline - petrol * L.plotHeight / T); };
    std::vector<QPointF> points;
    double sumX = 0, sumY = 0;
    int upper = 0;
    int lowest = 255, highest = 0;
    p.setPen(QColor(192, 192, 192));
    p.setBrush(kPlotBackground);
    for (int c = 0; c < mapchart::kMapColumns; ++c)
        for (int r = 0; r < mapchart::kMapRows; ++r) {
            // The analysis arrays store each column in a stride of 32 rows.
            const int pv = analysis_.petrol[static_cast<std::size_t>(c * 32 + r)];
            const int gv = analysis_.gas[static_cast<std::size_t>(c * 32 + r)];
            if (!pv || !gv) continue;
            const QPointF q = place(gv, pv);
            p.drawRect(static_cast<int>(q.x()) - 2, static_cast<int>(q.y()) - 2, 4, 4);
            lowest = std::min(lowest, gv);
            highest = std::max(highest, gv);
            // Columns below 10 each give a line point. Cells of higher columns are averaged into a
            // single point.
            if (c < 10) {
                points.push_back(q);
            } else {
                sumX += q.x(), sumY += q.y();
                ++upper;
            }
        }
    p.setBrush(Qt::NoBrush);
    // The line needs two different gas times. With no cell, or only one gas time, only the squares
    // are drawn.
    if (lowest >= highest) return;
    // The line starts and ends on the diagonal, at the lowest and the highest gas time. The column
    // points keep their scan order in between, and the upper average point comes just before the
    // end.
    points.insert(points.begin(), place(lowest, lowest));
    if (upper) points.emplace_back(sumX / upper, sumY / upper);
    points.push_back(place(highest, highest));
    p.setPen(Q(colourC_[0]));
    DrawSmoothLine(p, points, 2, Qt::SolidLine, 1);
}

// A selection left on a point that the curve no longer has (settings read
// again, a file loaded, PRO back to Standard) moves to point 0, under PRO to
// the end point: a key would otherwise make the empty point anew at x 0.
void TWykres3D::SettleMultiplierSelection() {
    // A point whose y setting is zero no longer exists, so the selection moves to a point that
    // does.
    if (selectedMultiplier_ >= 0 && Setting(65 + 2 * selectedMultiplier_) == 0)
        selectedMultiplier_ = Setting(63) == 1 ? mapchart::kMultiplierEnd : 0;
}

void TWykres3D::DrawMultiplierCurve2D(QPainter& p) {
    SettleMultiplierSelection();
    const Layout& L = layout_;
    if (L.plotWidth <= 0 || L.plotHeight <= 0) return;
    // Point i is x at setting 64+2i and y at 65+2i. Points past the time range or with y zero are
    // skipped. The y scale is that of the deviation bars: y = 100 reaches 0.4 of the height, the
    // Standard 1.0 line.
    for (int i = 0; i < mapchart::kMultiplierPoints; ++i) {
        const int x = Setting(64 + 2 * i), y = Setting(65 + 2 * i);
        if (x > timeRange_ || !y) continue;
        multiplierPicks_.emplace_back(x * L.plotWidth / timeRange_ + L.plotLeft + 1, static_cast<int>(L.baseline - y * L.plotHeight * 0.004 + 1));
        multiplierPickIndex_.push_back(i);
    }
    // PRO still fills the pick lists above before returning.
    if (Setting(63) == 1) return;  // PRO: the sliders stand for the curve
    // One table byte per time step, drawn as dots over the same y scale unless tables are hidden.
    const std::uint8_t* table = Model->images().multiplierTable;
    if (!tablesHidden_) {
        p.setPen(kGridDots);
        for (int x = 0; x < timeRange_; ++x)
            p.drawPoint(x * L.plotWidth / timeRange_ + L.plotLeft + 2, static_cast<int>(L.baseline - table[x] * L.plotHeight * 0.004 + 1));
    }
    // The line turns orange while the widget has focus and no single point is selected.
    p.setPen(QPen(selectedMultiplier_ < 0 && hasFocus() ? kOrange : kPurple, 3));
    p.drawPolyline(multiplierPicks_.data(), static_cast<int>(multiplierPicks_.size()));
    DrawCurvePoints(p, multiplierPicks_, multiplierPickIndex_);
}

void TWykres3D::DrawCorrectionCurve(QPainter& p) {
    const Layout& L = layout_;
    const int b = SelectedCurveButton();
    if (!b || L.plotWidth <= 0 || L.plotHeight <= 0) return;
    int defined = 0;
    // Same definedness test as RepairBeforeDrawing: each point's odd-offset value must be
    // non-zero.
    for (int i = 0; i < 8; ++i) defined += Setting(b + 2 * i + 1) != 0;
    if (defined < 2) return;  // reset before drawing (RepairBeforeDrawing)
    // Button 128 is the pressure curve. Every other button uses the temperature scale.
    const bool pressure = b == 128;
    // Where the engine works now: the reference pressure, or the reducer
    // temperature at which the maps were collected.
    if (b != 160) {
        const bool wide = Setting(31) & 4;
        // Pressure is scaled over 255, or 511 with the wide sensor bit. Temperature setting 32
        // maps from 98 to 228, so 98 is -30 °C at the left edge, the same as the axis.
        const int x = pressure ? Setting(41) * L.plotWidth / (wide ? 511 : 255) + L.plotLeft : (Setting(32) - 98) * L.plotWidth / 130 + L.plotLeft;
        p.setPen(QPen(Q(colourA_[2]), 1, Qt::DashLine));
        p.drawLine(x, L.baseline, x, L.baseline - L.plotHeight);
        // The marker's value label needs a plot at least 401 pixels wide.
        if (L.plotWidth >= 401) {
            SetPoints(p, kTextPoints);
            p.setPen(Q(colourA_[0]));
            TextAt(p, x + 2, L.baseline - 14, " " + (pressure ? Fixed(Setting(41) * 0.01, 2) : QString::number(Setting(32) - 128)) + " ");
        }
    }
    // x is scaled over 256 for pressure. For temperature, x - 98 is scaled over 130.
    const auto px = [&](int x) { return pressure ? x * L.plotWidth / 256 + L.plotLeft + 1 : (x - 98) * L.plotWidth / 130 + L.plotLeft + 1; };
    // y 64 sits on the baseline and 192 at the top. The 128 in between is the no-correction middle
    // line.
    const auto py = [&](int y) { return L.baseline - L.plotHeight * (y - 64) / 128 + 1; };
    if (!tablesHidden_) {
        QPolygon t;
        const std::uint8_t* table = Model->images().curveWorkPage;
        // The work page is drawn only over the range the curve's axis covers: 0..255 for pressure,
        // 98..228 for temperature.
        for (int i = pressure ? 0 : 98; i <= (pressure ? 255 : 228); ++i) t << QPoint(px(i), py(table[i]));
        p.setPen(kGridDots);
        p.drawPolyline(t);
    }
    QPolygon line;
    std::vector<int> index;
    // Only defined points join the polyline. index maps each vertex back to its point number for
    // the selection tests.
    for (int i = 0; i < 8; ++i)
        if (Setting(b + 2 * i + 1)) {
            line << QPoint(px(Setting(b + 2 * i)), py(Setting(b + 2 * i + 1)));
            index.push_back(i);
        }
    const bool focus = hasFocus();
    p.setPen(QPen(selectedCorrection_ < 0 && focus ? kOrange : kPurple, 3));
    p.drawPolyline(line);
    p.setPen(Qt::black);
    for (int k = 0; k < line.size(); ++k) {
        p.setBrush(index[static_cast<std::size_t>(k)] == selectedCorrection_ && focus ? kOrange : kPurple);
        p.drawRect(line[k].x() - 3, line[k].y() - 3, 6, 6);
    }
    p.setBrush(Qt::NoBrush);
    // Only the selected point gets a label, and only with focus. For example, y = 160 reads 160 ×
    // 0.78125 - 100 = +25%, and a temperature x of 148 reads 20 °C.
    for (int k = 0; k < line.size(); ++k) {
        const int i = index[static_cast<std::size_t>(k)];
        if (i != selectedCorrection_ || !focus) continue;
        const int x = Setting(b + 2 * i), y = Setting(b + 2 * i + 1);
        const QString where = pressure ? Fixed(x * 0.01, 2) + "Bar" : QString::number(x - 128) + QString::fromUtf8("\u00B0C");
        const QString correction = (y >= 129 ? "+" : "") + QString::number(static_cast<int>(y * 0.78125 - 100)) + "%";
        DrawPointLabel(p, line[k], where, correction);
    }
}

// A cell's value centres on the time axis. Row 25 reaches load 50 in column 0, widened slightly by
// the column: 54 at column 20. Column 20 reaches 128 along the RPM axis.
void TWykres3D::Draw3D(QPainter& p) {
    const double T = timeRange_;
    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    const auto cellPoint = [&](int c, int r, int v) {
        return At3D(v - T / 2, 4.0 * r * (1 + c / 500.0) - 50, 12.8 * c - 128);
    };
    const auto value = [&](int map, int c, int r) -> int {
        const int pv = analysis_.petrol[static_cast<std::size_t>(c * 32 + r)];
        const int gv = analysis_.gas[static_cast<std::size_t>(c * 32 + r)];
        if (map == 0) return pv;
        if (map == 1) return gv;
        // The difference is offset by half the range, so equal times sit mid-axis. A cell missing
        // either time gives 0, which the quads and dots below treat as empty.
        return pv && gv ? pv - gv + timeRange_ / 2 : 0;
    };
    // With both maps on, only the difference map (index 3) is drawn. Otherwise each shown map is
    // drawn on its own.
    std::vector<int> maps;
    if (petrolOn && gasOn)
        maps = {3};
    else {
        if (petrolOn) maps.push_back(0);
        if (gasOn) maps.push_back(1);
    }
    for (int map : maps) {
        const ui::TColor* colour = map == 0 ? colourA_ : map == 1 ? colourB_ : colourC_;
        // Quads are drawn only when tilted past 20. Each joins a cell to its three lower
        // neighbours, and is skipped if any of the four is empty.
        if (tilt_ > 20) {
            // Back to front: the painter's algorithm needs no depth buffer.
            for (int c = mapchart::kMapColumns - 1; c >= 1; --c)
                for (int r = mapchart::kMapRows - 1; r >= 1; --r) {
                    const int v00 = value(map, c, r), v10 = value(map, c - 1, r), v01 = value(map, c, r - 1),
                              v11 = value(map, c - 1, r - 1);
                    if (!v00 || !v10 || !v01 || !v11) continue;
                    if (map == 3) {
                        p.setPen(Q(colour[1]));
                        p.setBrush(Q(colour[2]));
                    } else {
                        p.setPen(Q(colour[0]));
                        // A single map's quad is filled by TSuwak::ShadeColor from its colour and
                        // 256 minus the cell's own value. The difference map uses one fixed fill.
                        p.setBrush(Q(Vcl::Ixenctrls::TSuwak::ShadeColor(colour[0], 256 - v00)));
                    }
                    p.drawPolygon(QPolygon({cellPoint(c, r, v00), cellPoint(c - 1, r, v10), cellPoint(c - 1, r - 1, v11),
                                            cellPoint(c, r - 1, v01)}));
                }
        }
        // Dots are 4 pixels square when tilted past 20 and 2 pixels otherwise.
        const int half = tilt_ > 20 ? (map == 3 || !(petrolOn && gasOn) ? 2 : 1) : 1;
        const QColor dot = Q(tilt_ > 20 ? colour[0] : colour[1]);
        for (int c = 0; c < mapchart::kMapColumns; ++c)
            for (int r = 0; r < mapchart::kMapRows; ++r)
                if (const int v = value(map, c, r)) {
                    const QPoint q = cellPoint(c, r, v);
                    p.fillRect(q.x() - half, q.y() - half, 2 * half, 2 * half, dot);
                }
        // Seen from above or from the side the envelope shows the map's shape.
        if (map != 3 && tilt_ <= 20 && (turn_ < 39 || turn_ > 49)) DrawEnvelope(p, map, true);
    }
    p.setBrush(Qt::NoBrush);
}

// Paints the table or OBD grid: cell states as hatches, headings, the RPM selection outline,
// values and block separators, in that order.
void TWykres3D::DrawStatusGrid(QPainter& p, bool obd) {
    const Layout& L = layout_;
    if (L.cellWidth <= 0 || L.cellHeight <= 0) return;
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    // The frame covers all 21 × 26 cells, heading cells included.
    p.drawRect(L.gridLeft, L.gridBottom - 26 * L.cellHeight, 21 * L.cellWidth + 1, 26 * L.cellHeight + 1);
    // The cells' states: the OBD status always from the maps of bank 1.
    const auto& im = Model->images();
    // Both OBD pointers come from the maps of bank 1, whatever bank the cycler shows.
    const std::uint8_t* petrol = obd ? im.obdMaps[0] : analysis_.petrol.data();
    const std::uint8_t* gas = obd ? im.obdMaps[1] : analysis_.gas.data();
    const GridCursor& followed = gridCursor_;
    for (int c = 0; c < mapchart::kMapColumns; ++c)
        for (int r = 0; r < mapchart::kMapRows; ++r) {
            const QRect cell(L.gridLeft + L.cellWidth * (c + 1), L.gridBottom - L.cellHeight * (r + 1), L.cellWidth, L.cellHeight);
            // The followed cursor's cell is filled before the hatch, so the hatch stays visible
            // over it.
            if (cursorFollow_ && c == followed.column && r == followed.rowShown) p.fillRect(cell, Q(gridColour_));
            const std::size_t k = static_cast<std::size_t>(c * mapchart::kMapStride + r);
            // Bit 1 marks a petrol value and bit 2 a gas value, so 3 means the cell has both.
            const int state = (petrol[k] ? 1 : 0) | (gas[k] ? 2 : 0);
            if (!state) continue;
            // A hatch in the +80 shade (both maps: +160) over the cell's
            // background, outlined in the +160 shade.
            const ui::TColor* colour = state == 1 ? colourA_ : state == 2 ? colourB_ : colourC_;
            const Qt::BrushStyle hatch = state == 1 ? Qt::BDiagPattern : state == 2 ? Qt::FDiagPattern : Qt::DiagCrossPattern;
            p.setPen(Q(colour[2]));
            p.setBrush(QBrush(Q(state == 3 ? colour[2] : colour[1]), hatch));
            p.drawRect(cell);
        }
    p.setBrush(Qt::NoBrush);
    DrawGridHeadings(p, obd);
    // The cells under the RPM correction grid's selection, while it takes the keys.
    if (view_ == mvCorrection && hasFocus()) {
        const QRect g = RpmGridRect();
        // The outline uses the RPM grid's cell size and starts at y 4, the map grid's top in the
        // correction view.
        const int cw = g.width() / 21, ch = g.height() / 26;
        const GridSelection& s = rpmSelection_;
        p.setPen(QPen(Q(gridColour_), 3));
        p.drawRect(QRect(QPoint(L.gridLeft + s.left * cw, s.top * ch + 4), QPoint(L.gridLeft + (s.right + 1) * cw, (s.bottom + 1) * ch + 4)));
    }
    if (obd)
        DrawObdValues(p);
    else
        DrawMapTableValues(p);
    p.setPen(Qt::gray);
    // Separators after every 4 columns and every 5 rows, stopping below the heading row.
    for (int c = 4; c < 20; c += 4) p.drawLine(L.gridLeft + L.cellWidth * (c + 1), L.gridBottom, L.gridLeft + L.cellWidth * (c + 1), L.gridBottom - 25 * L.cellHeight);
    for (int r = 5; r < 25; r += 5) p.drawLine(L.gridLeft + L.cellWidth, L.gridBottom - L.cellHeight * r, L.gridLeft + 21 * L.cellWidth, L.gridBottom - L.cellHeight * r);
    p.setBrush(Qt::NoBrush);
}

// Plots the recent lambda samples of each overlay ring as a line in a box at the bottom of the
// strip.
void TWykres3D::DrawLambdaStrip(QPainter& p) {
    const int S = layout_.strip, W = width(), H = height();
    if (!overlayRows_ || S <= 0) return;
    // The strip starts at the plot's left edge under a time plot or correction curve. Otherwise it
    // starts at the grid's left, 118.
    const int xs = view_ <= mv2DMap || (view_ == mvCorrection && CorrectionCurveShown()) ? layout_.plotLeft : 118;
    const int xe = W - 4;
    // Nothing is drawn unless the strip is more than 12 pixels high.
    if (xe <= xs || H - 4 <= H - S + 8) return;
    p.setPen(Qt::gray);
    p.setBrush(QColor(246, 246, 255));
    p.drawRect(xs, H - S + 8, xe - xs, S - 12);
    p.setBrush(Qt::NoBrush);
    const int n = xe - xs;
    // At most one sample per pixel. A wider strip spreads the samples over n / kLambdaSamples
    // pixels each.
    const int drawn = std::min(n, kLambdaSamples);
    const double step = n < kLambdaSamples ? 1.0 : static_cast<double>(n) / kLambdaSamples;
    const ui::TColor colours[2] = {ui::Rgb(128, 0, 128), ui::Rgb(255, 0, 255)};
    for (int ring = 0; ring < overlayRows_; ++ring) {
        QPolygon line;
        double scale = 52;  // volts x 50: a narrow-band probe; a wide-band signal rescales
        // first is the oldest of the last drawn samples before the write position, wrapping around
        // the ring. When all samples are drawn, it is the write position itself.
        const int first = (lambdaPosition_ + kLambdaSamples - drawn) % kLambdaSamples;
        for (int i = 0; i < drawn; ++i) {
            const int sample = lambda_[static_cast<std::size_t>(ring)][static_cast<std::size_t>((first + i) % kLambdaSamples)];
            // From the first sample of 56 or more, the rest of the line uses a 256 full scale
            // instead of 52.
            if (sample >= 56) scale = 256;
            // The sample's share of the full scale rises from 6 pixels above the bottom, over the
            // strip height less 14.
            line << QPoint(static_cast<int>(i * step + xs), static_cast<int>(H - 6 - sample * (S - 14) / scale));
        }
        p.setPen(Q(colours[ring]));
        p.drawPolyline(line);
    }
}

// Sets each slider's centre, track bottom and length, and each knob's y from the settings.
void TWykres3D::LayoutSliders(int type) {
    const int W = width(), H = height(), S = layout_.strip;
    const Layout& L = layout_;
    const bool idle = IdleSliderAvailable();
    Vcl::Ixenctrls::SliderBox& m = multiplierSlider_;
    Vcl::Ixenctrls::SliderBox& i = idleSlider_;
    const auto place = [](Vcl::Ixenctrls::SliderBox& b, int x, int bottom, int h) {
        b.centerX = x, b.trackBottom = bottom, b.trackLength = h, b.shown = true;
    };
    // With no idle slider, the multiplier spans the plot beside a time plot. Elsewhere it spans
    // the full height above the strip, less 58 in 3-D, which clears the turn/tilt box that ends at
    // y 57.
    if (!idle) {
        if (type == 0)
            place(m, W - 38, L.baseline, L.plotHeight);
        else
            place(m, W - 38, H - S, H - S - 4 - (type == 1 ? 58 : 0));
    } else if (type != 0 || sliderLayout_ == 1) {
        // Stacked on the right, multiplier over idle. In 3-D each half loses 28 pixels, 56 in all,
        // for the turn/tilt box.
        const int h = (H - S - 8) / 2 - (type == 1 ? 28 : 0);
        place(m, W - 38, H - h - S - 4, h);
        place(i, W - 38, H - S, h);
    } else if (sliderLayout_ == 0) {
        // Layout 0 puts the idle slider at x 152, in the 68 pixels ComputeLayout freed by moving
        // the plot right.
        place(m, W - 38, L.baseline, L.plotHeight);
        place(i, 152, L.baseline, L.plotHeight);
    } else {
        // Any other layout puts both sliders inside the plot, 40% of its height, with their
        // bottoms at 55% of it.
        const int h = static_cast<int>(0.4 * L.plotHeight), bottom = static_cast<int>(L.baseline - 0.55 * L.plotHeight);
        place(m, L.plotLeft + L.plotWidth - 34, bottom, h);
        place(i, L.plotLeft + 36, bottom, h);
    }
    // The knob moves over trackLength - 45 pixels, starting 25 above the bottom. A knob value of
    // 200 reaches the top and 100 sits halfway.
    const int zm = m.trackBottom - 25, lm = m.trackLength - 45;
    const int c = MultiplierKnobValue(Setting(95));
    m.knobY = static_cast<int>(zm - c * lm * 0.005);
    if (i.shown) {
        const int zi = i.trackBottom - 25, li = i.trackLength - 45;
        // Idle 128 is mid-track, and each unit moves li / 60. So 98..158 spans the track and reads
        // -0.30..+0.30.
        i.knobY = static_cast<int>(zi - li / 2.0 - (Setting(56) - 128) * li / 60.0);
    }
    // A track of 45 pixels or less has no travel left, so that slider stays hidden.
    if (!m.shown || m.trackLength <= 45) m.shown = false;
    if (!i.shown || i.trackLength <= 45) i.shown = false;
}

void TWykres3D::DrawSlider(QPainter& p, const Vcl::Ixenctrls::SliderBox& b, bool multiplier) {
    if (!b.shown) return;
    const int x = b.centerX, z = b.trackBottom - 25, L = b.trackLength - 45;
    p.setPen(Qt::gray);
    p.setBrush(QColor(236, 236, 255));
    p.drawRoundedRect(QRect(x - 34, b.trackBottom - b.trackLength, 68, b.trackLength), 5, 5);
    p.setPen(kNavy);
    // The multiplier has 20 marks, labelled 0.0 to 2.0 every fifth. Idle has 12, labelled -0.3 to
    // +0.3 every second.
    const int marks = multiplier ? 20 : 12;
    for (int k = 0; k <= marks; ++k) {
        const int y = z - L * k / marks;
        const bool longMark = multiplier ? k % 5 == 0 : k % 2 == 0;
        p.drawLine(x - (longMark ? 15 : 10), y, x + (longMark ? 15 : 10), y);
        if (!longMark) continue;
        SetPoints(p, 7);
        const QString label = Fixed(multiplier ? k * 0.1 : k * 0.05 - 0.3, 1);
        TextAt(p, x - 31, y - kTick - p.fontMetrics().height() / 2, label);
        TextAt(p, x + 17, y - kTick - p.fontMetrics().height() / 2, label);
    }
    SetPoints(p, kTextPoints);
    p.setPen(QColor(128, 0, 0));
    // The caption is centred over its slider, moved in where the chart's edge would cut it. Beside a
    // map grid it keeps right of the grid's headings; left of a time plot (the idle slider) it keeps
    // between the button column and the plot's left scale, whose top label stands on the caption's
    // line: a smaller font down to the headings' readable size, shortened beyond that.
    QString caption = QString::fromStdString(Text(multiplier ? 8 : 41));
    // A caption beside a grid must start right of the column headings. The idle slider's caption
    // left of a plot must stay between the button column and the plot's left scale.
    const bool besideGrid = (view_ == mvTable || view_ == mvObd) && layout_.cellWidth > 0;
    const bool leftOfPlot = !besideGrid && layout_.plotWidth > 0 && x < layout_.plotLeft;
    // leftmost is the last column heading's right edge plus a tick, or the column's right edge, or
    // 0.
    const int leftmost = besideGrid   ? HeadingCell(mapchart::kMapColumns - 1, mapchart::kMapRows).right() + kTick
                         : leftOfPlot ? kColumnRight
                                      : 0;
    // Left of a plot, the caption stops short of the widest left-scale label and its tick.
    // Elsewhere it may run to the widget's edge.
    const int rightmost =
        leftOfPlot ? layout_.plotLeft - kTick - p.fontMetrics().horizontalAdvance(kWidestLeftScaleLabel) - kTick / 2
                   : width();
    // The caption is centred on the slider, then clamped. The max keeps the clamp's range valid
    // when the caption is wider than the room.
    const auto placed = [&] {
        const int w = p.fontMetrics().horizontalAdvance(caption);
        return std::clamp(x - w / 2, leftmost, std::max(leftmost, rightmost - w));
    };
    // Shrinks one point at a time while the caption runs past rightmost, but never below the
    // heading minimum.
    for (int points = kTextPoints;
         points > kHeadingMinPoints && placed() + p.fontMetrics().horizontalAdvance(caption) > rightmost;)
        SetPoints(p, --points);
    // Whatever still overflows at that size is elided to the full room.
    caption = p.fontMetrics().elidedText(caption, Qt::ElideRight, rightmost - leftmost);
    TextAt(p, placed(), z - L - 17 - p.fontMetrics().height() / 2, caption);
    SetPoints(p, kTextPoints);
    p.setPen(Qt::gray);
    p.setBrush(QColor(192, 192, 192));
    // The groove, then for the multiplier a yellow band from 0.3 to 0.7 of the travel (readings
    // 0.60..1.40) and a green band from 0.4 to 0.6 (0.80..1.20).
    p.drawRoundedRect(QRect(x - 3, z - L - 2, 6, L + 5), 3, 3);
    p.setPen(QPen(QColor(160, 160, 164), 2));
    p.drawLine(x - 1, z, x - 1, z - L);
    if (multiplier) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 247, 0));
        p.drawRoundedRect(QRect(x - 3, z - L * 7 / 10, 6, L * 4 / 10), 5, 5);
        p.setBrush(QColor(0, 255, 0));
        p.drawRoundedRect(QRect(x - 3, z - L * 6 / 10, 6, L * 2 / 10), 5, 5);
    }
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(x - 14, b.knobY - 7, 28, 14), 3, 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x - 12, b.knobY - 5, x + 12, b.knobY - 5);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x - 12, b.knobY + 5, x + 12, b.knobY + 5);
    // The knob's centre turns orange while this slider is selected and the widget has focus.
    p.fillRect(x - 8, b.knobY - 3, 16, 6, b.selected && hasFocus() ? kOrange : kPurple);
    p.setBrush(Qt::NoBrush);
    // The value the knob stands for, above the slider's bottom.
    const int value = multiplier ? MultiplierKnobValue(Setting(95)) : Setting(56) - 128;
    SetPoints(p, kTextPoints, true);
    p.setPen(Qt::black);
    TextCentred(p, x, b.trackBottom - 18 - p.fontMetrics().height() / 2, Fixed(value * 0.01, 2));
    SetPoints(p, kTextPoints);
}

// Same arithmetic as ComputeLayout's correction branch. Returns an empty rectangle when the RPM
// grid is off or its cells would have no size.
QRect TWykres3D::RpmGridRect() const {
    if (view_ != mvCorrection || !series_[bRpmCorrection].state) return {};
    const int S = layout_.strip;
    // Example: H = 600, no strip gives 22-pixel rows. Shared with the map grid, these become
    // 11-pixel rows starting at 304.
    int ch = (height() - S - 8) / 26;
    const int cw = (width() - 122) / 21;
    int top = 4;
    if (series_[bTable].state || series_[bObd].state) {
        ch /= 2;
        top = (height() - S) / 2 + 4;
    }
    if (ch <= 0 || cw <= 0) return {};
    return QRect(118, top, 21 * cw, 26 * ch);
}

void TWykres3D::DrawRpmGrid(QPainter& p) {
    const QRect g = RpmGridRect();
    if (g.isEmpty()) return;
    const int cw = g.width() / 21, ch = g.height() / 26;
    // Bank 2 shows the second map. Banks 1 and 3 (both) show the first.
    const std::uint8_t* map = rpmBank_ == 2 ? Model->images().correctionMap2 : Model->images().correctionMap1;
    const QColor face = palette().color(QPalette::Button);
    const bool pro = Setting(63) == 1;
    QString corner = pro ? "%/rpm" : "ms/rpm";
    // With a second bank, the corner names the bank instead of the unit.
    if (SecondBank()) corner = QString::fromStdString(Text(38)) + (rpmBank_ == 3 ? "1 & 2" : QString::number(rpmBank_));
    // The largest size (3..33 points) at which a text fits a cell.
    const auto fitting = [&](const QString& text) {
        QFont f = p.font();
        int size = 3;
        for (int next = 4; next <= 33; ++next) {
            f.setPointSize(next);
            const QFontMetrics m(f);
            if (m.horizontalAdvance(text) > cw - 2 || m.height() > ch) break;
            size = next;
        }
        return size;
    };
    // Each size is the largest from 3 to 33 points whose text fits cw - 2 and ch. Neither size
    // goes below kCellMinPoints, even if the text then overflows.
    const int headerSize = std::max(fitting(corner), kCellMinPoints);
    const int cellSize = std::max(fitting("5000"), kCellMinPoints);
    SetPoints(p, headerSize);
    corner = p.fontMetrics().elidedText(corner, Qt::ElideRight, cw - 2);  // a bank's long name at the smallest text
    for (int C = 0; C <= 20; ++C)
        for (int R = 0; R <= 25; ++R) {
            const QRect cell(g.left() + C * cw, g.top() + R * ch, cw, ch);
            QString text;
            SetPoints(p, C == 0 && R == 0 ? headerSize : cellSize);
            if (C == 0 || R == 0) {
                p.fillRect(cell, face);
                p.setPen(kNavy);
                const int row = 25 - R;  // 0 the lowest load
                if (C == 0 && R == 0) text = corner;
                // Row headings count up from the bottom. PRO shows 4..100, Standard shows
                // 0.8..20.0 in steps of 0.8.
                if (C == 0 && R > 0) text = pro ? QString::number((row + 1) * 100 / 25) : Fixed((row + 1) * 20 / 25.0, 1);
                // Column headings go from 600 at column 1 to 6300 at column 20.
                if (R == 0 && C > 0) text = QString::number((C + 1) * 300);
            } else {
                // Cells store 100 for zero. Rows are flipped, so screen row 1 reads map row 24.
                const int v = map[(C - 1) * 32 + (25 - R)] - 100;
                // The shade grows with the value. +25 gives (255, 191, 191), and from +100 it
                // saturates at pure red. Negative values fade to blue in the same way.
                const int b = v * 128 / 50;
                QColor fill = v > 0 ? QColor(255, std::clamp(255 - b, 0, 255), std::clamp(255 - b, 0, 255))
                              : v < 0 ? QColor(std::clamp(255 + b, 0, 255), std::clamp(255 + b, 0, 255), 255)
                                      : QColor(Qt::white);
                const GridSelection& s = rpmSelection_;
                // The selection overrides the shade with solid green while the widget has focus.
                if (hasFocus() && C >= s.left && C <= s.right && R >= s.top && R <= s.bottom) fill = QColor(0, 128, 0);
                p.fillRect(cell, fill);
                text = QString::number(v);
                // Zero cells are written in the dim grid colour.
                p.setPen(v ? QColor(Qt::black) : kGridDots);
            }
            p.drawText(cell, Qt::AlignCenter, text);
        }
    p.setPen(Qt::gray);
    // Separators start at the heading edges and fall every 4 columns and every 5 rows.
    for (int C = 1; C <= 21; C += 4) p.drawLine(g.left() + C * cw, g.top(), g.left() + C * cw, g.top() + 26 * ch);
    for (int R = 1; R <= 26; R += 5) p.drawLine(g.left(), g.top() + R * ch, g.left() + 21 * cw, g.top() + R * ch);
    SetPoints(p, kTextPoints);  // the live cursor over it: DrawGridCursor
}

// Writes the map values over the table grid, as single cells or as block averages, each coloured
// by its fuel or by the sign of its difference.
void TWykres3D::DrawMapTableValues(QPainter& p) {
    const Layout& L = layout_;
    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    // The correction view always shows the petrol - gas difference.
    const bool both = view_ == mvCorrection || (petrolOn && gasOn);
    const bool percent = view_ == mvCorrection && tableMode_ == 2;
    if (!both && !petrolOn && !gasOn) return;
    const auto colourOf = [&](int d, int limit) {
        return d > limit ? Q(colourA_[0]) : d < -limit ? Q(colourB_[0]) : QColor(128, 128, 128);
    };
    const auto cellAt = [&](int c, int r) { return static_cast<std::size_t>(c * 32 + r); };
    QFont f = p.font();
    f.setBold(true);
    // Each cell's own value when cell values are on. Otherwise one value per 4 × 5 block.
    if (cellValues_) {
        f.setPointSize(CellFontSize());
        p.setFont(f);
        for (int c = 0; c < mapchart::kMapColumns; ++c)
            for (int r = 0; r < mapchart::kMapRows; ++r) {
                const int pv = analysis_.petrol[cellAt(c, r)], gv = analysis_.gas[cellAt(c, r)];
                QString text;
                QColor colour;
                if (both) {
                    if (!pv || !gv) continue;
                    // In percent mode the colour follows the percentage shown.
                    const int d = percent ? (pv - gv) * 100 / pv : pv - gv;
                    // In tenths, 5 reads 0.5. In percent, petrol 50 and gas 45 read 10. Beyond +10
                    // or -10 the fuel colour takes over from grey.
                    text = percent ? QString::number(d) : QString::number(d * 0.1, 'f', 1);
                    colour = d >= 11 ? Q(colourA_[0]) : d < -10 ? Q(colourB_[0]) : QColor(128, 128, 128);
                } else {
                    const int v = petrolOn ? pv : gv;
                    if (!v) continue;
                    text = QString::number(v * 0.1, 'f', 1);
                    colour = Q(petrolOn ? colourA_[0] : colourB_[0]);
                }
                p.setPen(colour);
                // Text starts a tenth of a cell plus a pixel in from the cell's left.
                const QRect cell(L.gridLeft + L.cellWidth * (c + 1) + L.cellWidth / 10 + 1, L.gridBottom - L.cellHeight * (r + 1),
                                 L.cellWidth, L.cellHeight);
                p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft, text);
            }
    } else {
        // One value per block of 4 columns x 5 rows; a block needs two cells.
        f.setPointSize(BlockFontSize(false));
        p.setFont(f);
        // Blocks start at column 0 and row 0. Each value is centred in its 4 × 5 block.
        for (int c0 = 0; c0 < mapchart::kMapColumns; c0 += 4)
            for (int r0 = 0; r0 < mapchart::kMapRows; r0 += 5) {
                int d = 0, n = 0, ps = 0, pn = 0, gs = 0, gn = 0;
                for (int c = c0; c < c0 + 4; ++c)
                    for (int r = r0; r < r0 + 5; ++r) {
                        const int pv = analysis_.petrol[cellAt(c, r)], gv = analysis_.gas[cellAt(c, r)];
                        if (pv) ps += pv, ++pn;
                        if (gv) gs += gv, ++gn;
                        if (pv && gv) d += pv - gv, ++n;
                    }
                QString text;
                QColor colour;
                if (both) {
                    // A block needs at least two cells with both times before it shows a
                    // difference.
                    if (n < 2) continue;
                    if (percent && pn >= 2) {
                        // The mean difference against the mean petrol time. Differences 30 over 3
                        // cells with petrol averaging 50 give 1000 / 50 = 20%.
                        const int v = (d * 100 / n) / (ps / pn);
                        text = QString::number(v) + "%";
                        colour = colourOf(v, 6);
                    } else {
                        const int v = d / n;
                        text = QString::number(v * 0.1, 'f', 1);
                        colour = colourOf(v, 6);
                    }
                } else if (petrolOn) {
                    if (pn < 2) continue;
                    text = QString::number(ps / pn * 0.1, 'f', 1);
                    colour = Q(colourA_[0]);
                } else {
                    if (gn < 2) continue;
                    text = QString::number(gs / gn * 0.1, 'f', 1);
                    colour = Q(colourB_[0]);
                }
                p.setPen(colour);
                const QRect block(L.gridLeft + L.cellWidth * (c0 + 1), L.gridBottom - L.cellHeight * (r0 + 5), 4 * L.cellWidth,
                                  5 * L.cellHeight);
                p.drawText(block, Qt::AlignCenter, text);
            }
    }
    // Restores the normal weight and the 8-point size DrawViews set.
    f.setBold(false);
    f.setPointSize(8);
    p.setFont(f);
}

// Draws the live position cursor in whichever form the view uses.
void TWykres3D::DrawCursors(QPainter& p) {
    const Layout& L = layout_;
    p.setPen(QPen(Q(gridColour_), 2));
    if ((view_ == mvBars || view_ == mvTimes || view_ == mv2DMap) && L.plotWidth > 0 && timeRange_) {
        // Time is scaled like the multiplier's x, across the plot width.
        const int x = time_ * L.plotWidth / timeRange_ + L.plotLeft;
        p.drawLine(x, L.baseline, x, L.baseline - L.plotHeight);
        if (view_ == mv2DMap) {
            // Load is a percent of the plot height.
            const int y = L.baseline - load_ * L.plotHeight / 100;
            p.drawLine(L.plotLeft, y, L.plotLeft + L.plotWidth, y);
        }
    } else if ((view_ == mvTable || view_ == mvObd ||
                (view_ == mvCorrection && series_[bRpmCorrection].state && (series_[bTable].state || series_[bObd].state))) &&
               L.cellWidth > 0 && !cursorFollow_) {
        // Drawn only while the cursor is not following a cell. The RPM position is clamped to
        // 12..254 of 256 over all 21 columns. For example, 128 lands 10.5 cells right of the
        // grid's left.
        const int x = L.gridLeft + 21 * L.cellWidth * std::clamp(rpmPosition_, 12, 254) / 256;
        const int y = L.gridBottom - std::clamp(load_, 1, 99) * L.cellHeight * 25 / 100;
        p.drawLine(x, L.gridBottom, x, L.gridBottom - 26 * L.cellHeight);
        p.drawLine(L.gridLeft, y, L.gridLeft + 21 * L.cellWidth, y);
        if (view_ == mvTable && series_[bBarChart].state && L.plotWidth > 0 && timeRange_) {
            const int tx = time_ * L.plotWidth / timeRange_ + L.plotLeft;
            p.drawLine(tx, L.baseline, tx, L.baseline - L.plotHeight);
        }
    } else if (view_ == mv3DMap) {
        Draw3DCursor(p);
    } else if (view_ == mvCorrection && !series_[bRpmCorrection].state && CorrectionCurveShown() && L.plotWidth > 0) {
        // The curve cursor's x is scaled over 256, across the plot width.
        const int x = curveX_ * L.plotWidth / 256 + L.plotLeft;
        p.drawLine(x, L.baseline, x, L.baseline - L.plotHeight);
    }
}

// Copies the frame to the screen, composing a fresh one first when no new frame was made since the
// last paint.
void TWykres3D::paintEvent(QPaintEvent* e) {
    // A paint that no new frame asked for (an expose, a grab) shows the
    // model's data as it is now.
    if (!frameFresh_) ComposeFrame();
    // The flag is cleared on every paint, so only the first paint after a render reuses its frame.
    frameFresh_ = false;
    // A missing frame, or one of an older size, is not drawn. Only the exposed rectangle is
    // copied.
    if (frame_.isNull() || frame_.size() != size()) return;
    QPainter p(this);
    p.drawImage(e->rect(), frame_, e->rect());
}

// A resize repeats the whole render at the new size: layout, scene and frame.
void TWykres3D::resizeEvent(QResizeEvent*) { Render(); }

