#include "controls/ScopeText.h"

#include <QColor>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>

void TScopeText::Out(QPainter& p, int x, int y, const std::string& text, ui::TColor colour, bool onWhite) {
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(p.font());
    // drawText lays the text out in the painter's direction, by default the text's own.
    const bool fromTable = p.device() && text_.Shape(p, p.device()->logicalDpiY(), s, false);
    if (onWhite) {
        // The advance the text layout gives, rounded as the font metrics round it.
        const int advance = fromTable ? qRound(text_.Advance()) : metrics.horizontalAdvance(s);
        p.fillRect(QRect(x, y, advance, metrics.height()), Qt::white);
    }
    p.setPen(ui::ToQColor(colour));
    const QPoint baseline(x, y + metrics.ascent());
    if (fromTable)
        text_.DrawAt(p, baseline);
    else
        p.drawText(baseline, s);
}
