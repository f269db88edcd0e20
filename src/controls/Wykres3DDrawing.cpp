// The map chart's drawing: layout, button column, the curve plots, the 3-D
// surface by the painter's algorithm (flat-shaded quads back to front, a
// parallel projection, no 3-D hardware) and the status grids. Everything
// is painted with QPainter into one frame image that paintEvent shows.
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "controls/MapChartCurves.h"
#include "controls/MapChartFits.h"
#include <QLineEdit>

#include "controls/Suwak.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

namespace {

constexpr int kColumnLeft = 4, kColumnRight = 114;
constexpr int kButtonHeight = 20, kButtonPitch = 22, kHeadingGap = 8, kHeadingHeight = 15;
constexpr int kEraseFromBottom = 83;
const QColor kPlotBackground(246, 246, 255);
const QColor kGridDots(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kOrange(255, 160, 0);

QColor Q(ui::TColor c) { return ui::ToQColor(c); }

}  // namespace

bool TWykres3D::ButtonVisible(int i) const {
    const TSeries& s = series_[static_cast<std::size_t>(i)];
    if (!s.shown || !(s.viewMask & (1u << (view_ & 31))) || view_ < 0 || view_ > 6) return false;
    const bool rpm = series_[bRpmCorrection].state;
    switch (i) {
        case bSetup: return Setting(63) == 1;
        case bAdaptation: return Setting(63) == 1 && (Setting(119) & 0x20);
        case bAlgorithm:
        case bStandard:
        case bPro: return !(Setting(118) & 4);
        case bCopy:
        case bCopy12:
        case bCopy21: return rpm && SecondBank();
        case bErasePetrol:
        case bEraseGas: return view_ != mvCorrection || rpm;
        case bTable: return rpm;
        case bObd: return rpm && bankCount_ && (Setting(118) & 0x10);
        case bBank: {
            const bool obdTwoBanks = ButtonVisible(bObd) && bankCount_ == 2;
            return bankCount_ && (obdTwoBanks || (view_ == mvObd && bankCount_ > 1));
        }
        default: return true;
    }
}

std::string TWykres3D::ButtonCaption(int i) const {
    const TSeries& s = series_[static_cast<std::size_t>(i)];
    const std::string& text = Text(s.caption);
    if (i == bRpmCorrection) {
        if (!SecondBank()) return text + " 1";
        return text + " " + (rpmBank_ == 3 ? std::string("1 & 2") : std::to_string(rpmBank_));
    }
    if (i == bBank) {
        static const char* const kBanks[] = {" 1", " 2", " 1 + 2", " 1 & 2"};
        return text + kBanks[obdBank_ & 3];
    }
    if (i == bTable) return tableMode_ == 1 ? text + " " + Text(42) : tableMode_ == 2 ? text + " [%]" : text;
    if (i == bBarChart && Setting(63) == 0) return Text(5);
    return text;
}

void TWykres3D::ComputeLayout() {
    const int W = width(), H = height();
    Layout& L = layout_;
    const bool rows = overlayRows_ != 0;
    L.strip = view_ == mvCorrection ? (rows && series_[bLambda].state ? H / 12 : 0) : (rows ? H / 12 : 0);
    const bool pro = Setting(63) == 1;
    if (view_ <= mv2DMap || (view_ == mvCorrection && !series_[bRpmCorrection].state)) {
        L.plotWidth = W - 178;
        L.plotHeight = static_cast<int>(H - 62.5 - L.strip);
        L.plotLeft = 143;
        L.baseline = L.plotHeight + 25;
        if (pro && view_ != mvCorrection) SliderRoom(L);
    } else if (view_ == mv3DMap) {
        L.baseline = H - L.strip;
        L.plotHeight = L.baseline;
        L.plotLeft = 143;
        L.plotWidth = W - 143;
        L.projection = mapchart::MakeProjection({turn_, tilt_, W, H, L.strip, timeRange_});
    } else {
        const int usable = W - (pro && view_ != mvCorrection ? 198 : 122);
        const int top = Setting(184) ? 20 : 4;
        L.cellHeight = std::max(0, (H - top - L.strip - 4) / 26);
        if (view_ == mvCorrection) L.cellHeight = std::max(0, (H - L.strip - 8) / 26);
        L.cellWidth = std::max(0, usable / 21);
        L.gridLeft = 118;
        L.gridBottom = 26 * L.cellHeight + top;
        if (view_ == mvTable && series_[bBarChart].state) {
            L.cellHeight /= 2;
            L.gridBottom = 26 * L.cellHeight + top;
            L.plotWidth = W - 178 - (pro ? 68 : 0);
            L.plotHeight = H / 2 - L.strip - 58;
            L.plotLeft = 143;
            L.baseline = static_cast<int>(H - 37.5 - L.strip);
        } else {
            L.plotWidth = L.plotHeight = 0;
        }
    }
}

void TWykres3D::Render() {
    if (!Model || width() <= 0 || height() <= 0) {
        frame_ = scene_ = QImage();
        return;
    }
    ComputeLayout();
    series_[bStandard].state = Setting(63) == 0;
    series_[bPro].state = Setting(63) == 1;
    series_[bSetup].state = analysis_.verdict != mapchart::Verdict::Good;
    series_[bAdaptation].state = Setting(184) != 0;
    DrawScene();
    PaintFrame();
}

void TWykres3D::DrawScene() {
    if (painting_ || timeRange_ == 0 || !Model || width() <= 0 || height() <= 0) return;
    painting_ = true;
    if (scene_.size() != size()) scene_ = QImage(size(), QImage::Format_RGB32);
    scene_.fill(Qt::white);
    QPainter p(&scene_);
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    DrawColumn(p);
    if (view_ == mvBars || view_ == mvTimes || view_ == mv2DMap) {
        DrawTimePlot(p);
        if (Setting(63) == 0) DrawMultiplierCurve2D(p);
    } else if (view_ == mv3DMap) {
        Draw3D(p);
    } else if (view_ == mvTable) {
        DrawStatusGrid(p, false);
        if (series_[bBarChart].state && layout_.plotWidth > 0 && layout_.plotHeight > 0) {
            DrawTimePlot(p);
            if (Setting(63) == 0) DrawMultiplierCurve2D(p);
        }
    } else if (view_ == mvCorrection) {
        if (series_[bRpmCorrection].state) {
            if (series_[bTable].state || series_[bObd].state) DrawStatusGrid(p, series_[bObd].state);
            DrawRpmGrid(p);
        }
        else if (CorrectionCurveShown())
            DrawCorrectionCurve(p);
    } else if (view_ == mvObd) {
        DrawStatusGrid(p, true);
    }
    multiplierSlider_.shown = idleSlider_.shown = false;
    if (Setting(63) == 1 && view_ >= 0 && view_ <= mvObd && view_ != mvCorrection &&
        !(view_ == mvTable && series_[bBarChart].state))
        LayoutSliders(view_ <= mv2DMap ? 0 : view_ == mv3DMap ? 1 : 2);
    DrawSlider(p, multiplierSlider_, true);
    DrawSlider(p, idleSlider_, false);
    painting_ = false;
}

void TWykres3D::DrawColumn(QPainter& p) {
    int y = kColumnLeft;
    for (int i = 0; i < kButtonCount; ++i) {
        TSeries& s = series_[static_cast<std::size_t>(i)];
        s.clickable = false;
        if (!ButtonVisible(i)) {
            s.left = s.top = s.right = s.bottom = -1;
            continue;
        }
        if (s.kind == TSeries::Heading) {
            y = i == bErase ? height() - kEraseFromBottom : y + kHeadingGap;
            p.setPen(kNavy);
            p.drawText(QRect(kColumnLeft, y, kColumnRight - kColumnLeft, kHeadingHeight), Qt::AlignCenter,
                       QString::fromStdString(Text(s.caption)));
            s.left = kColumnLeft, s.top = y, s.right = kColumnRight, s.bottom = y + kHeadingHeight;
            y += kHeadingHeight;
            continue;
        }
        s.left = kColumnLeft, s.top = y, s.right = kColumnRight, s.bottom = y + kButtonHeight;
        const bool enabled = s.shown == 1;
        s.clickable = enabled;
        const QColor face = palette().color(QPalette::Button);
        p.setPen(Qt::gray);
        p.setBrush(face);
        p.drawRoundedRect(QRect(s.left, s.top, s.right - s.left, kButtonHeight), 5, 5);
        p.setPen(enabled ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
        const QString caption = QString::fromStdString(ButtonCaption(i));
        if (s.kind == TSeries::Push) {
            p.drawText(QRect(s.left, s.top, s.right - s.left, kButtonHeight), Qt::AlignCenter, caption);
            if (i == bAdaptation) p.fillRect(s.left + 5, s.top + 5, 10, 10, s.state ? QColor(0, 255, 0) : QColor(128, 128, 128));
        } else {
            s.textX = s.left + 20;
            p.drawText(QRect(s.textX, s.top, s.right - s.textX, kButtonHeight), Qt::AlignVCenter, caption);
            if (s.kind == TSeries::Erase) {
                p.setPen(Q(s.colour));
                p.drawText(QRect(s.left + 7, s.top, 12, kButtonHeight), Qt::AlignVCenter, "X");
            } else if (enabled) {
                const QColor lamp = !s.state ? QColor(128, 128, 128)
                                    : s.kind == TSeries::ColourLamp ? Q(s.colour)
                                                                    : QColor(0, 255, 0);
                p.fillRect(s.left + 5, s.top + 5, 10, 10, lamp);
            }
        }
        y += kButtonPitch;
    }
    p.setBrush(Qt::NoBrush);
}

void TWykres3D::DrawTimePlot(QPainter& p) {
    const Layout& L = layout_;
    if (L.plotWidth <= 0 || L.plotHeight <= 0) return;
    p.setPen(Qt::gray);
    p.setBrush(kPlotBackground);
    p.drawRect(L.plotLeft, L.baseline - L.plotHeight - 1, L.plotWidth + 2, L.plotHeight + 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGridDots, 1, Qt::DotLine));
    for (int k = 1; k <= 4; ++k) {
        const int gy = L.baseline - L.plotHeight * k / 5;
        p.drawLine(L.plotLeft, gy, L.plotLeft + L.plotWidth, gy);
        const int gx = L.plotLeft + L.plotWidth * k / 5;
        p.drawLine(gx, L.baseline, gx, L.baseline - L.plotHeight);
    }
    // Collected values per time class: petrol in the left half of a class, gas in the right.
    const mapchart::ClassStatistics& c = analysis_.classes;
    const double classes = timeRange_ == 255 ? 25.6 : 20;
    const int w = std::max(1, static_cast<int>(L.plotWidth / classes - 4));
    for (int k = c.lowest; k <= c.highest && k < 32; ++k) {
        const int x = static_cast<int>(k * L.plotWidth / classes + L.plotLeft + 2);
        const int hp = std::min(c.petrolCount[static_cast<std::size_t>(k)], 5) * L.plotHeight * 5 / 250;
        const int hg = std::min(c.gasCount[static_cast<std::size_t>(k)], 5) * L.plotHeight * 5 / 250;
        p.setPen(Q(colourA_[0]));
        p.setBrush(QBrush(Q(colourA_[2]), Qt::BDiagPattern));
        if (hp) p.drawRect(x, L.baseline - 2 - hp, w / 2, hp);
        p.setPen(Q(colourB_[0]));
        p.setBrush(QBrush(Q(colourB_[2]), Qt::FDiagPattern));
        if (hg) p.drawRect(x + w / 2, L.baseline - 2 - hg, w / 2, hg);
    }
    p.setBrush(Qt::NoBrush);
    if (view_ == mvBars || (view_ == mvTable && series_[bBarChart].state)) DrawDeviationBars(p, classes);
    if (view_ == mvTimes) DrawTimeScatter(p);
    // The 2-D envelope of both maps in view 2: per row the average time.
    if (view_ == mv2DMap) {
        for (int m = 0; m < 2; ++m) {
            const mapchart::DisplayMap& d = m == 0 ? analysis_.petrol : analysis_.gas;
            QPolygon line;
            for (int r = 0; r < mapchart::kMapRows; ++r) {
                int sum = 0, n = 0;
                for (int col = r / 6; col <= 10; ++col)
                    if (const int v = d[static_cast<std::size_t>(col * 32 + r)]) sum += v, ++n;
                if (n) line << QPoint(sum / n * L.plotWidth / timeRange_ + L.plotLeft, static_cast<int>(L.baseline - L.plotHeight / 25.0 * r));
            }
            p.setPen(QPen(Q(m == 0 ? colourA_[0] : colourB_[0]), 3));
            if (line.size() > 1) p.drawPolyline(line);
        }
    }
}

void TWykres3D::DrawDeviationBars(QPainter& p, double classes) {
    const Layout& L = layout_;
    const mapchart::ClassStatistics& c = analysis_.classes;
    const bool pro = Setting(63) == 1;
    const int m = pro ? 125 : 100;
    const double f = pro ? 2.5 : 1.25;
    const int y0 = L.baseline - m * L.plotHeight / 250 + 1;
    const int band = static_cast<int>(classes / 6 + 2);
    const int w = std::max(1, static_cast<int>(L.plotWidth / classes - 4));
    for (int k = 0; k < static_cast<int>(classes) && k < 32; ++k) {
        const int pc = c.petrolCount[static_cast<std::size_t>(k)], gc = c.gasCount[static_cast<std::size_t>(k)];
        if (!pc || !gc) continue;
        int d = c.petrolSum[static_cast<std::size_t>(k)] / pc - c.gasSum[static_cast<std::size_t>(k)] / gc;
        // Few values in a class weigh less.
        if (pc == 1 || gc == 1)
            d = static_cast<int>(d * 0.33);
        else if (pc == 2 || gc == 2)
            d = static_cast<int>(d * 0.66);
        const int x = static_cast<int>(k * L.plotWidth / classes + L.plotLeft + 2);
        const int y = static_cast<int>(L.baseline - (d * f + m) * L.plotHeight * 0.004);
        QColor fill = Qt::white;
        if (d >= band) fill = Q(d < 15 ? colourA_[2] : colourA_[1]);
        if (d <= -band) fill = Q(d >= -14 ? colourB_[2] : colourB_[1]);
        p.setPen(Qt::gray);
        p.setBrush(fill);
        p.drawRect(QRect(QPoint(x, std::min(y, y0)), QPoint(x + w, std::max(y, y0))));
    }
    p.setBrush(Qt::NoBrush);
}

void TWykres3D::DrawTimeScatter(QPainter& p) {
    const Layout& L = layout_;
    const int T = timeRange_;
    std::vector<mapchart::FitPoint> points;
    int lowest = 255, highest = 0;
    p.setPen(QColor(192, 192, 192));
    p.setBrush(kPlotBackground);
    for (int c = 0; c < mapchart::kMapColumns; ++c)
        for (int r = 0; r < mapchart::kMapRows; ++r) {
            const int pv = analysis_.petrol[static_cast<std::size_t>(c * 32 + r)];
            const int gv = analysis_.gas[static_cast<std::size_t>(c * 32 + r)];
            if (!pv || !gv) continue;
            const int x = gv * L.plotWidth / T, y = pv * L.plotHeight / T;
            p.drawRect(L.plotLeft + x - 2, L.baseline - y - 2, 4, 4);
            lowest = std::min(lowest, gv);
            highest = std::max(highest, gv);
            points.push_back({double(L.plotLeft + x), double(L.baseline - y)});
        }
    p.setBrush(Qt::NoBrush);
    if (lowest >= highest) return;
    // A least-squares line through the scatter from the lowest to the highest gas time.
    const auto line = mapchart::FitLine(points);
    if (!line) return;
    const double x1 = L.plotLeft + lowest * L.plotWidth / T, x2 = L.plotLeft + highest * L.plotWidth / T;
    p.setPen(QPen(Q(colourC_[0]), 2));
    p.drawLine(QPointF(x1, line->a + line->b * x1), QPointF(x2, line->a + line->b * x2));
}

void TWykres3D::DrawMultiplierCurve2D(QPainter& p) {
    const Layout& L = layout_;
    if (L.plotWidth <= 0 || L.plotHeight <= 0) return;
    const std::uint8_t* table = Model->images().multiplierTable;
    if (!tablesHidden_) {
        p.setPen(kGridDots);
        for (int x = 0; x < timeRange_; ++x)
            p.drawPoint(x * L.plotWidth / timeRange_ + L.plotLeft + 2, static_cast<int>(L.baseline - table[x] * L.plotHeight * 0.004 + 1));
    }
    QPolygon line;
    std::vector<int> points;
    for (int i = 0; i < mapchart::kMultiplierPoints; ++i) {
        const int x = Setting(64 + 2 * i), y = Setting(65 + 2 * i);
        if (x > timeRange_ || !y) continue;
        line << QPoint(x * L.plotWidth / timeRange_ + L.plotLeft + 1, static_cast<int>(L.baseline - y * L.plotHeight * 0.004 + 1));
        points.push_back(i);
    }
    p.setPen(QPen(selectedMultiplier_ < 0 && hasFocus() ? kOrange : kPurple, 3));
    p.drawPolyline(line);
    for (int k = 0; k < line.size(); ++k) {
        const bool sel = points[static_cast<std::size_t>(k)] == selectedMultiplier_ && hasFocus();
        p.fillRect(line[k].x() - 4, line[k].y() - 4, 8, 8, sel ? kOrange : kPurple);
    }
}

void TWykres3D::DrawCorrectionCurve(QPainter& p) {
    const Layout& L = layout_;
    const int b = SelectedCurveButton();
    if (!b || L.plotWidth <= 0 || L.plotHeight <= 0) return;
    int defined = 0;
    for (int i = 0; i < 8; ++i) defined += Setting(b + 2 * i + 1) != 0;
    if (defined < 2) {
        // A curve needs two points: reset it and let the owner write it.
        painting_ = false;
        correctionBase_ = b;
        EraseCorrection();
        painting_ = true;
        return;
    }
    p.setPen(Qt::gray);
    p.setBrush(kPlotBackground);
    p.drawRect(L.plotLeft, L.baseline - L.plotHeight - 1, L.plotWidth + 2, L.plotHeight + 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGridDots, 1, Qt::DotLine));
    for (int k = 1; k <= 9; ++k) p.drawLine(L.plotLeft, L.baseline - L.plotHeight * k / 10, L.plotLeft + L.plotWidth, L.baseline - L.plotHeight * k / 10);
    const bool pressure = b == 128;
    const auto px = [&](int x) { return pressure ? x * L.plotWidth / 256 + L.plotLeft + 1 : (x - 98) * L.plotWidth / 130 + L.plotLeft + 1; };
    const auto py = [&](int y) { return static_cast<int>(L.baseline - L.plotHeight * (y - 64) / 128.0 + 1); };
    if (!tablesHidden_) {
        QPolygon t;
        const std::uint8_t* table = Model->images().curveWorkPage;
        for (int i = pressure ? 0 : 98; i <= (pressure ? 255 : 228); ++i) t << QPoint(px(i), py(table[i]));
        p.setPen(kGridDots);
        p.drawPolyline(t);
    }
    QPolygon line;
    std::vector<int> index;
    for (int i = 0; i < 8; ++i)
        if (Setting(b + 2 * i + 1)) {
            line << QPoint(px(Setting(b + 2 * i)), py(Setting(b + 2 * i + 1)));
            index.push_back(i);
        }
    p.setPen(QPen(selectedCorrection_ < 0 && hasFocus() ? kOrange : kPurple, 3));
    p.drawPolyline(line);
    p.setPen(Qt::black);
    for (int k = 0; k < line.size(); ++k) {
        p.setBrush(index[static_cast<std::size_t>(k)] == selectedCorrection_ && hasFocus() ? kOrange : kPurple);
        p.drawRect(line[k].x() - 3, line[k].y() - 3, 6, 6);
    }
    p.setBrush(Qt::NoBrush);
}

void TWykres3D::Draw3D(QPainter& p) {
    const Layout& L = layout_;
    const mapchart::Projection& pr = L.projection;
    const double T = timeRange_;
    const auto at = [&](double t, double l, double r) {
        const mapchart::ScreenPoint s = mapchart::Project(pr, t, l, r);
        return QPoint(s.x, s.y);
    };
    // Walls of the box behind the surface.
    p.setPen(Qt::gray);
    p.setBrush(kPlotBackground);
    const auto wall = [&](QPoint a, QPoint b, QPoint c, QPoint d) { p.drawPolygon(QPolygon({a, b, c, d})); };
    if (turn_ > 45) wall(at(-T / 2, -50, -128), at(T / 2, -50, -128), at(T / 2, -50, 128), at(-T / 2, -50, 128));
    wall(at(-T / 2, -50, -128), at(-T / 2, 50, -128), at(-T / 2, 50, 128), at(-T / 2, -50, 128));
    wall(at(-T / 2, -50, 128), at(T / 2, -50, 128), at(T / 2, 50, 128), at(-T / 2, 50, 128));
    if (turn_ <= 45) wall(at(-T / 2, 50, -128), at(T / 2, 50, -128), at(T / 2, 50, 128), at(-T / 2, 50, 128));
    // Position control.
    const int W = width();
    p.setBrush(QColor(236, 236, 255));
    p.drawRect(W - 56, 5, 52, 52);
    p.fillRect(W - 56 + turn_ / 2, 55 - tilt_ / 2, 3, 3, QColor(0, 128, 0));

    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    const auto cellPoint = [&](int c, int r, int v) {
        return at(v - T / 2, 4.0 * r * (1 + c / 500.0) - 50, 12.8 * c - 128);
    };
    const auto value = [&](int map, int c, int r) -> int {
        const int pv = analysis_.petrol[static_cast<std::size_t>(c * 32 + r)];
        const int gv = analysis_.gas[static_cast<std::size_t>(c * 32 + r)];
        if (map == 0) return pv;
        if (map == 1) return gv;
        return pv && gv ? pv - gv + timeRange_ / 2 : 0;
    };
    std::vector<int> maps;
    if (petrolOn && gasOn)
        maps = {3};
    else {
        if (petrolOn) maps.push_back(0);
        if (gasOn) maps.push_back(1);
    }
    for (int map : maps) {
        const ui::TColor* colour = map == 0 ? colourA_ : map == 1 ? colourB_ : colourC_;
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
                        p.setBrush(Q(Vcl::Ixenctrls::TSuwak::ShadeColor(colour[0], 256 - v00)));
                    }
                    p.drawPolygon(QPolygon({cellPoint(c, r, v00), cellPoint(c - 1, r, v10), cellPoint(c - 1, r - 1, v11),
                                            cellPoint(c, r - 1, v01)}));
                }
        }
        const int half = tilt_ > 20 ? (map == 3 || !(petrolOn && gasOn) ? 2 : 1) : 1;
        const QColor dot = Q(tilt_ > 20 ? colour[0] : colour[1]);
        for (int c = 0; c < mapchart::kMapColumns; ++c)
            for (int r = 0; r < mapchart::kMapRows; ++r)
                if (const int v = value(map, c, r)) {
                    const QPoint q = cellPoint(c, r, v);
                    p.fillRect(q.x() - half, q.y() - half, 2 * half, 2 * half, dot);
                }
    }
    p.setBrush(Qt::NoBrush);
}

void TWykres3D::DrawStatusGrid(QPainter& p, bool obd) {
    const Layout& L = layout_;
    if (L.cellWidth <= 0 || L.cellHeight <= 0) return;
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    p.drawRect(L.gridLeft, L.gridBottom - 26 * L.cellHeight, 21 * L.cellWidth + 1, 26 * L.cellHeight + 1);
    const auto& im = Model->images();
    const bool bank2 = obdBank_ == 1;
    const std::uint8_t* petrol = obd ? im.obdMaps[bank2 ? 2 : 0] : nullptr;
    const std::uint8_t* gas = obd ? im.obdMaps[bank2 ? 3 : 1] : nullptr;
    const QColor face = palette().color(QPalette::Button);
    for (int c = -1; c < mapchart::kMapColumns; ++c)
        for (int r = 0; r <= mapchart::kMapRows; ++r) {
            const QRect cell(L.gridLeft + L.cellWidth * (c + 1), L.gridBottom - L.cellHeight * (r + 1), L.cellWidth + 1, L.cellHeight + 1);
            if (c < 0 || r == mapchart::kMapRows) {
                p.setPen(Qt::black);
                p.setBrush(face);
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                continue;
            }
            const std::size_t k = static_cast<std::size_t>(c * 32 + r);
            const bool hp = obd ? petrol[k] != 0 : analysis_.petrol[k] != 0;
            const bool hg = obd ? gas[k] != 0 : analysis_.gas[k] != 0;
            const int state = (hp ? 1 : 0) | (hg ? 2 : 0);
            if (!state) continue;
            const QColor fill = state == 1 ? Q(colourA_[1]) : state == 2 ? Q(colourB_[1]) : Q(colourC_[2]);
            const Qt::BrushStyle hatch = state == 1 ? Qt::BDiagPattern : state == 2 ? Qt::FDiagPattern : Qt::DiagCrossPattern;
            p.fillRect(cell, Q(state == 3 ? colourC_[2] : state == 1 ? colourA_[2] : colourB_[2]));
            p.fillRect(cell, QBrush(fill, hatch));
        }
    if (!obd) DrawMapTableValues(p);
    p.setPen(Qt::gray);
    for (int c = 4; c < 20; c += 4) p.drawLine(L.gridLeft + L.cellWidth * (c + 1), L.gridBottom, L.gridLeft + L.cellWidth * (c + 1), L.gridBottom - 25 * L.cellHeight);
    for (int r = 5; r < 25; r += 5) p.drawLine(L.gridLeft + L.cellWidth, L.gridBottom - L.cellHeight * r, L.gridLeft + 21 * L.cellWidth, L.gridBottom - L.cellHeight * r);
    p.setBrush(Qt::NoBrush);
}

void TWykres3D::DrawLambdaStrip(QPainter& p) {
    const int S = layout_.strip, W = width(), H = height();
    if (!overlayRows_ || S <= 0) return;
    const int xs = view_ <= mv2DMap || (view_ == mvCorrection && CorrectionCurveShown()) ? layout_.plotLeft : 118;
    const int xe = W - 4;
    if (xe <= xs || H - 4 <= H - S + 8) return;
    p.setPen(Qt::gray);
    p.setBrush(QColor(246, 246, 255));
    p.drawRect(xs, H - S + 8, xe - xs, S - 12);
    p.setBrush(Qt::NoBrush);
    const int n = xe - xs;
    const int drawn = std::min(n, kLambdaSamples);
    const double step = n < kLambdaSamples ? 1.0 : static_cast<double>(n) / kLambdaSamples;
    const ui::TColor colours[2] = {ui::Rgb(128, 0, 128), ui::Rgb(255, 0, 255)};
    for (int ring = 0; ring < overlayRows_; ++ring) {
        QPolygon line;
        double scale = 52;  // volts x 50: a narrow-band probe; a wide-band signal rescales
        const int first = (lambdaPosition_ + kLambdaSamples - drawn) % kLambdaSamples;
        for (int i = 0; i < drawn; ++i) {
            const int sample = lambda_[static_cast<std::size_t>(ring)][static_cast<std::size_t>((first + i) % kLambdaSamples)];
            if (sample >= 56) scale = 256;
            line << QPoint(static_cast<int>(i * step + xs), static_cast<int>(H - 6 - sample * (S - 14) / scale));
        }
        p.setPen(Q(colours[ring]));
        p.drawPolyline(line);
    }
}

void TWykres3D::LayoutSliders(int type) {
    const int W = width(), H = height(), S = layout_.strip;
    const Layout& L = layout_;
    const bool idle = Setting(118) & 8;
    Vcl::Ixenctrls::SliderBox& m = multiplierSlider_;
    Vcl::Ixenctrls::SliderBox& i = idleSlider_;
    const auto place = [](Vcl::Ixenctrls::SliderBox& b, int x, int bottom, int h) {
        b.centerX = x, b.trackBottom = bottom, b.trackLength = h, b.shown = true;
    };
    if (!idle) {
        if (type == 0)
            place(m, W - 38, L.baseline, L.plotHeight);
        else
            place(m, W - 38, H - S, H - S - 4 - (type == 1 ? 58 : 0));
    } else if (type != 0 || sliderLayout_ == 1) {
        const int h = (H - S - 8) / 2 - (type == 1 ? 28 : 0);
        place(m, W - 38, H - h - S - 4, h);
        place(i, W - 38, H - S, h);
    } else if (sliderLayout_ == 0) {
        place(m, W - 38, L.baseline, L.plotHeight);
        place(i, 152, L.baseline, L.plotHeight);
    } else {
        const int h = static_cast<int>(0.4 * L.plotHeight), bottom = static_cast<int>(L.baseline - 0.55 * L.plotHeight);
        place(m, L.plotLeft + L.plotWidth - 34, bottom, h);
        place(i, L.plotLeft + 36, bottom, h);
    }
    // Knob positions: the multiplier's scale is linear to 1.00 and compressed
    // above it (1.55 per step) so that 2.55 fits the same track.
    const int zm = m.trackBottom - 25, lm = m.trackLength - 45;
    const int v95 = Setting(95);
    const int c = v95 == 255 ? 200 : v95 <= 100 ? v95 : (v95 * 100 - 10000) / 155 + 100;
    m.knobY = static_cast<int>(zm - c * lm * 0.005);
    if (i.shown) {
        const int zi = i.trackBottom - 25, li = i.trackLength - 45;
        i.knobY = static_cast<int>(zi - li / 2.0 - (Setting(56) - 128) * li / 60.0);
    }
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
    const int marks = multiplier ? 20 : 12;
    for (int k = 0; k <= marks; ++k) {
        const int y = z - L * k / marks;
        const bool longMark = multiplier ? k % 5 == 0 : k % 2 == 0;
        p.drawLine(x - (longMark ? 15 : 10), y, x + (longMark ? 15 : 10), y);
    }
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRect(x - 3, z - L - 2, 6, L + 5), 3, 3);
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
    p.fillRect(x - 8, b.knobY - 3, 16, 6, b.selected && hasFocus() ? kOrange : kPurple);
    p.setBrush(Qt::NoBrush);
}

QRect TWykres3D::RpmGridRect() const {
    if (view_ != mvCorrection || !series_[bRpmCorrection].state) return {};
    const int S = layout_.strip;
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
    const std::uint8_t* map = rpmBank_ == 2 ? Model->images().correctionMap2 : Model->images().correctionMap1;
    const QColor face = palette().color(QPalette::Button);
    QFont f = p.font();
    f.setPixelSize(std::clamp(ch - 4, 3, 33));
    p.setFont(f);
    for (int C = 0; C <= 20; ++C)
        for (int R = 0; R <= 25; ++R) {
            const QRect cell(g.left() + C * cw, g.top() + R * ch, cw, ch);
            QString text;
            if (C == 0 || R == 0) {
                p.fillRect(cell, face);
                p.setPen(kNavy);
                if (C == 0 && R > 0) text = QString::number((26 - R) * 100 / 25);
                if (R == 0 && C > 0) text = QString::number((C + 1) * 300);
            } else {
                const int v = map[(C - 1) * 32 + (25 - R)] - 100;
                const int b = v * 128 / 50;
                QColor fill = v > 0 ? QColor(255, std::clamp(255 - b, 0, 255), std::clamp(255 - b, 0, 255))
                              : v < 0 ? QColor(std::clamp(255 + b, 0, 255), std::clamp(255 + b, 0, 255), 255)
                                      : QColor(Qt::white);
                const GridSelection& s = rpmSelection_;
                if (hasFocus() && C >= s.left && C <= s.right && R >= s.top && R <= s.bottom) fill = QColor(0, 128, 0);
                p.fillRect(cell, fill);
                text = QString::number(v);
                p.setPen(v ? QColor(Qt::black) : kGridDots);
            }
            p.drawText(cell, Qt::AlignCenter, text);
        }
    p.setPen(Qt::gray);
    for (int C = 1; C <= 21; C += 4) p.drawLine(g.left() + C * cw, g.top(), g.left() + C * cw, g.top() + 26 * ch);
    for (int R = 1; R <= 26; R += 5) p.drawLine(g.left(), g.top() + R * ch, g.left() + 21 * cw, g.top() + R * ch);
    f.setPointSize(8);
    p.setFont(f);
}

void TWykres3D::DrawMapTableValues(QPainter& p) {
    const Layout& L = layout_;
    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    const bool both = view_ == mvCorrection || (petrolOn && gasOn);
    const bool percent = view_ == mvCorrection && tableMode_ == 2;
    if (!both && !petrolOn && !gasOn) return;
    const auto colourOf = [&](int d, int limit) {
        return d > limit ? Q(colourA_[0]) : d < -limit ? Q(colourB_[0]) : QColor(128, 128, 128);
    };
    const auto cellAt = [&](int c, int r) { return static_cast<std::size_t>(c * 32 + r); };
    QFont f = p.font();
    f.setBold(true);
    if (cellValues_) {
        f.setPixelSize(std::max(3, static_cast<int>(L.cellHeight * 0.6)));
        p.setFont(f);
        for (int c = 0; c < mapchart::kMapColumns; ++c)
            for (int r = 0; r < mapchart::kMapRows; ++r) {
                const int pv = analysis_.petrol[cellAt(c, r)], gv = analysis_.gas[cellAt(c, r)];
                QString text;
                QColor colour;
                if (both) {
                    if (!pv || !gv) continue;
                    const int d = pv - gv;
                    text = percent ? QString::number(d * 100 / pv) : QString::number(d * 0.1, 'f', 1);
                    colour = d >= 11 ? Q(colourA_[0]) : d < -10 ? Q(colourB_[0]) : QColor(128, 128, 128);
                } else {
                    const int v = petrolOn ? pv : gv;
                    if (!v) continue;
                    text = QString::number(v * 0.1, 'f', 1);
                    colour = Q(petrolOn ? colourA_[0] : colourB_[0]);
                }
                p.setPen(colour);
                const QRect cell(L.gridLeft + L.cellWidth * (c + 1) + L.cellWidth / 10 + 1, L.gridBottom - L.cellHeight * (r + 1),
                                 L.cellWidth, L.cellHeight);
                p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft, text);
            }
    } else {
        // One value per block of 4 columns x 5 rows; a block needs two cells.
        f.setPixelSize(std::max(3, std::min(L.cellHeight * 2, L.cellWidth)));
        p.setFont(f);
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
                    if (n < 2) continue;
                    if (percent && pn >= 2) {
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
    f.setBold(false);
    f.setPointSize(8);
    p.setFont(f);
}

void TWykres3D::DrawCursors(QPainter& p) {
    const Layout& L = layout_;
    p.setPen(QPen(Q(gridColour_), 2));
    if ((view_ == mvBars || view_ == mvTimes || view_ == mv2DMap) && L.plotWidth > 0 && timeRange_) {
        const int x = time_ * L.plotWidth / timeRange_ + L.plotLeft;
        p.drawLine(x, L.baseline, x, L.baseline - L.plotHeight);
        if (view_ == mv2DMap) {
            const int y = L.baseline - load_ * L.plotHeight / 100;
            p.drawLine(L.plotLeft, y, L.plotLeft + L.plotWidth, y);
        }
    } else if ((view_ == mvTable || view_ == mvObd ||
                (view_ == mvCorrection && series_[bRpmCorrection].state && (series_[bTable].state || series_[bObd].state))) &&
               L.cellWidth > 0 && !cursorFollow_) {
        const int x = L.gridLeft + 21 * L.cellWidth * std::clamp(rpmPosition_, 12, 254) / 256;
        const int y = L.gridBottom - std::clamp(load_, 1, 99) * L.cellHeight * 25 / 100;
        p.drawLine(x, L.gridBottom, x, L.gridBottom - 26 * L.cellHeight);
        p.drawLine(L.gridLeft, y, L.gridLeft + 21 * L.cellWidth, y);
    }
}

void TWykres3D::paintEvent(QPaintEvent* e) {
    if (frame_.size() != size()) Render();
    if (frame_.isNull()) return;
    QPainter p(this);
    p.drawImage(e->rect(), frame_, e->rect());
}

void TWykres3D::resizeEvent(QResizeEvent*) { Render(); }

