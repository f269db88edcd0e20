// The live oscilloscope's drawing per sample. A full redraw draws the kept
// picture whole; while live data only adds records, a sample instead moves
// the picture left of the labels by the new columns and redraws only what
// that move does not give: the new columns on the right, the trace starts on
// the left, the pixels where a fixed part (grid line, zero line, frame) lies
// under or over the moving lines, and the labels whose text changed. The
// result is the full redraw's picture pixel for pixel: every line is drawn by
// the same painter calls on a scratch picture (whole, never clipped), and the
// pixels are put together in the full redraw's order (grid, then per trace
// its zero line, its line and its label, then the frame).
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/ScopeLive.h"

namespace {

// A place in a ring whose size is a power of two.
int wrapped(int at, int size) { return at & (size - 1); }

int powerOfTwoFrom(int size) {
    int power = 1;
    while (power < size) power *= 2;
    return power;
}

int linePenWidth(const wykres& t) { return t.id == -1 ? 3 : t.id == -2 ? 4 : 1; }

// Sets a scratch picture to (at least) the width and the rows' height,
// transparent over the width used in the rows marked.
void prepareScratch(QImage& image, int width, const std::vector<std::uint8_t>& rows) {
    const int height = int(rows.size());
    if (image.width() < width || image.height() != height)
        image = QImage(std::max(width, image.width()), height, QImage::Format_ARGB32_Premultiplied);
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int y = 0; y < height; ++y)
        if (rows[y]) std::memset(bits + y * stride, 0, std::size_t(width) * sizeof(QRgb));
}

}  // namespace

TScope::Column& TScope::keptColumn(int row, int column) {
    return live_->columns[std::size_t(row) * live_->ringColumns + wrapped(column, live_->ringColumns)];
}

bool TScope::startKeeping(const Geometry& g, const std::vector<TraceRow>& rows, int bandHeight, int first) {
    if (MarkerA >= 0 || MarkerB >= 0 || g.columns() < LiveParts::kMinLiveColumns || int(rows.size()) > LiveParts::kMaxRows) return false;
    // The pixels left of the labels' area are put together without them: no label may reach into them.
    const QFontMetrics metrics(font());
    for (const TraceRow& row : rows) {
        const wykres& t = traces_[row.index];
        if (row.band || layout_ == TScopeLayout::AllInOne) continue;
        const QChar firstChar = t.name.empty() ? QChar('=') : QString::fromStdString(t.name).at(0);
        if (metrics.leftBearing(firstChar) < -LiveParts::kLabelBearing) return false;
    }
    for (std::size_t a = 0; a < rows.size(); ++a)  // the bands are drawn apart: their rows may not meet
        for (std::size_t b = a + 1; b < rows.size(); ++b)
            if (rows[a].band && rows[b].band && std::abs(rows[a].base - rows[b].base) <= 2 * LiveParts::kLineReach)
                return false;
    live_ = std::make_unique<LiveParts>();
    LiveParts& live = *live_;
    live.first = first;
    live.bandHeight = bandHeight;
    live.rows = rows;
    live.carryIn.resize(rows.size());
    live.fromY.resize(rows.size());
    live.labels.resize(rows.size());
    live.ringColumns = powerOfTwoFrom(g.columns() + LiveParts::kMaxLiveShift + LiveParts::kScratchMargin);
    live.columns.resize(rows.size() * std::size_t(live.ringColumns));
    return true;
}

void TScope::keepLiveParts(const Geometry& g) {
    LiveParts& live = *live_;
    live.size = QSize(g.width, g.height);
    live.font = font();
    live.layout = layout_;
    live.zoom = zoom_;
    live.scroll = Scroll;
    live.zeroLines = zeroLines_;
    live.showTimeSpan = showTimeSpan_;
    live.timeSpanUnit = TimeSpanUnit;
    live.traces = traces_;
    live.combined = combined_;
    live.combinedId1 = combinedId1_;
    live.combinedId2 = combinedId2_;
    live.combinedIndex1 = combinedIndex1_;
    live.combinedIndex2 = combinedIndex2_;

    live.base = QImage(live.size, QImage::Format_RGB32);
    live.base.fill(Qt::white);
    {
        QPainter p(&live.base);
        p.setFont(font());
        paintGrid(p, g);
        paintTimeSpan(p, g);
    }
    live.frame = QImage(live.size, QImage::Format_ARGB32_Premultiplied);
    live.frame.fill(Qt::transparent);
    {
        QPainter p(&live.frame);
        paintFrame(p, g);
    }
    live.zeroMasks.assign(live.rows.size(), QImage());
    live.zeroDots.assign(live.rows.size(), nullptr);
    live.zeroRowStart.assign(std::size_t(g.height) + 1, 0);
    live.zeroRows.clear();
    for (std::size_t r = 0; r < live.rows.size(); ++r) {
        const TraceRow& row = live.rows[r];
        if (row.band || !zeroLines_ || row.zero < 0 || row.zero >= g.height) continue;
        QImage& mask = live.zeroMasks[r];
        mask = QImage(g.width, 1, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter p(&mask);
        paintZeroLine(p, g, traces_[row.index], 0);
        live.zeroDots[r] = reinterpret_cast<const QRgb*>(mask.constBits());
    }
    live.labelArea = g.labelX() - LiveParts::kLabelBearing;
    live.ringWidth = powerOfTwoFrom(live.labelArea);
    live.gridColumn.assign(std::size_t(live.labelArea), 0);
    for (int x = Geometry::kFirstGridLine; x < g.width - 150 && x < live.labelArea; x += Geometry::kGridStep)
        live.gridColumn[x] = 1;
    live.gridColour.assign(std::size_t(g.height), 0);
    live.frameRunStart.assign(1, 0);
    live.frameRuns.clear();
    live.frameColour = 0;
    for (int y = 0; y < g.height; ++y) {  // per pixel row, the rows whose zero line lies in it, in drawing order
        for (std::size_t r = 0; r < live.rows.size(); ++r)
            if (live.zeroDots[r] && live.rows[r].zero == y) live.zeroRows.push_back(int(r));
        live.zeroRowStart[std::size_t(y) + 1] = int(live.zeroRows.size());
        const auto* base = reinterpret_cast<const QRgb*>(live.base.constScanLine(y));
        const auto* frame = reinterpret_cast<const QRgb*>(live.frame.constScanLine(y));
        if (g.width - 150 > Geometry::kFirstGridLine && base[Geometry::kFirstGridLine] != LiveParts::kWhite) {
            live.gridColour[y] = base[Geometry::kFirstGridLine];
        }
        for (int x = 0; x < live.labelArea; ++x) {
            // The short form must give the drawn pixels, or the picture is drawn whole.
            const QRgb grid = live.gridColumn[x] && live.gridColour[y] ? live.gridColour[y] : LiveParts::kWhite;
            if (base[x] != grid || (qAlpha(frame[x]) != 0 && live.frameColour != 0 && frame[x] != live.frameColour)) {
                live_.reset();
                return;
            }
            if (qAlpha(frame[x]) == 0) continue;
            live.frameColour = frame[x];
            if (!live.frameRuns.empty() && live.frameRunStart.back() < int(live.frameRuns.size()) &&
                live.frameRuns.back().second == x)
                ++live.frameRuns.back().second;
            else
                live.frameRuns.emplace_back(x, x + 1);
        }
        live.frameRunStart.push_back(int(live.frameRuns.size()));
    }
    live.lineColour.assign(std::size_t(live.ringWidth) * g.height, 0);
    live.lineRow.assign(std::size_t(live.ringWidth) * g.height, 0);
    renderLines(g, 0, live.labelArea, 0, g.columns() - 1, 0, &live.linesInLabels);
    // Kept small: the scratch pictures at a sample's size, the fixed parts' pictures for the labels' area only.
    live.lineRows = QImage();
    const QRect labelArea(live.labelArea, 0, g.width - live.labelArea, g.height);
    live.base = live.base.copy(labelArea);
    live.frame = live.frame.copy(labelArea);
    live.picture = QImage(live.ringWidth, g.height, QImage::Format_RGB32);
    copyRing(true);
}

void TScope::copyRing(bool intoRing) const {
    const LiveParts& live = *live_;
    for (int y = 0; y < bitmap_.height(); ++y) {
        auto* picture = reinterpret_cast<QRgb*>(bitmap_.scanLine(y));
        auto* ring = reinterpret_cast<QRgb*>(live_->picture.scanLine(y));
        for (int x = 0, u = wrapped(-Geometry::kLeft + live.first, live.ringWidth); x < live.labelArea; ++x) {
            if (intoRing) ring[u] = picture[x];
            else picture[x] = ring[u];
            if (++u == live.ringWidth) u = 0;
        }
    }
}

void TScope::assemblePicture() const {
    if (!live_ || !live_->pictureAhead) return;
    copyRing(false);
    live_->pictureAhead = false;
}

const QImage& TScope::Picture() const {
    assemblePicture();
    return bitmap_;
}

bool TScope::liveStateUnchanged(const Geometry& g) const {
    const LiveParts& live = *live_;
    return live.size == QSize(g.width, g.height) && bitmap_.size() == live.size && live.font == font() &&
           live.layout == layout_ && live.zoom == zoom_ && live.scroll == Scroll && live.zeroLines == zeroLines_ &&
           live.showTimeSpan == showTimeSpan_ && live.timeSpanUnit == TimeSpanUnit && MarkerA < 0 && MarkerB < 0 &&
           live.combined == combined_ && live.combinedId1 == combinedId1_ && live.combinedId2 == combinedId2_ &&
           live.combinedIndex1 == combinedIndex1_ && live.combinedIndex2 == combinedIndex2_ && live.traces == traces_;
}

// Draws the lines of columns c0..c1 (the trace starts with column 0) on a
// scratch picture in their row numbers, and keeps the topmost line of each pixel column x0..x1-1 (the pixel
// columns from fresh on are new to the ring). A one-pixel line
// is the same wherever it is drawn; a band's wide line is not: where its
// square cap ends on a pixel's middle, the pixel goes with the whole line's
// length and place. So a band's lines are drawn as the full redraw joins
// them, one per run of one colour, whole and in place.
void TScope::renderLines(const Geometry& g, int x0, int x1, int c0, int c1, int fresh, bool* reachesLabels) {
    LiveParts& live = *live_;
    const int leftmost = c0 == 0 ? Geometry::kLeft : c0 - 1 + Geometry::kLeft;
    const int offset = std::min(x0, leftmost - LiveParts::kLineReach) - LiveParts::kScratchMargin;
    const int width = std::max(x1, c1 + Geometry::kLeft + LiveParts::kLineReach) + LiveParts::kScratchMargin - offset;
    const bool zoomed = zoom_ > 1;
    // The pixel rows the lines can reach; the others keep their kept lines,
    // save the fresh pixel columns, which have none there.
    live.rowDrawn.assign(std::size_t(g.height), 0);
    for (int r = 0; r < int(live.rows.size()); ++r) {
        const TraceRow& row = live.rows[r];
        int top = c0 == 0 ? live.fromY[r] : row.base, bottom = top;  // (a band's rows: renderBands draws over them)
        for (int c = std::max(0, c0 - 1); c <= c1; ++c) {
            const Column& column = keptColumn(r, c + live.first);
            top = std::min(top, row.base - std::max(column.low, column.high));
            bottom = std::max(bottom, row.base - std::min(column.low, column.high));
        }
        for (int y = std::max(0, top - LiveParts::kLineReach); y <= std::min(g.height - 1, bottom + LiveParts::kLineReach); ++y)
            live.rowDrawn[y] = 1;
    }
    prepareScratch(live.lineRows, width, live.rowDrawn);
    live.penColours.resize(live.rows.size());
    {
        QPainter p(&live.lineRows);
        for (int r = 0; r < int(live.rows.size()); ++r) {
            const TraceRow& row = live.rows[r];
            if (row.band) continue;
            const wykres& t = traces_[row.index];
            live.penColours[r] = ui::ToQColor(t.colour).rgba();
            QPen pen(QColor(r + 1, 0, 0));
            pen.setWidth(linePenWidth(t));
            p.setPen(pen);
            QPoint from(Geometry::kLeft, live.fromY[r]);
            if (c0 > 0) {
                QPoint points[2];
                from = points[columnPoints(keptColumn(r, c0 - 1 + live.first), c0 - 1, row.base, zoomed, points) - 1];
            }
            segments_.Begin(offset);
            for (int c = c0; c <= c1; ++c) {
                const Column& column = keptColumn(r, c + live.first);
                QPoint points[2];
                for (int k = 0, count = columnPoints(column, c, row.base, zoomed, points); k < count; ++k) {
                    segments_.Add(from, points[k]);
                    from = points[k];
                }
            }
            segments_.Flush(p);
        }
    }
    // A line is not smoothed and its pen is opaque: each of its pixels is its pen's colour.
    const auto* rowBits = reinterpret_cast<const QRgb*>(live.lineRows.constBits()) - offset;
    const qsizetype stride = live.lineRows.bytesPerLine() / qsizetype(sizeof(QRgb));
    fresh = std::clamp(fresh, x0, x1);
    for (int y = 0; y < g.height; ++y) {
        const QRgb* rows = rowBits + y * stride;
        const bool drawn = live.rowDrawn[y];
        const int from = drawn ? x0 : fresh;
        // In pieces that end where the ring does.
        for (int x = from, u = wrapped(from - Geometry::kLeft + live.first, live.ringWidth); x < x1; u = 0) {
            const int end = std::min(x1, x + live.ringWidth - u);
            QRgb* colours = live.lineColour.data() + std::size_t(y) * live.ringWidth + u;
            std::uint8_t* tops = live.lineRow.data() + std::size_t(y) * live.ringWidth + u;
            if (!drawn) {
                std::fill(colours, colours + (end - x), 0);
                std::fill(tops, tops + (end - x), 0);
                x = end;
                continue;
            }
            for (int k = 0; x < end; ++x, ++k) {
                const int row = qAlpha(rows[x]) == 255 ? qRed(rows[x]) : 0;
                colours[k] = row ? live.penColours[row - 1] : 0;
                tops[k] = std::uint8_t(row);
            }
        }
        if (reachesLabels && drawn)
            for (int x = std::max(x1, live.labelArea); x < offset + width && !*reachesLabels; ++x)
                *reachesLabels = qAlpha(rows[x]) != 0;
    }
    renderBands(g, x0, x1, reachesLabels);
}

void TScope::renderBands(const Geometry& g, int x0, int x1, bool* reachesLabels) {
    LiveParts& live = *live_;
    int bandRows = 0;  // the scratch covers the bands' rows only
    for (const TraceRow& row : live.rows)
        if (row.band) bandRows = std::max(bandRows, std::min(g.height, row.base + LiveParts::kLineReach + 1));
    const QSize size(g.width, bandRows);
    if (bandRows == 0) return;
    if (live.bandLines.size() != size) {  // kept transparent between uses
        live.bandLines = QImage(size, QImage::Format_ARGB32_Premultiplied);
        live.bandLines.fill(Qt::transparent);
    }
    const int columns = g.columns();
    const int mask = live.ringColumns - 1;
    const auto colour = [&](int r, int c) {
        return live.columns[std::size_t(r) * live.ringColumns + ((c + live.first) & mask)].colour;
    };
    QPainter p(&live.bandLines);
    for (int r = 0; r < int(live.rows.size()); ++r) {
        const TraceRow& row = live.rows[r];
        if (!row.band) continue;
        // The bands' rows lie apart (startKeeping): a pixel here is this band's.
        const int top = std::max(0, row.base - LiveParts::kLineReach);
        const int bottom = std::min(g.height, row.base + LiveParts::kLineReach + 1);
        QPen pen;
        pen.setWidth(linePenWidth(traces_[row.index]));
        const int last = std::min(columns - 1, x1 - Geometry::kLeft + LiveParts::kLineReach);
        int start = std::clamp(x0 - Geometry::kLeft - LiveParts::kLineReach, 0, columns - 1);
        while (start > 0 && colour(r, start - 1) == colour(r, start)) --start;
        const int drawnFrom = std::max(0, start - 1 + Geometry::kLeft - LiveParts::kLineReach);
        int drawnTo = drawnFrom;
        while (start <= last) {
            int end = start;
            while (end + 1 < columns && colour(r, end + 1) == colour(r, start)) ++end;
            const QLine line(QPoint(start == 0 ? Geometry::kLeft : start - 1 + Geometry::kLeft, row.base),
                             QPoint(end + Geometry::kLeft, row.base));
            pen.setColor(ui::ToQColor(colour(r, start)));
            p.setPen(pen);
            p.drawLines(&line, 1);
            drawnTo = std::min(g.width, end + Geometry::kLeft + LiveParts::kLineReach + 1);
            start = end + 1;
        }
        for (int y = top; y < bottom; ++y) {
            const QRgb* colours = reinterpret_cast<const QRgb*>(live.bandLines.constScanLine(y));
            for (int x = x0, u = wrapped(x0 - Geometry::kLeft + live.first, live.ringWidth); x < x1; ++x) {
                if (qAlpha(colours[x]) == 255 && r + 1 > live.lineRowAt(u, y)) live.keepLine(u, y, colours[x], std::uint8_t(r + 1));
                if (++u == live.ringWidth) u = 0;
            }
            if (reachesLabels)  // (right of what was drawn now the scratch is transparent)
                for (int x = live.labelArea; x < drawnTo && !*reachesLabels; ++x) *reachesLabels = qAlpha(colours[x]) != 0;
            if (drawnTo > drawnFrom)
                std::memset(live.bandLines.scanLine(y) + std::size_t(drawnFrom) * sizeof(QRgb), 0,
                            std::size_t(drawnTo - drawnFrom) * sizeof(QRgb));
        }
    }
}

// Redraws the rows y0..y1-1 of the labels' area as the full redraw draws them (no line reaches
// there: a sample whose lines would is drawn whole).
void TScope::redrawLabels(const Geometry& g, int y0, int y1) {
    LiveParts& live = *live_;
    const int offset = live.labelArea;
    const int width = g.width - offset;
    const int height = y1 - y0;
    if (live.strip.width() != width || live.strip.height() < height)
        live.strip = QImage(width, std::max(height, live.strip.height()), QImage::Format_RGB32);
    {
        QPainter p(&live.strip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, live.base, 0, y0, width, height);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setFont(font());
        const QFontMetrics metrics(font());
        for (int r = 0; r < int(live.rows.size()); ++r) {
            const TraceRow& row = live.rows[r];
            const wykres& t = traces_[row.index];
            if (!live.zeroMasks[r].isNull() && row.zero >= y0 && row.zero < y1)
                p.drawImage(0, row.zero - y0, live.zeroMasks[r], offset, 0, width, 1);
            if (!live.labels[r].empty() && t.labelY + 2 * metrics.height() > y0 && t.labelY - metrics.height() < y1)
                texts_.Out(p, t.labelX - offset, t.labelY - y0, live.labels[r], t.colour);
        }
        p.drawImage(0, 0, live.frame, 0, y0, width, height);
    }
    const int area = live.labelArea;
    for (int y = y0; y < y1; ++y)
        std::memcpy(bitmap_.scanLine(y) + std::size_t(area) * sizeof(QRgb),
                    live.strip.constScanLine(y - y0) + std::size_t(area - offset) * sizeof(QRgb),
                    std::size_t(g.width - area) * sizeof(QRgb));
}

// Redraws the pixel rows of the labels whose text changed, rows that meet drawn together.
void TScope::redrawChangedLabels(const Geometry& g) {
    std::vector<std::pair<int, int>>& bands = live_->labelBands;
    std::sort(bands.begin(), bands.end());
    for (std::size_t i = 0; i < bands.size();) {
        auto [top, bottom] = bands[i];
        for (++i; i < bands.size() && bands[i].first <= bottom; ++i) bottom = std::max(bottom, bands[i].second);
        if (top < bottom) redrawLabels(g, top, bottom);
    }
}

bool TScope::redrawLive(const Geometry& g) {
    if (!live_ || !liveStateUnchanged(g)) return false;
    LiveParts& live = *live_;
    const int columns = g.columns();
    const int first = firstColumnPosition(g);
    const int shift = first - live.first;
    if (shift < 1 || shift > LiveParts::kMaxLiveShift) return false;
    const int n = shownRecords();
    const int f = live.bandHeight;
    // A sample drawn whole after all starts from the decoding state this redraw found.
    const TScopeBands bandsBefore = bands_;
    const TScopeRecordStatus recordBefore = lastRecord_;
    const auto drawWhole = [&] {
        bands_ = bandsBefore;
        lastRecord_ = recordBefore;
        return false;
    };
    // The records decoded in the full redraw's order, so the decoding leaves the state it leaves.
    const QFontMetrics metrics(font());
    live.labelBands.clear();
    for (int r = 0; r < int(live.rows.size()); ++r) {
        const TraceRow& row = live.rows[r];
        const int i = row.index;
        const wykres& t = traces_[i];
        // Columns before the first record take the band colour the decoding arrives with.
        if (first < 0 && row.band &&
            (t.id == -1 ? bands_.colour1 != live.carryIn[r].colour1 : bands_.colour2 != live.carryIn[r].colour2))
            return drawWhole();
        if (!row.band && zeroLines_) live.fromY[r] = row.zero - int(DecodeSample(i, 0, f));
        for (int c = columns - shift; c < columns; ++c) {
            const Column column = decodeColumn(i, c + first, f, row.band);
            if (row.band && (column.low != 0 || column.high != 0)) return drawWhole();  // bands are drawn level only
            keptColumn(r, c + first) = column;
        }
        if (!row.band && layout_ != TScopeLayout::AllInOne) {
            std::string label = labelText(t, double((DecodeSample(i, n, 0) + t.rawOffset) * t.displayFactor), false);
            if (label != live.labels[r]) {
                live.labels[r] = std::move(label);
                live.labelBands.emplace_back(std::max(0, t.labelY - metrics.height()),
                                             std::min(g.height, t.labelY + 2 * metrics.height()));
            }
        }
    }
    live.first = first;

    const int right = live.labelArea;
    // Pixels the new columns' lines reach, from the last kept column's point on.
    const int newPixels = columns - shift - 1 + Geometry::kLeft - LiveParts::kLineReach;
    bool linesInLabels = false;
    renderLines(g, newPixels, right, std::max(1, newPixels - Geometry::kLeft - LiveParts::kLineReach), columns - 1,
                right - shift, &linesInLabels);
    if (linesInLabels) return drawWhole();  // the labels' area is drawn without lines
    renderLines(g, 0, LiveParts::kStartPixels, 0, LiveParts::kStartColumns, 0, nullptr);
    // The picture left of the labels' area moves; what the move leaves stale
    // is put together row by row while the row is at hand: the trace starts,
    // the new columns, where the grid lines were and are (in the rows of
    // their dashes: between them the grid is white as the pixels moved
    // there), and the zero lines' rows, whose dots stay where the lines
    // under them move.
    const int leftU = wrapped(-Geometry::kLeft + first, live.ringWidth);
    const auto ringAt = [&](int x) { return wrapped(x - Geometry::kLeft + first, live.ringWidth); };
    live.stale.clear();
    for (int x = Geometry::kFirstGridLine; x < g.width - 150; x += Geometry::kGridStep) {
        if (x - shift >= LiveParts::kStartPixels && x - shift < newPixels)
            live.stale.push_back({x - shift, ringAt(x - shift), false});
        if (x >= LiveParts::kStartPixels && x < newPixels) live.stale.push_back({x, ringAt(x), true});
    }
    const qsizetype stride = live.picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* bits = reinterpret_cast<QRgb*>(live.picture.bits());
    for (int y = 0; y < g.height; ++y) {
        QRgb* line = bits + y * stride;  // pixel x at ringAt(x): the move is the ring's
        if (live.zeroRowStart[y + 1] > live.zeroRowStart[y]) {
            live.composeRow(line, y, 0, right, leftU);
            continue;
        }
        live.composeRow(line, y, 0, LiveParts::kStartPixels, leftU);
        if (live.gridColour[y]) {
            // A dash pixel shows the line over it, else the grid; the pixel
            // the dash left shows the line moved there, else white; the frame
            // over them, where it lies in the grid's columns (its edges across).
            const std::uint8_t* tops = live.lineRow.data() + std::size_t(y) * live.ringWidth;
            const bool frameAcross = live.frameMeets(y, LiveParts::kStartPixels, newPixels + shift);
            for (const auto& [x, u, dash] : live.stale) {
                if (frameAcross && (live.inFrame(y, x) || live.inFrame(y, x + shift)))
                    live.composeRow(line, y, x, x + 1, u);
                else if (!tops[u])
                    line[u] = dash ? live.gridColour[y] : LiveParts::kWhite;
            }
        }
        live.composeRow(line, y, newPixels, right, ringAt(newPixels));
    }
    live.pictureAhead = true;
    if (live.linesInLabels) redrawLabels(g, 0, g.height);  // lines the last full redraw drew there go
    else redrawChangedLabels(g);
    live.linesInLabels = false;
    return true;
}
