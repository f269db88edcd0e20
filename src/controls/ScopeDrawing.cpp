// The oscilloscope view's drawing: every trace of the stored records into an
// off-screen picture, copied to the screen with the cursor drawn over it.
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "controls/Afr.h"
#include "controls/Scope.h"
#include "controls/ScopeGeometry.h"
#include "controls/ScopeLive.h"
#include "model/UnitConversion.h"
#include "util/DelphiFormat.h"

namespace {

QColor q(ui::TColor c) { return ui::ToQColor(c); }

}  // namespace

// Built from the widget's current size on each call, so a resize takes effect at the next redraw
// or paint.
TScope::Geometry TScope::geometry() const { return Geometry{width(), height()}; }

int TScope::shownRecords() const {
    return records_.ShownRecords();
}

// The record column shown at the plot's left edge. For example, with 2000 records, zoom 2, width
// 650 (500 columns) and Scroll 0, this gives 1000 − 500 = 500, so columns 500..999 end at the last
// record. Scroll 200 moves it to 400. With fewer records than columns it goes negative: 100
// records at zoom 1 give −400.
int TScope::firstColumnPosition(const Geometry& g) const {
    return int(double(shownRecords()) / zoom_ - g.columns() - double(Scroll) / zoom_);
}

// Clamped at 0, so columns before the first record read as time 0. For example, column 100 with p
// = 400, zoom 2 and Period 10 gives 500 × 2 × 10 × 0.001 = 10.
double TScope::columnTime(int column, int p) const { return std::max(0.0, double(column + p) * zoom_ * records_.Period() * 0.001); }

std::string TScope::TimeSpanText() const {
    // The time one 50-pixel grid step covers. Zoom 2 and Period 10 give 2 × 10 × 50 / 1000 = 1.
    return std::to_string(zoom_ * records_.Period() * Geometry::kGridStep / 1000) + " [" + TimeSpanUnit + "]";
}

// Only the psi and Fahrenheit conversions change the value; any other unitConversion passes it
// through.
double TScope::convertedValue(const wykres& trace, double value) {
    if (trace.unitConversion == kUnitPsi) return BarToPsi(value);
    if (trace.unitConversion == kUnitFahrenheit) return CelsiusToFahrenheit(value);
    return value;
}

// The cases are tried in order: a type −3 trace at −100 or below shows a dash, then the AFR form
// (one decimal, only when afr_ is set), then the trace's own format. The cursor form drops the
// brackets around the unit and pads with trailing spaces (9, or 11 for AFR).
std::string TScope::labelText(const wykres& trace, double value, bool cursor) const {
    const double v = convertedValue(trace, value);
    const std::string spaces = cursor ? std::string(9, ' ') : std::string();
    if (trace.type == -3 && v <= -100) return trace.name + (cursor ? "= -" + spaces : "= -   ");
    if (trace.showsAfr && afr_)
        return trace.name + "= " + util::FormatFloat("0.0", afr_->ToAfr(v)) + (cursor ? std::string(11, ' ') : "");
    if (cursor) return trace.name + "=" + util::FormatFloat(trace.format, v) + trace.unit + spaces;
    return trace.name + "= " + util::FormatFloat(trace.format, v) + " [" + trace.unit + "]";
}

// While live and not paused, only one call in every zoom_ draws. After a draw the countdown is 1,
// so at zoom 4 three calls count it up to 4 and the fourth call draws. At zoom 1 every call draws.
void TScope::Redraw() {
    const bool live = records_.Live() && !Paused;
    if (live) {
        if (redrawCountdown_ != zoom_) {
            ++redrawCountdown_;
            return;
        }
    }
    const Geometry g = geometry();
    // The partial live redraw is tried first; when it declines (returns false) the whole picture
    // is drawn again.
    if (live && !DrawWhole && redrawLive(g)) {
        ++partialRedraws_;
    } else {
        // A full redraw starts without live parts; PaintPicture recreates them through
        // startKeeping only when keep is passed and accepted.
        live_.reset();
        // The picture is kept between redraws: a live redraw per frame allocates nothing.
        const QSize size(std::max(g.width, 1), std::max(g.height, 1));
        if (bitmap_.size() != size) bitmap_ = QImage(size, QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
        if (g.drawable()) {
            QPainter p(&bitmap_);
            PaintPicture(p, g, live && !DrawWhole);
        }
        // Live parts are dropped when PaintPicture found a band column that was not level, since
        // redrawLive draws bands level only. keepLiveParts may also drop them itself.
        if (live_ && !live_->bandsLevel) live_.reset();
        if (live_) keepLiveParts(g);
    }
    // Every redraw removes the cursor, span and their texts. Callers that want the cursor back
    // call cursorMoved afterwards, as KeyCommand and the drag in mouseMoveEvent do.
    cursor_ = press_ = spanEnd_ = QPoint(-1, -1);
    cursorLabels_.clear();
    cursorTimeText_.clear();
    spanText_.clear();
    redrawCountdown_ = 1;
    update();
}

// Paints the full picture onto any device, without the cursor overlays. It paints nothing when the
// size leaves no plot.
void TScope::DrawPictureOn(QPaintDevice& device) {
    const Geometry g = geometry();
    if (!g.drawable()) return;
    QPainter p(&device);
    p.fillRect(rect(), Qt::white);
    PaintPicture(p, g);
}

// Dashed vertical lines every 50 pixels from x = 60 while x < W − 150. At width 650 these are x =
// 60, 110, …, 460.
void TScope::paintGrid(QPainter& p, const Geometry& g) const {
    QPen grid(q(ui::Rgb(192, 192, 192)));
    grid.setStyle(Qt::DashLine);
    p.setPen(grid);
    for (int x = Geometry::kFirstGridLine; x < g.width - 150; x += Geometry::kGridStep)
        p.drawLine(x, Geometry::kTop, x, g.height - 32);
}

void TScope::paintTimeSpan(QPainter& p, const Geometry& g) const {
    if (!showTimeSpan_) return;
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    texts_.Out(p, g.width - 100, g.height - 24, TimeSpanText(), ui::clBlack);
    p.setFont(font());
}

void TScope::paintFrame(QPainter& p, const Geometry& g) const {
    p.setPen(q(ui::Rgb(128, 128, 128)));
    p.drawRect(QRect(QPoint(Geometry::kLeft, Geometry::kTop), QPoint(g.right(), g.bottom())));
}

void TScope::paintZeroLine(QPainter& p, const Geometry& g, const wykres& t, int y) const {
    QPen dotted(q(t.colour));
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    p.drawLine(Geometry::kLeft, y, g.right(), y);
}

// f returns the height given to each visible non-band trace: (H − 80) / visible, at least 1. At H
// = 480 with 4 traces, f = 100. Automatic places zero lines at 140, 240, 340, 440. AllInOne puts
// all of them at (H·50 − 2000)·0.01 + 40, which is 260 at H = 480. Manual fixes f at 50 and takes
// each zero line from verticalPosition: at 75% and H = 480 it is 440 × 25 × 0.01 = 110.
std::vector<TScope::TraceRow> TScope::traceRows(const Geometry& g, int& f) const {
    int visible = 0;
    for (const auto& t : traces_) visible += t.visible && t.id != -1 && t.id != -2;
    f = visible == 0 ? g.height - 80 : (g.height - 80) / visible;
    if (f == 0) f = 1;
    int h = 0;
    switch (layout_) {
        case TScopeLayout::Automatic: h = f + Geometry::kTop; break;
        case TScopeLayout::AllInOne: h = int((g.height * 50 - 2000) * 0.01) + Geometry::kTop; break;
        case TScopeLayout::Manual: f = 50; break;
    }
    std::vector<TraceRow> rows;
    for (int i = 0; i < int(traces_.size()); ++i) {
        const wykres& t = traces_[i];
        // Hidden traces and type −1 traces with offset −1 get no row, though the count above can
        // still include the latter.
        if (!t.visible || (t.type == -1 && t.offset == -1)) continue;
        const bool band = t.id == -1 || t.id == -2;
        if (layout_ == TScopeLayout::Manual) h = int((g.height - Geometry::kTop) * (100 - t.verticalPosition) * 0.01);
        // Bands sit at the fixed y 42 or 27; every other row's base is its zero line.
        rows.push_back({i, band, t.id == -1 ? Geometry::kBand1Y : t.id == -2 ? Geometry::kBand2Y : h, h});
        if (!band && layout_ == TScopeLayout::Automatic) h += f;
    }
    return rows;
}

// Drawn column c covers records c·zoom_ .. c·zoom_ + zoom_ − 1 (zoom 4, column 10 covers 40..43).
// Low and high are the smallest and largest deflections among them. A band's colour is read from
// bands_ as the decoding of these records left it.
TScope::Column TScope::decodeColumn(int i, int column, int f, bool band) {
    const int firstRecord = column * zoom_;
    Column result;
    for (int k = 0; k < zoom_; ++k) {
        const int deflection = int(DecodeSample(i, firstRecord + k, f));
        result.low = k == 0 ? deflection : std::min(result.low, deflection);
        result.high = k == 0 ? deflection : std::max(result.high, deflection);
    }
    if (band) result.colour = traces_[i].id == -1 ? bands_.colour1 : bands_.colour2;
    return result;
}

void TScope::PaintPicture(QPainter& p, const Geometry& g, bool keep) {
    p.setFont(font());
    const int columns = g.columns();
    const int n = shownRecords();

    paintGrid(p, g);
    // The thumb starts at s = Scroll / n · columns and is shortened by l = columns −
    // zoom·columns²/n. With n = 2000, 500 columns, zoom 1 and Scroll 200: s = 50 and l = 375. When
    // columns exceed the records, the thumb spans the whole bar.
    if (browsing()) {  // the scroll bar
        int s = 0, l = 0;
        if (columns <= n && n > 0) {
            s = int(double(Scroll) / n * columns);
            const int t = int(double(zoom_) * columns / n * columns);
            l = std::max(0, columns - t);
        }
        p.setPen(q(ui::Rgb(192, 192, 192)));
        p.setBrush(q(ui::Rgb(128, 128, 128)));
        p.drawRect(QRect(QPoint(Geometry::kLeft, 10), QPoint(g.right(), 15)));
        p.setPen(q(ui::Rgb(128, 128, 128)));
        p.drawRect(QRect(QPoint(12 + l - s, 5), QPoint(g.width - 142 - s, 20)));
        p.setBrush(Qt::NoBrush);
    }

    int f = 0;
    const std::vector<TraceRow> rows = traceRows(g, f);
    paintTimeSpan(p, g);

    const int first = firstColumnPosition(g);
    // If startKeeping declines, keep turns false and no per-row live data is written below.
    if (keep) keep = startKeeping(g, rows, f, first);
    for (int r = 0; r < int(rows.size()); ++r) {
        const TraceRow& row = rows[r];
        const int i = row.index;
        wykres& t = traces_[i];
        const bool band = row.band;
        const int base = row.base;
        const int h = row.zero;
        // The band state before this row's columns are decoded; redrawLive compares it with the
        // state it meets.
        if (keep) live_->carryIn[r] = bands_;
        QPen pen(q(t.colour));
        pen.setWidth(t.id == -1 ? 3 : t.id == -2 ? 4 : 1);
        QPoint from(Geometry::kLeft, base);
        if (!band && zeroLines_) {
            paintZeroLine(p, g, t, h);
            // With zero lines, the line starts at record 0's deflection from the zero line;
            // otherwise it starts at the row's base.
            from = QPoint(Geometry::kLeft, h - int(DecodeSample(i, 0, f)));
        }
        if (keep) live_->fromY[r] = from.y();
        p.setPen(pen);
        // Segments are batched and flushed whenever a band's colour changes, so each run of one
        // colour is drawn with its own pen.
        segments_.Begin();
        for (int c = 0; c < columns; ++c) {
            const Column column = decodeColumn(i, c + first, f, band);
            if (keep) {
                keptColumn(r, c + first) = column;
                if (band && (column.low != 0 || column.high != 0)) live_->bandsLevel = false;
            }
            if (band) {
                const QColor colour = q(column.colour);
                if (colour != pen.color()) {
                    segments_.Flush(p);
                    pen.setColor(colour);
                    p.setPen(pen);
                }
            }
            QPoint points[2];
            // When zoomed, both the low and high points are joined, so a column shows the spread
            // of its records; at zoom 1 there is one point per column.
            for (int k = 0, count = columnPoints(column, c, base, zoom_ > 1, points); k < count; ++k) {
                segments_.Add(from, points[k]);
                from = points[k];
            }
        }
        segments_.Flush(p);
        if (!band && layout_ != TScopeLayout::AllInOne) {
            // The label position is stored in the trace for cursorMoved. The text, showing record
            // n's value, is drawn only while live and not paused.
            t.labelX = g.labelX();
            t.labelY = h - 8;
            if (records_.Live() && !Paused) {
                const std::string label =
                    labelText(t, double((DecodeSample(i, n, 0) + t.rawOffset) * t.displayFactor), false);
                texts_.Out(p, t.labelX, t.labelY, label, t.colour);
                if (keep) live_->labels[r] = label;
            }
        }
    }

    if (n > 0) {
        const ui::TColor markerColour = ui::Rgb(64, 0, 64);
        if (browsing()) {
            // Marker lines are skipped for x below the plot's left edge, which covers the unset
            // value −1.
            for (const auto& [x, style] : {std::pair{MarkerA, Qt::DotLine}, std::pair{MarkerB, Qt::DashDotLine}}) {
                if (x < Geometry::kLeft) continue;
                QPen pen(q(markerColour));
                pen.setStyle(style);
                p.setPen(pen);
                p.drawLine(x, Geometry::kTop, x, g.bottom());
            }
        }
        const auto timeAt = [&](int x) { return util::FormatFloat("0.0", columnTime(x - Geometry::kLeft, first)); };
        const std::string u = " [" + TimeUnit + "]";
        const std::string gap(8, ' ');
        std::string text;
        if (MarkerA >= 0 && MarkerB < 0) text = MarkerPrefix + "1 = " + timeAt(MarkerA) + u;
        if (MarkerB >= 0 && MarkerA < 0) text = MarkerPrefix + "2 = " + timeAt(MarkerB) + u;
        if (MarkerA >= 0 && MarkerB >= 0) {
            // For markers at x = 110 and 210, with first 400, zoom 1 and Period 10, the times are
            // 5.0 and 6.0, so the span is 1.0.
            const double span = columnTime(MarkerB - Geometry::kLeft, first) - columnTime(MarkerA - Geometry::kLeft, first);
            text = MarkerPrefix + "1 = " + timeAt(MarkerA) + u + gap + MarkerPrefix + "2 = " + timeAt(MarkerB) + u + gap +
                   MarkerPrefix + "2-" + MarkerPrefix + "1 = " + util::FormatFloat("0.0", span) + u;
        }
        if (!text.empty()) texts_.Out(p, 130, g.height - 28, text, markerColour);
    }

    paintFrame(p, g);
}

void TScope::paintEvent(QPaintEvent*) {
    // A size change redraws before painting, so the picture always matches the widget.
    if (bitmap_.size() != size()) Redraw();
    QPainter p(this);
    // The ring starts at (first − 10) masked by ringWidth − 1. With ringWidth 512, labelArea 500
    // and start 300, 212 pixels come from the ring's end and 288 from its start.
    if (live_ && live_->pictureAhead) {  // left of the labels: the live picture's ring, in two pieces
        const LiveParts& live = *live_;
        const int start = (live.first - Geometry::kLeft) & (live.ringWidth - 1);
        const int firstPiece = std::min(live.labelArea, live.ringWidth - start);
        p.drawImage(QPoint(0, 0), live.picture, QRect(start, 0, firstPiece, height()));
        if (firstPiece < live.labelArea)
            p.drawImage(QPoint(firstPiece, 0), live.picture, QRect(0, 0, live.labelArea - firstPiece, height()));
        p.drawImage(QPoint(live.labelArea, 0), bitmap_, QRect(live.labelArea, 0, width() - live.labelArea, height()));
    } else {
        p.drawImage(0, 0, bitmap_);
    }
    p.setFont(font());
    const Geometry g = geometry();
    if (cursor_.x() >= 0) {
        // The cross-hair in light grey over the picture.
        p.setPen(q(ui::Rgb(192, 192, 192)));
        p.drawLine(cursor_.x(), Geometry::kTop, cursor_.x(), g.bottom());
        p.drawLine(Geometry::kLeft, cursor_.y(), g.right(), cursor_.y());
        texts_.Out(p, Geometry::kLeft, g.height - 16, cursorTimeText_, ui::clBlack, true);
        for (const auto& [at, label] : cursorLabels_) texts_.Out(p, at.x(), at.y(), label.first, label.second, true);
    }
    if (spanEnd_.x() >= 0) {
        p.setPen(q(ui::Rgb(0, 255, 0)));
        p.drawLine(press_, spanEnd_);
        texts_.Out(p, press_.x() + 3, press_.y() + 3, spanText_, ui::Rgb(0, 255, 0));
    }
}

void TScope::SetLayoutManual() {
    if (layout_ == TScopeLayout::Manual) return;
    layout_ = TScopeLayout::Manual;
    // While live and running, the change is picked up at the next live redraw, which sees the
    // layout differs and draws whole.
    if (!(records_.Live() && !Paused)) Redraw();
}

void TScope::SetLayoutAuto() {
    if (layout_ == TScopeLayout::Automatic) return;
    layout_ = TScopeLayout::Automatic;
    if (!(records_.Live() && !Paused)) Redraw();
}

void TScope::SetLayoutAllInOne() {
    if (layout_ == TScopeLayout::AllInOne) return;
    layout_ = TScopeLayout::AllInOne;
    if (!(records_.Live() && !Paused)) Redraw();
}

void TScope::SetShowTimeSpan(bool on) {
    showTimeSpan_ = on;
    Redraw();
}
