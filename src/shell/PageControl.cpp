#include "shell/PageControl.h"

#include <QPainter>

QPoint TPageTabBar::CaptionOrigin(const QRect& tab, QSize text) {
    return {tab.left() + (tab.width() - text.width()) / 2, tab.top() + (tab.height() - text.height()) / 2};
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        const QRect tab = tabRect(i);
        painter.fillRect(tab, TabColour ? TabColour(i) : palette().color(QPalette::Button));
        const QString caption = tabText(i);
        const QSize text(metrics.horizontalAdvance(caption), metrics.height());
        const QPoint origin = CaptionOrigin(tab, text);
        painter.drawText(QRect(origin, text), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), tabs_(new TPageTabBar(this)) {
    setTabBar(tabs_);
}
