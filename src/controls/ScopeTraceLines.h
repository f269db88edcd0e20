#pragma once
// A trace's segments on their way to the painter: in runs of one colour, level
// segments that meet joined into one line. The same pixels (the pen is opaque,
// the lines not smoothed; a band's wide pen has square caps, so two level
// strokes that meet cover what one stroke over both does) at a fraction of the
// cost of one painter call each. Kept between redraws: a redraw allocates
// nothing.
#include <QLine>
#include <QPainter>
#include <QPoint>
#include <vector>

class TTraceLines {
public:
    // Starts a trace's lines, each moved left by `shift` (for a picture whose left edge is right of the view's).
    void Begin(int shift = 0) {
        lines_.clear();
        shift_ = QPoint(shift, 0);
    }
    void Add(QPoint a, QPoint b) {
        a -= shift_;
        b -= shift_;
        if (a.y() == b.y() && !lines_.empty() && lines_.back().p2() == a && lines_.back().y1() == a.y()) {
            lines_.back().setP2(b);
            return;
        }
        lines_.emplace_back(a, b);
    }
    // Draws the lines added since the last flush with the painter's pen.
    void Flush(QPainter& p) {
        if (!lines_.empty()) p.drawLines(lines_.data(), int(lines_.size()));
        lines_.clear();
    }

private:
    std::vector<QLine> lines_;
    QPoint shift_;
};
