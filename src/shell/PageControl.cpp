/*
 * Makes a tab widget whose tab bar shrinks its captions to fit the page area instead of scrolling.
 * Fit measures the tabs at the parent's font with the style's padding. When they are too wide, it
 * sets a tight padding and steps the pixel size down until they fit or reach kCaptionMinPixels.
 * tabSizeHint then makes each tab its caption plus that padding. The bar is fitted again on the
 * control's resize and after each tab layout change, with fitting_ stopping re-entry. It paints
 * its own tabs, centring captions and eliding only those that still overflow.
 */
#include "shell/PageControl.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

QPoint TPageTabBar::CaptionOrigin(const QRect& tab, QSize text) {
    return {tab.left() + (tab.width() - text.width()) / 2, tab.top() + (tab.height() - text.height()) / 2};
}

int TPageTabBar::Room() const {
    if (const auto* pages = qobject_cast<const QTabWidget*>(parentWidget())) return pages->contentsRect().width();
    return width();
}

QSize TPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    // padding_ stays -1 until Fit picks the tight padding; only then is a tab its caption plus
    // twice that padding.
    if (padding_ >= 0) size.setWidth(fontMetrics().horizontalAdvance(tabText(index)) + 2 * padding_);
    return size;
}

void TPageTabBar::Fit() {
    const QFont base = parentWidget() ? parentWidget()->font() : QFont();
    const int room = Room();
    // The tabs' width at a font with a margin each side; -1: the style's own padding.
    const auto width = [this](const QFont& font, int padding) {
        const QFontMetrics metrics(font), current(this->font());
        int sum = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i)) continue;
            const QString text = tabText(i);
            sum += metrics.horizontalAdvance(text) +
                   (padding >= 0 ? 2 * padding : QTabBar::tabSizeHint(i).width() - current.horizontalAdvance(text));
        }
        return sum;
    };
    int padding = -1, pixels = 0;
    if (width(base, -1) > room) {
        padding = kTightPadding;
        QFont font = base;
        // The loop stops at the first size that fits or at kCaptionMinPixels, which is used even
        // if the tabs are still too wide.
        for (int size = QFontInfo(base).pixelSize(); width(font, padding) > room && size > kCaptionMinPixels;) {
            font.setPixelSize(--size);
            pixels = size;
        }
    }
    // Unchanged: setFont is skipped, since it would lay the tabs out and bring Fit back.
    if (padding == padding_ && pixels == pixels_) return;
    padding_ = padding;
    pixels_ = pixels;
    QFont font;  // none of its own: the parent's
    if (pixels) {
        font = base;
        font.setPixelSize(pixels);
    }
    fitting_ = true;
    setFont(font);
    setIconSize(iconSize());  // lays the tabs out again at the new padding
    fitting_ = false;
}

void TPageTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    const QFontMetrics metrics(font());
    for (int i = 0; i < count(); ++i) {
        // A tab narrower than its caption plus the tight padding gets its full caption as a tool
        // tip.
        const bool shortened = isTabVisible(i) && tabRect(i).width() < metrics.horizontalAdvance(tabText(i)) + 2 * kTightPadding;
        setTabToolTip(i, shortened ? tabText(i) : QString());
    }
    // A tab shown, hidden or renamed: fitted again (a change lays the tabs out once more, inside this call).
    if (!fitting_) Fit();
}

void TPageTabBar::resizeEvent(QResizeEvent* event) {
    QTabBar::resizeEvent(event);
    // Inside a tab widget, the widget's own resizeEvent fits the bar, against its contentsRect.
    if (!qobject_cast<const QTabWidget*>(parentWidget())) Fit();
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    // Captions are drawn at regular weight whatever the font says.
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        const QRect tab = tabRect(i);
        painter.fillRect(tab, TabColour ? TabColour(i) : palette().color(QPalette::Button));
        // Shortened only in a tab narrower than its caption (measured as the tab was sized: whole pixels).
        const int room = tab.width() - 2 * std::max(padding_, 0);
        QString caption = tabText(i);
        if (metrics.horizontalAdvance(caption) > room) caption = metrics.elidedText(caption, Qt::ElideRight, room);
        const QSize text(metrics.horizontalAdvance(caption), metrics.height());
        const QPoint origin = CaptionOrigin(tab, text);
        painter.drawText(QRect(origin, text), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), tabs_(new TPageTabBar(this)) {
    setTabBar(tabs_);
}

void TPageControl::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    tabs_->Fit();
}
