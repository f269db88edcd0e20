#pragma once
// Colours, fonts and number forms that the map chart's drawing files share
// (detail of Wykres3DDrawing.cpp, Wykres3DAxes.cpp, Wykres3DOverlays.cpp).
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "ui/VclColor.h"

namespace mapchart::paint {

inline const QColor kPlotBackground{246, 246, 255};
inline const QColor kBoxBackground{236, 236, 255};
inline const QColor kGridDots{192, 192, 192};
inline const QColor kFrameGrey{128, 128, 128};
inline const QColor kNavy{0, 0, 128};
inline const QColor kPurple{128, 0, 128};
inline const QColor kOrange{255, 160, 0};
inline const QColor kLabelYellow{255, 255, 196};
inline constexpr int kTextPoints = 8;  // every axis and label text
inline constexpr int kTick = 6;        // tick length, and the label gap beside it

inline QColor Q(ui::TColor c) { return ui::ToQColor(c); }

// The base colour's lighter and darker shades of the bevels.
inline constexpr int kBevelShade = 10;
inline QColor Shade(const QColor& c, int delta) {
    const auto channel = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// The shortest general number form: 0.6, 2, 12.5 (no trailing zeros, no
// rounding noise of binary fractions).
inline QString General(double v) { return QString::number(v, 'g', 10); }
inline QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

inline void SetPoints(QPainter& p, int points, bool bold = false) {
    QFont f = p.font();
    f.setPointSize(points > 0 ? points : 1);
    f.setBold(bold);
    p.setFont(f);
}

// Text with its top-left corner at (x, y).
inline void TextAt(QPainter& p, int x, int y, const QString& text) {
    const QFontMetrics m = p.fontMetrics();
    p.drawText(x, y + m.ascent(), text);
}
// Text centred on x with its top at y.
inline void TextCentred(QPainter& p, int x, int y, const QString& text) {
    TextAt(p, x - p.fontMetrics().horizontalAdvance(text) / 2, y, text);
}
// Text ending at x with its top at y.
inline void TextRight(QPainter& p, int x, int y, const QString& text) {
    TextAt(p, x - p.fontMetrics().horizontalAdvance(text), y, text);
}
// Text on an opaque background (the canvas's brush of a VCL text out).
inline void TextOnBackground(QPainter& p, int x, int y, const QString& text, const QColor& background) {
    const QFontMetrics m = p.fontMetrics();
    p.fillRect(x, y, m.horizontalAdvance(text), m.height(), background);
    TextAt(p, x, y, text);
}

}  // namespace mapchart::paint
