// What the map chart draws over its plots: the idle-time marker and the
// collecting status of the bar plots, the smoothed envelopes, the multiplier
// curve on the 3-D box, the point labels of the curve editors, the values of
// the OBD maps, the advice box and the adaptation text.
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "controls/MapChartFits.h"
#include "controls/MapChartPaint.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

using namespace mapchart::paint;

namespace {

// Labels inside the plots need room; narrower plots show only the marks.
constexpr int kLabelledPlotWidth = 400;
// One OBD step is 100 / 128 %.
constexpr double kObdPercentPerStep = 0.78125;
constexpr int kAdviceLineHeight = 17;
constexpr int kAdviceWidth = 100;
constexpr int kAdviceLeft = 9;
constexpr int kAdviceLowestBottomFromEnd = 88;  // the ERASE heading sits 83 above the bottom

}  // namespace

void TWykres3D::DrawIdleMarker(QPainter& p, double classes) {
    const Layout& L = layout_;
    const int word = Setting(52) + 256 * Setting(53);
    if (!word) return;
    const double ms = word * 0.0005;  // the idle injection time, stored in 0.5 us
    const int x = static_cast<int>(ms * L.plotWidth / classes + L.plotLeft);
    p.setPen(QPen(Q(colourA_[2]), 1, Qt::DashLine));
    p.drawLine(x, L.baseline + 5, x, L.baseline - L.plotHeight);
    if (L.plotWidth <= kLabelledPlotWidth) return;
    SetPoints(p, kTextPoints);
    p.setPen(Q(colourA_[0]));
    TextAt(p, x + 3, L.baseline - L.plotHeight + 2, Fixed(ms, 2));
}

// How many values each time class has collected (up to 5), petrol left and
// gas right, in a box naming what it shows.
void TWykres3D::DrawCollectingStatus(QPainter& p, double classes) {
    const Layout& L = layout_;
    const mapchart::ClassStatistics& c = analysis_.classes;
    if (c.lowest >= c.highest) return;
    const auto classX = [&](int k) { return static_cast<int>(k * L.plotWidth / classes + L.plotLeft + 2); };
    const int w = std::max(1, static_cast<int>(L.plotWidth / classes - 4));
    const int boxLeft = classX(std::min(c.lowest, 5)), boxRight = classX(std::max(c.highest, 15) + 1);
    const int boxTop = L.baseline - (L.plotHeight / 10 + 16);
    p.setPen(kFrameGrey);
    p.setBrush(kBoxBackground);
    p.drawRoundedRect(QRect(QPoint(boxLeft, boxTop), QPoint(boxRight, L.baseline)), 5, 5);
    p.setBrush(Qt::NoBrush);
    SetPoints(p, kTextPoints);
    p.setPen(kNavy);
    TextCentred(p, (boxLeft + boxRight) / 2, boxTop + 1, QString::fromStdString(Text(55)));
    if (width() > 760) {
        const QString gas = QString::fromStdString(Text(17)), petrol = QString::fromStdString(Text(16));
        const int gasX = boxRight - 6 - p.fontMetrics().horizontalAdvance(gas);
        p.setPen(Q(colourB_[1]));
        TextAt(p, gasX, boxTop + 1, gas);
        p.setPen(Q(colourA_[1]));
        TextAt(p, gasX - 6 - p.fontMetrics().horizontalAdvance(petrol), boxTop + 1, petrol);
    }
    for (int k = c.lowest; k <= c.highest && k < 32; ++k) {
        const int x = classX(k);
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
}

// Points with a zero coordinate are gaps. Degree 0 joins the points, 1 draws
// the least-squares line over their x range, 2 and more the least-squares
// polynomial pixel by pixel (along y where the 3-D box shows the time
// across, i.e. the turn at most 45).
void TWykres3D::DrawSmoothLine(QPainter& p, const std::vector<QPointF>& points, int penWidth, Qt::PenStyle style,
                               int degree) {
    std::vector<QPointF> used;
    for (const QPointF& q : points)
        if (q.x() != 0 && q.y() != 0) used.push_back(q);
    if (used.size() < 2) return;
    p.setPen(QPen(p.pen().color(), penWidth, style));
    if (degree <= 0) {
        p.drawPolyline(used.data(), static_cast<int>(used.size()));
        return;
    }
    const bool alongY = view_ == mv3DMap && turn_ <= 45 && degree >= 2;
    std::vector<mapchart::FitPoint> fit;
    for (const QPointF& q : used) fit.push_back(alongY ? mapchart::FitPoint{q.y(), q.x()} : mapchart::FitPoint{q.x(), q.y()});
    if (degree == 1) {
        const auto line = mapchart::FitLine(fit);
        if (!line) return;
        const double x1 = fit.front().x, x2 = fit.back().x;
        p.drawLine(QPointF(x1, line->a + line->b * x1), QPointF(x2, line->a + line->b * x2));
        return;
    }
    const auto [lo, hi] = std::minmax_element(fit.begin(), fit.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const double from = lo->x, to = hi->x;
    if (to <= from) return;
    // Pixel coordinates to -1..1 first: powers of raw pixels (700^6) would
    // swamp the normal equations' small sums.
    const double mid = (from + to) / 2, half = (to - from) / 2;
    for (mapchart::FitPoint& f : fit) f.x = (f.x - mid) / half;
    const auto poly = mapchart::FitPolynomial(fit, degree);
    if (!poly) return;
    QPolygonF curve;
    for (double u = std::floor(from); u <= to; u += 1) {
        const double v = mapchart::EvaluatePolynomial(*poly, (u - mid) / half);
        curve << (alongY ? QPointF(v, u) : QPointF(u, v));
    }
    p.drawPolyline(curve);
}

// The envelope of one map (0 petrol, 1 gas): per load row the average time
// of the lower RPM columns, then along the top rows the longest time of each
// higher column, smoothed by a cubic.
void TWykres3D::DrawEnvelope(QPainter& p, int map, bool threeD) {
    const Layout& L = layout_;
    const mapchart::DisplayMap& d = map == 0 ? analysis_.petrol : analysis_.gas;
    const double T = timeRange_;
    if (!threeD && (L.plotWidth <= 0 || L.plotHeight <= 0)) return;
    const auto place = [&](int time, int column, int row) {
        if (threeD) {
            const QPoint q = At3D(time - T / 2, 4.0 * row * (1 + column / 500.0) - 50, 12.8 * column - 128);
            return QPointF(q);
        }
        return QPointF(time * L.plotWidth / timeRange_ + L.plotLeft, static_cast<int>(L.baseline - L.plotHeight / 25.0 * row));
    };
    std::vector<QPointF> points;
    for (int r = 0; r <= 21; ++r) {
        int sum = 0, n = 0;
        for (int col = r / 6; col <= 10; ++col)
            if (const int v = d[static_cast<std::size_t>(col * 32 + r)]) sum += v, ++n;
        if (n) points.push_back(place(sum / n, r * 4 / 25 + 1, r));
    }
    for (int col = 10; col <= 19; ++col) {
        int top = 0;
        for (int r = 22; r <= 24; ++r) top = std::max<int>(top, d[static_cast<std::size_t>(col * 32 + r)]);
        if (top) points.push_back(place(top, col, 24));
    }
    p.setPen(Q(map == 0 ? colourA_[0] : colourB_[0]));
    DrawSmoothLine(p, points, 3, Qt::SolidLine, 3);
}

// The multiplier curve on the box wall at the lowest RPM: with the turn below
// 46 the multiplier runs along the time axis and the injection time along
// the load axis, otherwise the time along the time axis and the multiplier
// up the load axis.
void TWykres3D::DrawMultiplierCurve3D(QPainter& p) {
    SettleMultiplierSelection();
    const double T = timeRange_;
    if (T <= 0) return;
    const bool front = turn_ < 46;
    const auto place = [&](int x, int y) {
        return front ? At3D(T * y / 255 - T / 2, 50 - 100 / T * x, -128) : At3D(x - T / 2, 0.4 * y - 50, -128);
    };
    multiplierPicks_.clear();
    multiplierPickIndex_.clear();
    for (int i = 0; i < mapchart::kMultiplierPoints; ++i) {
        const int x = Setting(64 + 2 * i), y = Setting(65 + 2 * i);
        if (x > timeRange_ || !y) continue;
        multiplierPicks_.push_back(place(x, y));
        multiplierPickIndex_.push_back(i);
    }
    if (Setting(63) == 1) return;  // PRO: the sliders stand for the curve
    if (!tablesHidden_) {
        const std::uint8_t* table = Model->images().multiplierTable;
        p.setPen(kGridDots);
        for (int x = 0; x < timeRange_; ++x) p.drawPoint(place(x, table[x]));
    }
    p.setPen(QPen(selectedMultiplier_ < 0 && hasFocus() ? kOrange : kPurple, 3));
    p.drawPolyline(multiplierPicks_.data(), static_cast<int>(multiplierPicks_.size()));
    DrawCurvePoints(p, multiplierPicks_, multiplierPickIndex_);
}

// The 8 x 8 squares of the multiplier curve's points and the selected one's
// time and factor.
void TWykres3D::DrawCurvePoints(QPainter& p, const std::vector<QPoint>& line, const std::vector<int>& index) {
    const bool focus = hasFocus();
    for (std::size_t k = 0; k < line.size(); ++k) {
        const bool selected = index[k] == selectedMultiplier_ && focus;
        p.fillRect(line[k].x() - 4, line[k].y() - 4, 8, 8, selected ? kOrange : kPurple);
    }
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (index[k] != selectedMultiplier_ || !focus) continue;
        QString time = Fixed(Setting(64 + 2 * index[k]) * 0.1, 1);
        if (time.size() == 3) time = "  " + time;
        DrawPointLabel(p, line[k], time, Fixed(Setting(65 + 2 * index[k]) * 0.01, 2));
    }
}

void TWykres3D::DrawPointLabel(QPainter& p, QPoint at, const QString& first, const QString& second) {
    SetPoints(p, kTextPoints);
    p.setPen(Qt::black);
    TextOnBackground(p, at.x() + 3, at.y() + 3, first, kLabelYellow);
    TextOnBackground(p, at.x() + 3, at.y() + 15, second, kLabelYellow);
}

// The OBD maps' corrections in percent: per cell with the cell values on,
// else per block of 4 x 5 cells; with both banks shown, bank 1 upper left
// and bank 2 lower right.
void TWykres3D::DrawObdValues(QPainter& p) {
    const Layout& L = layout_;
    if (!bankCount_ || L.cellWidth <= 0 || L.cellHeight <= 0) return;
    const auto& im = Model->images();
    const bool petrolOn = series_[bPetrol].state, gasOn = series_[bGas].state;
    const bool both = view_ == mvCorrection || (petrolOn && gasOn);
    if (!both && !petrolOn && !gasOn) return;
    const bool emptyGas = Setting(190) & 1, inverted = Setting(190) & 2;
    const int firstBank = obdBank_ == 1 ? 1 : 0;
    const bool twoBanks = obdBank_ == 3;
    // Value and colour from a petrol and a gas reading (bytes, or block
    // averages already relative to 128); none when what it needs is missing.
    struct Shown {
        bool has = false;
        int v = 0;
        QColor colour;
    };
    const auto value = [&](bool hasPetrol, int petrol, bool hasGas, int gas) {
        Shown s;
        if (both) {
            if (!hasGas || (!emptyGas && !hasPetrol)) return s;
            s.v = emptyGas ? -gas : petrol - gas;
            if (inverted) s.v = -s.v;
            s.colour = s.v > 3 ? Q(colourA_[0]) : s.v < -3 ? Q(colourB_[0]) : kFrameGrey;
        } else if (petrolOn) {
            if (!hasPetrol) return s;
            s.v = petrol, s.colour = Q(colourA_[0]);
        } else {
            if (!hasGas) return s;
            s.v = gas, s.colour = Q(colourB_[0]);
        }
        s.has = true;
        return s;
    };
    const auto left = [&](int column) { return L.gridLeft + L.cellWidth * (column + 1); };
    const auto bottom = [&](int row) { return L.gridBottom - L.cellHeight * row; };
    if (cellValues_) {
        SetPoints(p, CellFontSize(), true);
        for (int c = 0; c < mapchart::kMapColumns; ++c)
            for (int r = 0; r < mapchart::kMapRows; ++r) {
                const QRect cell(QPoint(left(c), bottom(r + 1)), QPoint(left(c + 1), bottom(r)));
                const std::size_t k = static_cast<std::size_t>(c * 32 + r);
                for (int shown = 0; shown < (twoBanks ? 2 : 1); ++shown) {
                    const int bank = shown ? 1 : firstBank;
                    const int pb = im.obdMaps[2 * bank][k], gb = im.obdMaps[2 * bank + 1][k];
                    const Shown s = value(pb != 0, pb - 128, gb != 0, gb - 128);
                    if (!s.has) continue;
                    p.setPen(s.colour);
                    const QString text = Fixed(s.v * kObdPercentPerStep, 1);
                    const int middle = cell.top() + cell.height() / 2;
                    if (!twoBanks)
                        p.drawText(cell, Qt::AlignCenter, text);
                    else if (shown == 0)
                        p.drawText(QRect(QPoint(cell.left() + 2, cell.top()), QPoint(cell.right(), middle)), Qt::AlignLeft | Qt::AlignBottom, text);
                    else
                        p.drawText(QRect(QPoint(cell.left(), middle), QPoint(cell.right() - 2, cell.bottom())), Qt::AlignRight | Qt::AlignTop, text);
                }
            }
        SetPoints(p, kTextPoints);
        return;
    }
    const int blockSize = BlockFontSize(true);
    SetPoints(p, twoBanks ? static_cast<int>(0.7 * blockSize) : blockSize, false);
    const int textHeight = p.fontMetrics().height();
    for (int c0 = 0; c0 < mapchart::kMapColumns; c0 += 4)
        for (int r0 = 0; r0 < mapchart::kMapRows; r0 += 5) {
            const QRect block(QPoint(left(c0), bottom(r0 + 5)), QPoint(left(c0 + 4), bottom(r0)));
            for (int shown = 0; shown < (twoBanks ? 2 : 1); ++shown) {
                const int bank = shown ? 1 : firstBank;
                int average[2] = {0, 0};
                bool has[2] = {false, false};
                for (int page = 0; page < 2; ++page) {
                    int sum = 0, n = 0;
                    for (int c = c0; c < c0 + 4; ++c)
                        for (int r = r0; r < r0 + 5; ++r)
                            if (const int b = im.obdMaps[2 * bank + page][static_cast<std::size_t>(c * 32 + r)]) sum += b - 128, ++n;
                    if (n) average[page] = sum / n, has[page] = true;
                }
                const Shown s = value(has[0], average[0], has[1], average[1]);
                if (!s.has) continue;
                p.setPen(s.colour);
                const QString text = Fixed(s.v * kObdPercentPerStep, 1) + "%";
                if (!twoBanks) {
                    p.drawText(block, Qt::AlignCenter, text);
                } else if (shown == 0) {
                    const int middle = block.top() + L.cellHeight;
                    p.drawText(QRect(block.left(), middle - textHeight / 2, block.width(), textHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
                } else {
                    const int middle = block.bottom() - L.cellHeight;
                    p.drawText(QRect(block.left(), middle - textHeight / 2, block.width(), textHeight), Qt::AlignRight | Qt::AlignVCenter, text);
                }
            }
        }
    SetPoints(p, kTextPoints);
}

// The analysis's advice below the button column: a red box when the
// multiplier is far off (nothing else then), a yellow one while the reducer
// is cold, else a green one with the steps still to do.
void TWykres3D::DrawAdviceBox(QPainter& p) {
    adviceRect_ = {};
    adviceHint_.clear();
    const int flags = analysis_.adviceFlags;
    if (!flags || view_ == mvCorrection || view_ == mvObd) return;
    struct Paragraph {
        QString text;
        QColor colour;
    };
    std::vector<Paragraph> paragraphs;
    QColor panel, frame;
    const auto add = [&](const std::string& text, const QColor& colour) { paragraphs.push_back({QString::fromStdString(text), colour}); };
    if (flags >= mapchart::kAdviceMultiplierHigh) {
        panel = QColor(255, 208, 208), frame = Qt::red;
        if (flags & mapchart::kAdviceMultiplierHigh) add(Text(44), Qt::black);
        if (flags & mapchart::kAdviceMultiplierLow) add(Text(45), Qt::black);
    } else if (flags & mapchart::kAdviceColdReducer) {
        panel = QColor(255, 255, 183), frame = QColor(255, 128, 64);
        add(Text(48) + " 50\u00B0", Qt::black);
        add(Text(49) + " " + std::to_string(reducerTemperature_) + "\u00B0", Qt::black);
    } else {
        panel = QColor(224, 255, 224), frame = QColor(0, 160, 0);
        if (flags & mapchart::kAdviceCalibrateIdle) add(Text(50), Qt::red);
        if (flags & mapchart::kAdvicePetrolPoints) add(Text(51), Qt::blue);
        if (flags & mapchart::kAdviceGasPoints) add(Text(52), Qt::blue);
    }
    SetPoints(p, kTextPoints);
    const QFontMetrics m = p.fontMetrics();
    // Word-wrapped lines, a blank line between paragraphs.
    std::vector<std::pair<QString, QColor>> lines;
    for (const Paragraph& para : paragraphs) {
        if (!lines.empty()) lines.emplace_back(QString(), Qt::black);
        QString current;
        for (const QString& word : para.text.split(' ', Qt::SkipEmptyParts)) {
            const QString candidate = current.isEmpty() ? word : current + " " + word;
            if (!current.isEmpty() && m.horizontalAdvance(candidate) > kAdviceWidth) {
                lines.emplace_back(current, para.colour);
                current = word;
            } else {
                current = candidate;
            }
        }
        if (!current.isEmpty()) lines.emplace_back(current, para.colour);
    }
    const int top = adviceTop_;
    columnNeed_ = std::max(columnNeed_, top + static_cast<int>(lines.size()) * kAdviceLineHeight + kAdviceLowestBottomFromEnd);
    const int limit = height() - kAdviceLowestBottomFromEnd;
    // Whole lines only: a line cut in half would stand over the ERASE heading (the hint holds the whole text).
    const int boxHeight = std::min(static_cast<int>(lines.size()), (limit - top) / kAdviceLineHeight) * kAdviceLineHeight;
    if (boxHeight < kAdviceLineHeight) return;  // no room
    const QRect box(kAdviceLeft, top, kAdviceWidth, boxHeight);
    adviceRect_ = box;
    for (const Paragraph& para : paragraphs) adviceHint_ += (adviceHint_.isEmpty() ? "" : "\n\n") + para.text;
    p.setPen(QPen(frame, 1));
    p.setBrush(panel);
    p.drawRoundedRect(box.adjusted(-5, -5, 5, 5), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setClipRect(box);
    for (std::size_t i = 0; i < lines.size() && int(i) * kAdviceLineHeight < boxHeight; ++i) {
        p.setPen(lines[i].second);
        TextAt(p, box.left(), box.top() + static_cast<int>(i) * kAdviceLineHeight, lines[i].first);
    }
    p.setClipping(false);
}

// PRO with adaptation on: the two adapted corrections above the plot.
void TWykres3D::DrawAdaptationText(QPainter& p) {
    if (Setting(63) != 1 || !(Setting(119) & 0x20) || !Setting(184) || view_ == mvCorrection) return;
    const auto signedFactor = [](int v) { return (v > 128 ? "+" : "") + Fixed((v - 128) * 0.01, 2); };
    const QString text = QString::fromStdString(Text(11)) + (Setting(184) == 2 ? " OBD" : "") + "   " + signedFactor(Setting(185)) +
                         "    " + signedFactor(Setting(186));
    const Layout& L = layout_;
    int from = L.plotLeft, to = L.plotLeft + L.plotWidth;
    if (view_ == mv3DMap) to = width();
    if (L.plotWidth <= 0 || view_ == mvObd || (view_ == mvTable && !series_[bBarChart].state))
        from = L.gridLeft, to = L.gridLeft + 21 * L.cellWidth;
    SetPoints(p, kTextPoints);
    p.setPen(Qt::black);
    const QFontMetrics m = p.fontMetrics();
    TextOnBackground(p, (from + to - m.horizontalAdvance(text)) / 2, 4, text, Qt::white);
}

// View 3: three lines through the operating point, parallel to the box axes.
void TWykres3D::Draw3DCursor(QPainter& p) {
    const double T = timeRange_;
    const double t = time_ - T / 2, l = load_ - 50, r = rpmPosition_ - 128;
    p.drawLine(At3D(-T / 2, l, r), At3D(T / 2, l, r));
    p.drawLine(At3D(t, -50, r), At3D(t, 50, r));
    p.drawLine(At3D(t, l, -128), At3D(t, l, 128));
}
