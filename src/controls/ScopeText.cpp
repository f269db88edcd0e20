#include "controls/ScopeText.h"

#include <QColor>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include "ui/PlainLineText.h"

bool TScopeText::shape(QPainter& p, const QString& text) {
    // drawText lays the text out in the painter's direction, by default the text's own.
    if (!ui::DrawsGlyphsAsText(p, false) || !p.device()) return false;
    const int dpi = p.device()->logicalDpiY();
    if (!glyphs_ || glyphs_->Dpi() != dpi || !(glyphs_->Font() == p.font())) glyphs_ = ui::PlainLineGlyphs::Of(p.font(), dpi);
    return glyphs_->Shape(text, line_);
}

void TScopeText::Out(QPainter& p, int x, int y, const std::string& text, ui::TColor colour, bool onWhite) {
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(p.font());
    const bool fromTable = shape(p, s);
    if (onWhite) {
        // The advance the text layout gives, rounded as the font metrics round it.
        const int advance = fromTable ? qRound(line_.advance) : metrics.horizontalAdvance(s);
        p.fillRect(QRect(x, y, advance, metrics.height()), Qt::white);
    }
    p.setPen(ui::ToQColor(colour));
    const QPoint baseline(x, y + metrics.ascent());
    if (!fromTable) {
        p.drawText(baseline, s);
        return;
    }
    ++glyphDraws_;
    if (line_.glyphs.isEmpty()) return;  // blanks only: nothing to draw
    QGlyphRun run;
    run.setRawFont(glyphs_->RawFont());
    run.setGlyphIndexes(line_.glyphs);
    run.setPositions(line_.positions);
    p.drawGlyphRun(baseline, run);
}
