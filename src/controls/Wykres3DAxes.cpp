// The map chart's scales: frames, grid lines, ticks, labels and titles of the
// time plots, the correction-curve plot and the 3-D box, the heading cells of
// the map grids, and the box's edges and multiplier guide lines.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/MapChartPaint.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"
#include "model/UnitConversion.h"

using namespace mapchart::paint;

namespace {

// The time axis of the extended range ends at 25.6 ms; its grid steps by
// 5 ms, i.e. 0.1957 of the axis.
constexpr double kExtendedFifth = 0.1957;
// Turn values below this show the box from the load-minimum side.
constexpr int kTurnFrontSide = 46;
// The model's unit system of the US units (psi, °F).
constexpr std::int32_t kUsaUnits = 1;

void Dotted(QPainter& p) { p.setPen(QPen(kGridDots, 1, Qt::DotLine)); }

// The plot's background with its frame one pixel outside; the axis text size.
void PlotFrame(QPainter& p, int left, int base, int w, int h) {
    SetPoints(p, kTextPoints);
    p.setPen(kFrameGrey);
    p.setBrush(kPlotBackground);
    p.drawRect(left, base - h - 1, w + 2, h + 2);
    p.setBrush(Qt::NoBrush);
}

}  // namespace

QPoint TWykres3D::At3D(double t, double l, double r) const {
    const mapchart::ScreenPoint s = mapchart::Project(layout_.projection, t, l, r);
    return {s.x, s.y};
}

// Views 0, 1, 2, and view 4 with the bar chart: everything of the plot that
// changes only with the layout and the settings.
void TWykres3D::DrawTimeAxes(QPainter& p) {
    const Layout& L = layout_;
    const int left = L.plotLeft, base = L.baseline, h = L.plotHeight, w = L.plotWidth, T = timeRange_;
    if (w <= 0 || h <= 0 || T <= 0) return;
    const bool extended = T == 255;
    const bool pro = Setting(63) == 1;
    const bool deviation = view_ == mvBars || view_ == mvTable;
    const auto up = [&](double share) { return static_cast<int>(base - share * h); };
    PlotFrame(p, left, base, w, h);

    Dotted(p);
    const bool extendedRows = extended && view_ == mvTimes;  // the y axis is a time too
    for (int k = 1; k <= (extendedRows ? 5 : 4); ++k) {
        const int y = up(extendedRows ? kExtendedFifth * k : k / 5.0);
        p.drawLine(left, y, left + w, y);
    }
    for (int k = 1; k <= (extended ? 5 : 4); ++k) {
        const int x = static_cast<int>(left + (extended ? kExtendedFifth * k : k / 5.0) * w);
        p.drawLine(x, base, x, base - h);
    }
    // The multiplier 1.0 line (Standard), or the deviation's zero and its
    // +-2.5 % band (PRO).
    if (!pro) {
        p.setPen(kFrameGrey);
        p.drawLine(left, up(0.4), left + w, up(0.4));
    } else if (deviation) {
        p.setPen(QPen(kFrameGrey, 1, Qt::DashLine));
        p.drawLine(left, up(0.53), left + w, up(0.55));
        p.drawLine(left, up(0.47), left + w, up(0.45));
        p.setPen(kFrameGrey);
        p.drawLine(left, up(0.5), left + w, up(0.5));
    }
    if (view_ == mvTimes) {
        p.setPen(QPen(kFrameGrey, 1, Qt::DashLine));
        p.drawLine(left, base, left + w, base - h);
    }

    // Time axis.
    p.setPen(kFrameGrey);
    const int step = extended ? 50 : 20;
    for (int t = 0; t <= T; t += step) {
        const int x = t * w / T + left;
        p.setPen(kFrameGrey);
        p.drawLine(x, base, x, base + kTick);
        p.setPen(Qt::black);
        TextAt(p, x - 4, base + kTick, QString::number(t / 10));
    }
    const QString timeTitle = QString::fromStdString(view_ == mvTimes ? Text(17) + Text(42) : Text(2));
    TextAt(p, left + w - p.fontMetrics().horizontalAdvance(timeTitle) + 10, base + 20, timeTitle);

    // Left axis.
    const auto leftTick = [&](int y, const QString& label) {
        p.setPen(kFrameGrey);
        p.drawLine(left - kTick, y, left, y);
        p.setPen(Qt::black);
        TextRight(p, left - kTick, y - kTick, label);
    };
    if (deviation) {
        // Ticks closer than a line of text are labelled every few, zero always: no label on another.
        const int spacing = std::max(1, std::abs(up(0.2) - up(0.1)));
        const int every = std::max(1, (p.fontMetrics().height() + spacing - 1) / spacing);
        const auto label = [every](int i, int value) {
            return i % every ? QString() : (value > 0 ? "+" : "") + QString::number(value);
        };
        if (pro)
            for (int i = -4; i <= 4; ++i) leftTick(up((i + 5) / 10.0), label(i, i));
        else
            for (int i = -2; i <= 2; ++i) leftTick(up((i + 4) / 10.0), label(i, 2 * i));
    } else if (extendedRows) {
        for (int k = 1; k <= 5; ++k) leftTick(up(kExtendedFifth * k), QString::number(5 * k));
    } else {
        const bool pressure = Setting(31) & 2;
        const double f = view_ == mvTimes ? 0.2 : !pressure ? 1 : Setting(0) == 1 ? 0.02 : 0.01;
        for (int n = 0; n <= 100; n += 10) leftTick(up(n / 100.0), General(n * f));
    }
    const std::string leftTitle = deviation         ? Text(16) + "-" + Text(17) + Text(42)
                                  : view_ == mvTimes ? Text(16) + Text(42)
                                  : (Setting(31) & 2) ? Text(3)
                                                      : Text(1);
    TextAt(p, left - 22, base - h - 20, QString::fromStdString(leftTitle));

    // Right axis: the multiplier scale of the Standard algorithm.
    if (!pro) {
        for (int k = 0; k <= 25; k += 5) {
            const int y = up(k / 25.0);
            p.setPen(kFrameGrey);
            p.drawLine(left + w, y, left + w + kTick, y);
            p.setPen(Qt::black);
            TextAt(p, left + w + 8, y - kTick, Fixed(k * 0.1, 1));
        }
        const QString title = QString::fromStdString(Text(5));
        TextAt(p, left + w - p.fontMetrics().horizontalAdvance(title) + 10, base - h - 20, title);
    }
    DrawTimeAxisTexts(p);
}

// The names written on the plot background: which side of the deviation is
// rich or lean, and the legends of the scatter and the 2-D envelopes.
void TWykres3D::DrawTimeAxisTexts(QPainter& p) {
    const Layout& L = layout_;
    const int left = L.plotLeft, base = L.baseline, h = L.plotHeight, w = L.plotWidth;
    const auto up = [&](double share) { return static_cast<int>(base - share * h); };
    const auto centred = [&](int x, int y, const std::string& text, const QColor& colour) {
        p.setPen(colour);
        TextCentred(p, x, y, QString::fromStdString(text));
    };
    if ((view_ == mvBars || view_ == mvTable) && Setting(63) == 1 && h > 160) {
        centred(left + w / 2, up(0.75) + 1, Text(6), Q(colourA_[2]));
        centred(left + w / 2, up(0.25) - 13, Text(7), Q(colourB_[2]));
    } else if (view_ == mvTimes && h > 160) {
        centred(static_cast<int>(left + 0.5 * w), up(0.7) - 13, Text(6), kFrameGrey);
        centred(static_cast<int>(left + 0.7 * w), up(0.5) + 2, Text(7), kFrameGrey);
    } else if (view_ == mv2DMap && w > 150) {
        const int x = static_cast<int>(left + 0.05 * w);
        p.setPen(Q(colourA_[0]));
        TextAt(p, x, up(0.3), QString::fromStdString("----" + Text(16)));
        p.setPen(Q(colourB_[0]));
        TextAt(p, x, up(0.3) + 16, QString::fromStdString("----" + Text(17)));
    }
}

// View 5 with a correction curve: the plot frame, the correction scale in
// percent and the curve's own x scale (gas pressure or temperature).
void TWykres3D::DrawCorrectionAxes(QPainter& p, int curve) {
    const Layout& L = layout_;
    const int left = L.plotLeft, base = L.baseline, h = L.plotHeight, w = L.plotWidth;
    if (w <= 0 || h <= 0) return;
    PlotFrame(p, left, base, w, h);
    Dotted(p);
    for (int k = 1; k <= 9; ++k) p.drawLine(left, base - h * k / 10, left + w, base - h * k / 10);
    p.setPen(kGridDots);
    p.drawLine(left, base - h / 2, left + w, base - h / 2);  // curve value 128: no correction
    for (int k = 0; k <= 10; ++k) {
        const int y = base - h * k / 10;
        p.setPen(kFrameGrey);
        p.drawLine(left - kTick, y, left, y);
        p.setPen(Qt::black);
        TextAt(p, left - 20, y - kTick, QString::number(k * 10 - 50));
    }
    TextAt(p, left - 20, base - h - 18, "[%]");
    const auto tick = [&](int x, const QString& label) {
        p.setPen(kFrameGrey);
        p.drawLine(x, base, x, base + kTick);
        p.setPen(Qt::black);
        TextCentred(p, x, base + kTick, label);
    };
    if (curve == 128) {
        Dotted(p);
        for (int v = 25; v <= 250; v += 25) p.drawLine(left + w * v / 256, base, left + w * v / 256, base - h);
        // Absolute pressure sensors read up to 5 bar: the same 256 steps of 2.
        const bool wide = Setting(31) & 4;
        int last = left;
        for (int v = 0; v <= (wide ? 500 : 250); v += wide ? 50 : 25) {
            last = left + w * v / (wide ? 512 : 256);
            tick(last, General(v * 0.01));
        }
        TextCentred(p, last, base + 18, QString::fromStdString(Text(3)));
    } else {
        Dotted(p);
        for (int k = 10; k <= 120; k += 10) p.drawLine(w * k / 130 + left, base, w * k / 130 + left, base - h);
        // The same ticks (every 10 °C from -30 °C) labelled in the units the window shows.
        const bool fahrenheit = Model && Model->GetUnitSystem() == kUsaUnits;
        int last = left;
        for (int k = 0; k <= 130; k += 10) {
            last = w * k / 130 + left;
            const double celsius = k - 30;
            tick(last, QString::number(std::lround(fahrenheit ? CelsiusToFahrenheit(celsius) : celsius)));
        }
        TextAt(p, last - 10, base + 18, QString::fromUtf8(fahrenheit ? "[\u00B0F]" : "[\u00B0C]"));
    }
}

// View 3: the back walls of the box and the turn/tilt control.
void TWykres3D::Draw3DWalls(QPainter& p) {
    const double T = timeRange_;
    p.setPen(kFrameGrey);
    p.setBrush(kPlotBackground);
    const auto wall = [&](QPoint a, QPoint b, QPoint c, QPoint d) { p.drawPolygon(QPolygon({a, b, c, d})); };
    if (turn_ > 45) wall(At3D(-T / 2, -50, -128), At3D(T / 2, -50, -128), At3D(T / 2, -50, 128), At3D(-T / 2, -50, 128));
    wall(At3D(-T / 2, -50, -128), At3D(-T / 2, 50, -128), At3D(-T / 2, 50, 128), At3D(-T / 2, -50, 128));
    wall(At3D(-T / 2, -50, 128), At3D(T / 2, -50, 128), At3D(T / 2, 50, 128), At3D(-T / 2, 50, 128));
    if (turn_ <= 45) wall(At3D(-T / 2, 50, -128), At3D(T / 2, 50, -128), At3D(T / 2, 50, 128), At3D(-T / 2, 50, 128));
    const int W = width();
    p.setBrush(kBoxBackground);
    p.drawRect(W - 56, 5, 52, 52);
    p.setBrush(Qt::NoBrush);
    SetPoints(p, kTextPoints);
    p.setPen(palette().color(QPalette::WindowText));
    TextAt(p, W - 36, 10, "3D");
    TextAt(p, W - 52, 24, "<");
    TextAt(p, W - 16, 24, ">");
    TextAt(p, W - 36, 39, "2D");
    p.fillRect(W - 56 + turn_ / 2, 55 - tilt_ / 2, 3, 3, QColor(0, 128, 0));
    Draw3DAxes(p);
}

void TWykres3D::Draw3DAxes(QPainter& p) {
    const double T = timeRange_;
    const bool front = turn_ < kTurnFrontSide;
    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    SetPoints(p, kTextPoints);
    // A tick from the point to the right or downward, its label at an offset.
    const auto tick = [&](QPoint a, bool right, QPoint labelOffset, const QString& label) {
        p.setPen(Qt::black);
        p.drawLine(a, right ? a + QPoint(kTick, 0) : a + QPoint(0, kTick));
        TextOnBackground(p, a.x() + labelOffset.x(), a.y() + labelOffset.y(), label, Qt::white);
    };
    const auto title = [&](QPoint a, int dy, const QString& text) {
        p.setPen(Qt::black);
        const QFontMetrics m = p.fontMetrics();
        TextOnBackground(p, a.x() - m.horizontalAdvance(text) / 2, a.y() + dy, text, Qt::white);
    };
    const QPoint right(8, -kTick), down(-4, kTick);

    // Value axis: the time, or the petrol - gas difference.
    const int M = (Setting(31) & 1) || analysis_.extendedRange ? 250 : 200;
    QPoint last;
    for (int i = 0; i <= 10; ++i) {
        last = At3D(i * T / 10 - T / 2, -50, front ? 128 : -128);
        const QString label = petrolOn && gasOn ? QString::number(2 * i - 10) : General(i * 0.01 * M);
        tick(last, front, front ? right : down, label);
    }
    const std::string valueTitle =
        petrolOn && gasOn ? QString::fromStdString(Text(16)).left(3).toStdString() + "-" +
                                QString::fromStdString(Text(17)).left(3).toStdString()
                          : Text(2);
    title(last, front ? -20 - p.fontMetrics().height() : 20, QString::fromStdString(valueTitle));

    // Load axis.
    const bool pressure = Setting(31) & 2;
    for (int load = 0; load <= 100; load += 10) {
        last = front ? At3D(-T / 2, load - 50, -128) : At3D(T / 2, load - 50, 128);
        const QString label = !pressure ? QString::number(load) : General(load * (Setting(0) == 1 ? 0.02 : 0.01));
        tick(last, !front, front ? down : right, label);
    }
    title(last, front ? 20 : -20 - p.fontMetrics().height(), QString::fromStdString(pressure ? Text(3) : Text(1)));

    // RPM axis, only where the box is tilted far enough to show it.
    const int B = mapchart::SizeBasis(width(), height());
    const double rpmT = front ? -T / 2 : T / 2;
    if (tilt_ > 40 && B > 200) {
        const int s = B < 300 ? 72 : B < 500 ? 48 : 24;
        for (int k = s; k <= 256; k += s) tick(At3D(rpmT, -50, k - 128), false, QPoint(0, kTick), QString::number(k * 25));
    }
    if (tilt_ > 20) {
        p.setPen(Qt::black);
        const QPoint a = At3D(rpmT, -50, 0);
        TextOnBackground(p, a.x() + 20, a.y() + 20, QString::fromStdString(Text(0)), Qt::white);
    }

    // The multiplier's scale on the wall the curve is drawn on.
    if (Setting(63) == 0) {
        const int fifth = static_cast<int>(T) / 5;
        for (int k = 0; k <= 5; ++k) {
            last = front ? At3D(k * fifth - T / 2, 50, -128) : At3D(-T / 2, -50 + 20 * k, -128);
            p.setPen(Qt::black);
            p.drawLine(last, last - QPoint(kTick, 0));
            TextOnBackground(p, last.x() - 28, last.y() - kTick, Fixed(k * 0.5, 1), Qt::white);
        }
        TextOnBackground(p, last.x() - 28, last.y() - 20, QString::fromStdString(Text(5)), Qt::white);
    }
}

// View 3, over the surface: the box edges nearest the viewer and the
// multiplier guide lines (1.0 solid, 0.5/1.5/2.0 dotted) on the curve's wall.
void TWykres3D::Draw3DBox(QPainter& p) {
    const double T = timeRange_;
    const bool front = turn_ < kTurnFrontSide;
    const bool standard = Setting(63) == 0;
    const auto line = [&](double t1, double l1, double r1, double t2, double l2, double r2) {
        p.drawLine(At3D(t1, l1, r1), At3D(t2, l2, r2));
    };
    const auto acrossLoad = [&](double t) { line(t, -50, -128, t, 50, -128); };
    const auto alongTime = [&](double l) { line(-T / 2, l, -128, T / 2, l, -128); };
    const QPen solidGuide(kGridDots, 1), dottedGuide(kGridDots, 1, Qt::DotLine);
    if (tilt_ > 0) {
        const double side = front ? -50 : 50;
        p.setPen(QPen(kFrameGrey, 1));
        line(T / 2, -50, -128, T / 2, 50, -128);
        line(-T / 2, side, -128, T / 2, side, -128);
        line(T / 2, side, -128, T / 2, side, 128);
        if (!standard) return;
        p.setPen(solidGuide);
        front ? acrossLoad(-0.1 * T) : alongTime(-10);
        p.setPen(dottedGuide);
        for (double k : {-0.3, 0.1, 0.3}) front ? acrossLoad(k * T) : alongTime(k * 100);
        return;
    }
    p.setPen(dottedGuide);
    for (double k : {-0.1, -0.3, 0.1, 0.3}) {
        alongTime(k * 100);
        acrossLoad(k * T);
    }
    if (!standard) return;
    p.setPen(solidGuide);
    front ? acrossLoad(-0.1 * T) : alongTime(-10);
}

int TWykres3D::CellFontSize() const {
    const Layout& L = layout_;
    return static_cast<int>(3 * L.cellHeight >= L.cellWidth ? L.cellWidth * 0.12 + 4 : L.cellHeight * 0.29 + 4);
}

// The largest size at which a block's widest text still fits its block.
int TWykres3D::BlockFontSize(bool obd) const {
    const Layout& L = layout_;
    QFont f = font();
    const QString sample = obd ? "-000" : "-0.0";
    const int maxWidth = (obd ? 2 : 4) * L.cellWidth, maxHeight = (obd ? 2 : 5) * L.cellHeight;
    int size = 3;
    for (; size < 40; ++size) {
        f.setPointSize(size);
        const QFontMetrics m(f);
        if (m.horizontalAdvance(sample) > maxWidth || m.height() > maxHeight) break;
    }
    return std::max(1, size - 1);
}

// One heading cell of a map grid (column -1: the row headings, row 25: the
// column headings).
QRect TWykres3D::HeadingCell(int column, int row) const {
    const Layout& L = layout_;
    const int cw = L.cellWidth, ch = L.cellHeight;
    return QRect(QPoint(L.gridLeft + cw * (column + 1), L.gridBottom - ch * (row + 1)),
                 QPoint(L.gridLeft + cw * (column + 2), L.gridBottom - ch * row));
}

void TWykres3D::DrawHeadingCell(QPainter& p, int column, int row) {
    const QRect cell = HeadingCell(column, row);
    const QColor face = palette().color(QPalette::Button);
    p.setPen(Qt::black);
    p.setBrush(face);
    p.drawRect(cell);
    p.setBrush(Qt::NoBrush);
    if (layout_.cellHeight > 8) {
        p.setPen(QPen(Shade(face, kBevelShade), 2));
        p.drawLine(cell.left() + 1, cell.top() + 2, cell.right() - 1, cell.top() + 2);
        p.setPen(QPen(Shade(face, -kBevelShade), 2));
        p.drawLine(cell.left() + 1, cell.bottom() - 2, cell.right() - 1, cell.bottom() - 2);
    }
}

// A heading's text, in the heading font: row headings from their cell's left, column headings to
// their cell's right; a text larger than its cell runs over the unwritten cells beside it.
void TWykres3D::DrawHeadingText(QPainter& p, int column, int row, const QString& text) {
    if (text.isEmpty()) return;
    p.setPen(kNavy);
    const QRect inner = HeadingCell(column, row).adjusted(kHeadingTextLeft, 0, -kHeadingTextRight, 0);
    p.drawText(inner, Qt::AlignVCenter | Qt::TextDontClip | (column < 0 ? Qt::AlignLeft : Qt::AlignRight), text);
}

void TWykres3D::DrawGridHeadings(QPainter& p, bool obd) {
    const Layout& L = layout_;
    if (L.cellWidth <= 0 || L.cellHeight <= 0) return;
    const bool petrolOn = view_ == mvCorrection || series_[bPetrol].state;
    const bool gasOn = view_ == mvCorrection || series_[bGas].state;
    const QString petrol = QString::fromStdString(Text(16)), gas = QString::fromStdString(Text(17));
    QString corner;
    if (petrolOn && gasOn)
        corner = (obd && (Setting(190) & 1) ? QString("0") : petrol.left(1)) + "-" + gas.left(1);
    else if (petrolOn || gasOn)
        corner = (petrolOn ? petrol : gas).left(3);
    // The cells first, then their texts. Headings too dense for their font are thinned: every
    // step-th one is written, counted from the corner, so that none stands on its neighbour.
    DrawHeadingCell(p, -1, mapchart::kMapRows);
    for (int i = 0; i < mapchart::kMapColumns; ++i) DrawHeadingCell(p, i, mapchart::kMapRows);
    for (int i = 0; i < mapchart::kMapRows; ++i) DrawHeadingCell(p, -1, i);
    SetPoints(p, HeadingPoints(), view_ != mvCorrection);
    const QFontMetrics metrics = p.fontMetrics();
    const int rowStep = std::max(1, (metrics.height() + L.cellHeight - 1) / L.cellHeight);
    const auto columnText = [](int i) { return QString::number((i + 2) * 300); };
    const int widest = metrics.horizontalAdvance(columnText(mapchart::kMapColumns - 1)) + kHeadingTextLeft +
                       kHeadingTextRight;
    const int columnStep = std::max(1, (widest + L.cellWidth - 1) / L.cellWidth);
    DrawHeadingText(p, -1, mapchart::kMapRows, corner);
    for (int i = 0; i < mapchart::kMapColumns; ++i)
        if ((i + 1) % columnStep == 0) DrawHeadingText(p, i, mapchart::kMapRows, columnText(i));
    const bool pressure = Setting(31) & 2;
    const double M = !pressure ? 100 : Setting(0) == 1 ? 2 : 1;
    const QString unit = pressure ? QString::fromStdString(Text(43)) : QString("[%]");
    const QString top = General(M) + unit;
    // The top row names the unit where every row is written and the unit fits its cell.
    const bool topWithUnit = rowStep == 1 && metrics.horizontalAdvance(top) < L.cellWidth - 4;
    for (int i = 0; i < mapchart::kMapRows; ++i)
        if ((mapchart::kMapRows - i) % rowStep == 0)
            DrawHeadingText(p, -1, i, topWithUnit && i == mapchart::kMapRows - 1 ? top : General((i + 1) * M / 25));
    SetPoints(p, kTextPoints);
}

int TWykres3D::HeadingPoints() const {
    const Layout& L = layout_;
    const int points = L.cellWidth > 3 * L.cellHeight ? static_cast<int>(L.cellHeight * 0.29 + 4)
                                                      : static_cast<int>(L.cellWidth * 0.12 + 4);
    return std::max(points, kHeadingMinPoints);
}
