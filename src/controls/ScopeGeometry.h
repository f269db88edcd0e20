#pragma once
// Steps of the oscilloscope view only it uses.
#include <QPoint>

#include "controls/Scope.h"

// The view's fixed parts: the plot from x = 10 to W - 140 and y = 40 to
// H - 40, the labels right of it, the scroll bar above it, times below.
struct TScope::Geometry {
    static constexpr int kLeft = 10;
    static constexpr int kRightMargin = 140;
    static constexpr int kTop = 40;
    static constexpr int kBottomMargin = 40;
    static constexpr int kLabelX = 138;  // labels at W - 138
    static constexpr int kGridStep = 50;
    static constexpr int kFirstGridLine = 60;
    static constexpr int kBand1Y = 42, kBand2Y = 27;
    static constexpr int kStripBottom = 25;
    int width = 0, height = 0;
    int right() const { return width - kRightMargin; }
    int bottom() const { return height - kBottomMargin; }
    int columns() const { return width - 150; }  // W'
    bool drawable() const { return columns() > 0 && height - 2 * kTop > 0; }
    bool inPlot(QPoint at) const { return at.x() > kLeft && at.x() < right() && at.y() > kTop && at.y() < bottom(); }
    bool inStrip(QPoint at) const { return at.x() > kLeft && at.x() < right() && at.y() < kStripBottom; }
    int labelX() const { return width - kLabelX; }
};

// One drawn column of a trace: the lowest and highest deflection of its
// records, and a band's colour after them.
struct TScope::Column {
    int low = 0, high = 0;
    ui::TColor colour = 0;
};

// A trace that is drawn: its index, whether it is a state band, the line it
// is drawn from and its zero line.
struct TScope::TraceRow {
    int index = 0;
    bool band = false;
    int base = 0;
    int zero = 0;
};

// The points of drawn column c that the trace's line runs through after the
// point before it: the lowest deflection and, zoomed, the highest.
inline int TScope::columnPoints(const Column& column, int c, int base, bool zoomed, QPoint points[2]) {
    points[0] = QPoint(c + Geometry::kLeft, base - column.low);
    points[1] = QPoint(c + Geometry::kLeft, base - column.high);
    return zoomed ? 2 : 1;
}
