/*
 * Lays out one cylinder's row: two readings items split the width left of a red mark, and a check
 * box sits centred over that mark. Clicks on the box reach OnCheckClick unless SetCheckedQuiet is
 * changing the tick, and SetAlarm hides the box and passes the alarm to the second item.
 * resizeEvent recomputes every child's geometry from the current size, and paintEvent draws a
 * two-line bevel along the bottom.
 */
#include "controls/KontrolkaCW.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "ui/FontHeight.h"

namespace Vcl::Ixenctrls {

namespace {
// The mark's top and bottom margins, and the second item's left margin.
constexpr int kMarkTop = 8;
constexpr int kMarkBottom = 3;
constexpr int kSecondLeftMargin = 5;
// The bevel drawn along the bottom edge, two lines.
constexpr int kBottomBevel = 2;
}  // namespace

TKontrolkaCW::TKontrolkaCW(QWidget* owner)
    : QFrame(owner),
      mark_(new QFrame(this)),
      checkBox_(new QCheckBox(this)),
      first_(new TKontrolkaPB(this, ValueWeight{1.0}, NameWeight{0.5})),
      second_(new TKontrolkaPB(this, ValueWeight{1.0}, NameWeight{0.5})) {
    setObjectName(QStringLiteral("TKontrolkaCW"));
    mark_->setObjectName(QStringLiteral("mark"));
    QFont markFont = mark_->font();
    markFont.setBold(true);
    mark_->setFont(markFont);
    QPalette markPalette = mark_->palette();
    markPalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    mark_->setPalette(markPalette);
    checkBox_->setObjectName(QStringLiteral("check"));
    checkBox_->setChecked(true);
    checkBox_->setCursor(Qt::PointingHandCursor);
    connect(checkBox_, &QCheckBox::clicked, this, [this] {
        if (!quiet_ && OnCheckClick) OnCheckClick(this);
    });
    second_->ClickableName = true;
    resize(300, 22);
}

void TKontrolkaCW::SetHint(const QString& text) { checkBox_->setToolTip(text); }

void TKontrolkaCW::SetFontHeight(int h) {
    QFont f = mark_->font();
    ui::SetLineHeight(f, h);
    mark_->setFont(f);
}

// Repaints the mark once the box's visibility has changed.
void TKontrolkaCW::SetAlarm(bool on) {
    alarm_ = on;
    checkBox_->setVisible(!on);
    second_->SetAlarm(on);
    mark_->update();
}

// quiet_ is raised only around setChecked, so the click handler skips OnCheckClick while the tick
// is set from code.
void TKontrolkaCW::SetCheckedQuiet(bool state) {
    quiet_ = true;
    checkBox_->setChecked(state);
    quiet_ = false;
}

void TKontrolkaCW::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    // The mark sits flush right, 8 pixels below the top and 3 above the bottom, and it narrows
    // when the control is thinner than kMarkWidth.
    const int markW = std::min(kMarkWidth, w);
    mark_->setGeometry(w - markW, kMarkTop, markW, std::max(0, h - kMarkTop - kMarkBottom));
    // The box fills the mark, but never less than its indicator's height above the bevel: a short
    // item's mark (its margins leave a few pixels) would cut the indicator's edges off.
    const QRect mark = mark_->geometry();
    const int room = std::max(0, h - kBottomBevel);
    const int indicator = checkBox_->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, checkBox_);
    const int boxH = std::min(room, std::max(mark.height(), indicator));
    // Example at height 22: the mark is 11 high from y 8 and room is 20. A 13-pixel indicator
    // gives boxH 13 and top 8 + (11 - 13) / 2 = 7, clamped to 0..7.
    const int top = std::clamp(mark.top() + (mark.height() - boxH) / 2, 0, room - boxH);
    checkBox_->setGeometry(mark.x(), top, mark.width(), boxH);
    checkBox_->raise();
    // The grid is what remains left of the mark after both side margins. The first item takes 49
    // percent of it, and the second takes the rest less its own 5-pixel left margin.
    const int gridW = std::max(0, w - markW - 2 * TKontrolkaPB::kSideMargin);
    const int firstW = static_cast<int>(gridW * kFirstShare);
    first_->setGeometry(TKontrolkaPB::kSideMargin, 0, firstW, h);
    const int secondX = TKontrolkaPB::kSideMargin + firstW + kSecondLeftMargin;
    second_->setGeometry(secondX, 0, std::max(0, gridW - firstW - kSecondLeftMargin), h);
}

void TKontrolkaCW::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    // A dark line on the second-last row and a light line on the last row together form the bottom
    // bevel.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - kBottomBevel, width() - 1, height() - kBottomBevel);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

}  // namespace Vcl::Ixenctrls
