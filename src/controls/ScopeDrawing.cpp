// The oscilloscope view's drawing: every trace of the stored records into an
// off-screen picture, copied to the screen with the cursor drawn over it.
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "controls/Afr.h"
#include "controls/Scope.h"
#include "controls/ScopeGeometry.h"
#include "model/UnitConversion.h"
#include "util/DelphiFormat.h"

namespace {

QColor q(ui::TColor c) { return ui::ToQColor(c); }

// Text whose top-left corner is at (x, y), as the class library writes it.
void textOut(QPainter& p, int x, int y, const std::string& text, ui::TColor colour, bool onWhite = false) {
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(p.font());
    if (onWhite) p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), Qt::white);
    p.setPen(q(colour));
    p.drawText(x, y + metrics.ascent(), s);
}

}  // namespace

TScope::Geometry TScope::geometry() const { return Geometry{width(), height()}; }

int TScope::shownRecords() const {
    return records_.ShownRecords();
}

int TScope::firstColumnPosition(const Geometry& g) const {
    return int(double(shownRecords()) / zoom_ - g.columns() - double(Scroll) / zoom_);
}

double TScope::columnTime(int column, int p) const { return std::max(0.0, double(column + p) * zoom_ * records_.Period() * 0.001); }

std::string TScope::TimeSpanText() const {
    return std::to_string(zoom_ * records_.Period() * Geometry::kGridStep / 1000) + " [" + TimeSpanUnit + "]";
}

double TScope::convertedValue(const wykres& trace, double value) {
    if (trace.unitConversion == kUnitPsi) return BarToPsi(value);
    if (trace.unitConversion == kUnitFahrenheit) return CelsiusToFahrenheit(value);
    return value;
}

std::string TScope::labelText(const wykres& trace, double value, bool cursor) const {
    const double v = convertedValue(trace, value);
    const std::string spaces = cursor ? std::string(9, ' ') : std::string();
    if (trace.type == -3 && v <= -100) return trace.name + (cursor ? "= -" + spaces : "= -   ");
    if (trace.showsAfr && afr_)
        return trace.name + "= " + util::FormatFloat("0.0", afr_->ToAfr(v)) + (cursor ? std::string(11, ' ') : "");
    if (cursor) return trace.name + "=" + util::FormatFloat(trace.format, v) + trace.unit + spaces;
    return trace.name + "= " + util::FormatFloat(trace.format, v) + " [" + trace.unit + "]";
}

void TScope::Redraw() {
    if (records_.Live() && !Paused) {
        if (redrawCountdown_ != zoom_) {
            ++redrawCountdown_;
            return;
        }
    }
    const Geometry g = geometry();
    // The picture is kept between redraws: a live redraw per frame allocates nothing.
    const QSize size(std::max(g.width, 1), std::max(g.height, 1));
    if (bitmap_.size() != size) bitmap_ = QImage(size, QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    if (g.drawable()) {
        QPainter p(&bitmap_);
        PaintPicture(p, g);
    }
    cursor_ = press_ = spanEnd_ = QPoint(-1, -1);
    cursorLabels_.clear();
    cursorTimeText_.clear();
    spanText_.clear();
    redrawCountdown_ = 1;
    update();
}

void TScope::DrawPictureOn(QPaintDevice& device) {
    const Geometry g = geometry();
    if (!g.drawable()) return;
    QPainter p(&device);
    p.fillRect(rect(), Qt::white);
    PaintPicture(p, g);
}

void TScope::PaintPicture(QPainter& p, const Geometry& g) {
    p.setFont(font());
    const int columns = g.columns();
    const int n = shownRecords();

    QPen grid(q(ui::Rgb(192, 192, 192)));
    grid.setStyle(Qt::DashLine);
    p.setPen(grid);
    for (int x = Geometry::kFirstGridLine; x < g.width - 150; x += Geometry::kGridStep)
        p.drawLine(x, Geometry::kTop, x, g.height - 32);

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

    int visible = 0;
    for (const auto& t : traces_) visible += t.visible && t.id != -1 && t.id != -2;
    int f = visible == 0 ? g.height - 80 : (g.height - 80) / visible;
    if (f == 0) f = 1;
    int h = 0;
    switch (layout_) {
        case TScopeLayout::Automatic: h = f + Geometry::kTop; break;
        case TScopeLayout::AllInOne: h = int((g.height * 50 - 2000) * 0.01) + Geometry::kTop; break;
        case TScopeLayout::Manual: f = 50; break;
    }

    if (showTimeSpan_) {
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        textOut(p, g.width - 100, g.height - 24, TimeSpanText(), ui::clBlack);
        p.setFont(font());
    }

    const int first = firstColumnPosition(g);
    for (int i = 0; i < int(traces_.size()); ++i) {
        wykres& t = traces_[i];
        if (!t.visible || (t.type == -1 && t.offset == -1)) continue;
        const bool band = t.id == -1 || t.id == -2;
        if (layout_ == TScopeLayout::Manual) h = int((g.height - Geometry::kTop) * (100 - t.verticalPosition) * 0.01);
        const int base = t.id == -1 ? Geometry::kBand1Y : t.id == -2 ? Geometry::kBand2Y : h;
        QPen pen(q(t.colour));
        pen.setWidth(t.id == -1 ? 3 : t.id == -2 ? 4 : 1);
        QPoint from(Geometry::kLeft, base);
        if (!band && zeroLines_) {
            QPen dotted(q(t.colour));
            dotted.setStyle(Qt::DotLine);
            p.setPen(dotted);
            p.drawLine(Geometry::kLeft, h, g.right(), h);
            from = QPoint(Geometry::kLeft, h - int(DecodeSample(i, 0, f)));
        }
        // The trace's segments go to the painter in runs of one colour,
        // level segments that meet joined into one line: the same pixels
        // (the pen is opaque, the lines not smoothed; a band's wide pen has
        // square caps, so two level strokes that meet cover what one
        // stroke over both does) at a fraction of the cost of one painter
        // call each.
        p.setPen(pen);
        segments_.clear();
        const auto add = [&](QPoint a, QPoint b) {
            if (a.y() == b.y() && !segments_.empty() && segments_.back().p2() == a && segments_.back().y1() == a.y()) {
                segments_.back().setP2(b);
                return;
            }
            segments_.emplace_back(a, b);
        };
        const auto flush = [&] {
            if (!segments_.empty()) p.drawLines(segments_.data(), int(segments_.size()));
            segments_.clear();
        };
        for (int c = 0; c < columns; ++c) {
            const int firstRecord = (c + first) * zoom_;
            int low = 0, high = 0;
            for (int k = 0; k < zoom_; ++k) {
                const int deflection = int(DecodeSample(i, firstRecord + k, f));
                low = k == 0 ? deflection : std::min(low, deflection);
                high = k == 0 ? deflection : std::max(high, deflection);
            }
            if (band) {
                const QColor colour = q(t.id == -1 ? bands_.colour1 : bands_.colour2);
                if (colour != pen.color()) {
                    flush();
                    pen.setColor(colour);
                    p.setPen(pen);
                }
            }
            const QPoint to(c + Geometry::kLeft, base - low);
            add(from, to);
            from = to;
            if (zoom_ > 1) {
                const QPoint top(c + Geometry::kLeft, base - high);
                add(from, top);
                from = top;
            }
        }
        flush();
        if (!band && layout_ != TScopeLayout::AllInOne) {
            t.labelX = g.width - Geometry::kLabelX;
            t.labelY = h - 8;
            if (records_.Live() && !Paused) textOut(p, t.labelX, t.labelY,
                                            labelText(t, double((DecodeSample(i, n, 0) + t.rawOffset) * t.displayFactor), false),
                                            t.colour);
        }
        if (!band && layout_ == TScopeLayout::Automatic) h += f;
    }

    if (n > 0) {
        const ui::TColor markerColour = ui::Rgb(64, 0, 64);
        if (browsing()) {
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
            const double span = columnTime(MarkerB - Geometry::kLeft, first) - columnTime(MarkerA - Geometry::kLeft, first);
            text = MarkerPrefix + "1 = " + timeAt(MarkerA) + u + gap + MarkerPrefix + "2 = " + timeAt(MarkerB) + u + gap +
                   MarkerPrefix + "2-" + MarkerPrefix + "1 = " + util::FormatFloat("0.0", span) + u;
        }
        if (!text.empty()) textOut(p, 130, g.height - 28, text, markerColour);
    }

    p.setPen(q(ui::Rgb(128, 128, 128)));
    p.drawRect(QRect(QPoint(Geometry::kLeft, Geometry::kTop), QPoint(g.right(), g.bottom())));
}

void TScope::paintEvent(QPaintEvent*) {
    if (bitmap_.size() != size()) Redraw();
    QPainter p(this);
    p.drawImage(0, 0, bitmap_);
    p.setFont(font());
    const Geometry g = geometry();
    if (cursor_.x() >= 0) {
        // The cross-hair in light grey over the picture.
        p.setPen(q(ui::Rgb(192, 192, 192)));
        p.drawLine(cursor_.x(), Geometry::kTop, cursor_.x(), g.bottom());
        p.drawLine(Geometry::kLeft, cursor_.y(), g.right(), cursor_.y());
        textOut(p, Geometry::kLeft, g.height - 16, cursorTimeText_, ui::clBlack, true);
        for (const auto& [at, label] : cursorLabels_) textOut(p, at.x(), at.y(), label.first, label.second, true);
    }
    if (spanEnd_.x() >= 0) {
        p.setPen(q(ui::Rgb(0, 255, 0)));
        p.drawLine(press_, spanEnd_);
        textOut(p, press_.x() + 3, press_.y() + 3, spanText_, ui::Rgb(0, 255, 0));
    }
}

void TScope::SetLayoutManual() {
    if (layout_ == TScopeLayout::Manual) return;
    layout_ = TScopeLayout::Manual;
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
