#pragma once
// What the live oscilloscope keeps between samples so that a sample redraws
// only what it changes (ScopeLive.cpp): the picture's fixed parts drawn on
// their own, every drawn column's decoded values, and which trace's line is
// on top at each pixel left of the labels.
#include <QFont>
#include <QImage>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/Scope.h"
#include "controls/ScopeGeometry.h"

struct TScope::LiveParts {
    static constexpr int kMinLiveColumns = 40;  // narrower views are drawn whole
    static constexpr int kMaxLiveShift = 32;    // more new columns at once: drawn whole
    static constexpr int kMaxRows = 254;        // drawn traces told apart by one byte
    // A column's line reaches this far beyond its points: half the widest
    // band pen, its square cap, and one pixel to spare.
    static constexpr int kLineReach = 4;
    // The labels' area starts this far left of the labels: a label's first
    // letter may reach one pixel left of where it is written.
    static constexpr int kLabelBearing = 1;
    static constexpr int kScratchMargin = 8;  // a scratch picture's room around its lines, so nothing is clipped
    // Pixels left of this change with the trace starts, which do not move.
    static constexpr int kStartPixels = Geometry::kLeft + kLineReach;
    // The columns whose lines can reach the start pixels.
    static constexpr int kStartColumns = kStartPixels - Geometry::kLeft + kLineReach;

    // The state everything kept was drawn for, besides the records.
    QSize size;
    QFont font;
    TScopeLayout layout = TScopeLayout::Automatic;
    int zoom = 0, scroll = 0;
    bool zeroLines = false, showTimeSpan = false;
    std::string timeSpanUnit;
    std::vector<wykres> traces;
    bool combined = false;
    int combinedId1 = 0, combinedId2 = 0, combinedIndex1 = -1, combinedIndex2 = -1;

    int first = 0;  // the position of the first drawn column
    int bandHeight = 0;
    std::vector<TraceRow> rows;
    std::vector<TScopeBands> carryIn;  // per row: the band colours its columns before the first record took
    std::vector<int> fromY;            // per row: where its line starts, left of the first column
    std::vector<std::string> labels;   // per row; empty without a label
    bool linesInLabels = false;        // a line reached the labels' area in the full redraw

    // The fixed parts, each drawn as the whole picture draws it.
    QImage base;                    // white, grid and time span (the labels' area's part once kept)
    QImage frame;                   // the frame alone on transparent (likewise)
    std::vector<QImage> zeroMasks;  // per row: its zero line alone, one pixel high (null: none on the picture)
    std::vector<const QRgb*> zeroDots;  // per row: its zero mask's pixels, or null
    // Per pixel row y, the drawn rows whose zero line lies in it: zeroRows[zeroRowStart[y]..zeroRowStart[y + 1]).
    std::vector<int> zeroRowStart, zeroRows;

    int labelArea = 0;  // where the labels' area starts

    // The decoded columns: per row, a ring over column positions (rings have a power of two's size).
    int ringColumns = 0;
    std::vector<Column> columns;

    // The topmost line at each pixel left of the labels' area: a ring over
    // pixel columns that moves with the columns, so a sample only adds to
    // it (index y * ringWidth + u).
    int ringWidth = 0;
    std::vector<QRgb> lineColour;
    std::vector<std::uint8_t> lineRow;  // drawn row + 1; 0: no line

    // The fixed parts left of the labels' area in short: white, the grid
    // (its colour per pixel row, 0 between dashes, at the grid's pixel
    // columns) and the frame (per pixel row its runs of pixels).
    std::vector<std::uint8_t> gridColumn;
    std::vector<QRgb> gridColour;
    std::vector<int> frameRunStart;
    std::vector<std::pair<int, int>> frameRuns;
    QRgb frameColour = 0;

    void keepLine(int u, int y, QRgb colour, std::uint8_t row) {
        lineColour[std::size_t(y) * ringWidth + u] = colour;
        lineRow[std::size_t(y) * ringWidth + u] = row;
    }
    std::uint8_t lineRowAt(int u, int y) const { return lineRow[std::size_t(y) * ringWidth + u]; }

    static constexpr QRgb kWhite = 0xFFFFFFFF;
    bool inFrame(int y, int x) const {
        for (int i = frameRunStart[y]; i < frameRunStart[y + 1]; ++i)
            if (x >= frameRuns[i].first && x < frameRuns[i].second) return true;
        return false;
    }
    // Whether a run of the frame in pixel row y meets the pixels x0..x1-1.
    bool frameMeets(int y, int x0, int x1) const {
        for (int i = frameRunStart[y]; i < frameRunStart[y + 1]; ++i)
            if (frameRuns[i].first < x1 && frameRuns[i].second > x0) return true;
        return false;
    }
    // Puts the pixels x0..x1-1 of pixel row y together as the full redraw
    // draws them, into the row of a ring (out) whose pixel x is at u.
    void composeRow(QRgb* out, int y, int x0, int x1, int u) const {
        const int u0 = u;
        const QRgb* colours = lineColour.data() + std::size_t(y) * ringWidth;
        const std::uint8_t* tops = lineRow.data() + std::size_t(y) * ringWidth;
        const QRgb grid = gridColour[y] ? gridColour[y] : kWhite;
        const int zeroFrom = zeroRowStart[y], zeroTo = zeroRowStart[y + 1];
        for (int x = x0; x < x1; u = 0) {  // in pieces that end where the ring does
            const int end = std::min(x1, x + ringWidth - u);
            if (zeroFrom == zeroTo) {  // most rows: no zero line
                for (; x < end; ++x, ++u) out[u] = tops[u] ? colours[u] : gridColumn[x] ? grid : kWhite;
                continue;
            }
            if (zeroTo - zeroFrom == 1) {  // one zero line: its dots cover the lines of its row and those before
                const int zeroRow = zeroRows[zeroFrom] + 1;
                const QRgb* dots = zeroDots[zeroRows[zeroFrom]];
                for (; x < end; ++x, ++u) {
                    const int top = tops[u];
                    out[u] = qAlpha(dots[x]) != 0 && zeroRow > top ? dots[x]
                             : top                                  ? colours[u]
                             : gridColumn[x]                        ? grid
                                                                    : kWhite;
                }
                continue;
            }
            for (; x < end; ++x, ++u) {
                const int top = tops[u];
                QRgb pixel = top ? colours[u] : gridColumn[x] ? grid : kWhite;
                for (int i = zeroFrom; i < zeroTo; ++i) {  // a later trace's zero line covers the line
                    const QRgb dot = zeroDots[zeroRows[i]][x];
                    if (zeroRows[i] + 1 > top && qAlpha(dot) != 0) pixel = dot;
                }
                out[u] = pixel;
            }
        }
        for (int i = frameRunStart[y]; i < frameRunStart[y + 1]; ++i)  // the frame over everything
            for (int x = std::max(x0, frameRuns[i].first); x < std::min(x1, frameRuns[i].second); ++x)
                out[(u0 + x - x0) & (ringWidth - 1)] = frameColour;
    }

    struct StaleColumn {
        int x, u;   // a pixel column and its place in the ring
        bool dash;  // whether a grid line's dash is there now
    };
    std::vector<StaleColumn> stale;               // the grid's pixel columns a sample redraws
    std::vector<std::pair<int, int>> labelBands;  // the pixel rows of the labels whose text changed
    bool bandsLevel = true;  // every band column drawn at its line (a band's decoding gives no deflection)
    std::vector<std::uint8_t> rowDrawn;  // per pixel row: lines are drawn there now
    // The picture left of the labels' area, a ring like the lines' (so the
    // picture moves without its pixels moving); ahead of bitmap_ there while set.
    QImage picture;
    bool pictureAhead = false;
    std::vector<QRgb> penColours;          // per row: the colour of its line's pixels
    QImage lineRows, bandLines, strip;  // scratch pictures, kept to allocate nothing per sample
};
