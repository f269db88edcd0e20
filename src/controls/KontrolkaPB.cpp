/*
 * Builds one readings row: a hidden bar widget, a name label and a bold value label side by side,
 * their column widths taken from the two weights. LayoutColumns places the three children on every
 * resize and every ShowBar call, and ShowBar sets the bar's column width and vertical margins
 * first. The item filters the bar's and name's events itself: the bar's paint, press and release
 * go to the owner's callbacks, and mouse moves on either child switch the pointer shape.
 */
#include "controls/KontrolkaPB.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/ComponentTag.h"
#include "ui/FontHeight.h"
#include "ui/ValueLabel.h"

namespace Vcl::Ixenctrls {

namespace {
constexpr int kNamePointSize = 9;
}

TKontrolkaPB::TKontrolkaPB(QWidget* owner, ValueWeight value, NameWeight name)
    : QFrame(owner),
      bar_(new QWidget(this)),
      name_(new QLabel(this)),
      value_(new ui::ValueLabel(this)),
      valueWeight_(value.weight),
      nameWeight_(name.weight) {
    setObjectName(QStringLiteral("TKontrolkaPB"));
    ui::SetTag(this, -1);
    bar_->setObjectName(QStringLiteral("bar"));
    bar_->hide();
    // The filter routes the bar's events to eventFilter; mouse tracking lets MouseMove arrive with
    // no button held.
    bar_->installEventFilter(this);
    bar_->setMouseTracking(true);
    name_->setObjectName(QStringLiteral("name"));
    name_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_->setContentsMargins(kNameLeftMargin, 0, 0, 0);
    name_->setMouseTracking(true);
    // Only the name's MouseMove is acted on in eventFilter, to switch the pointer over its text.
    name_->installEventFilter(this);
    QFont nameFont = name_->font();
    nameFont.setPointSize(kNamePointSize);
    name_->setFont(nameFont);
    value_->setObjectName(QStringLiteral("value"));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_->setContentsMargins(0, 0, kValueRightMargin, 0);
    // The value font starts from the name's 9-point font, so both columns share a size until
    // SetFontHeight changes them.
    QFont valueFont = nameFont;
    valueFont.setBold(true);
    value_->setFont(valueFont);
    resize(200, 20);
    LayoutColumns();
}

void TKontrolkaPB::SetHint(const QString& text) { name_->setToolTip(text); }

void TKontrolkaPB::SetCaption(const QString& text) {
    // The early return keeps captionChanges_ a count of real text changes only.
    if (value_->text() == text) return;
    value_->setText(text);
    ++captionChanges_;
}

void TKontrolkaPB::SetName(const QString& text) { name_->setText(text); }

void TKontrolkaPB::SetFontHeight(int h) {
    for (QLabel* label : {name_, value_}) {
        QFont f = label->font();
        ui::SetLineHeight(f, h);
        label->setFont(f);
    }
    // The name's width, measured with its font at h points.
    QFont measure = name_->font();
    measure.setPointSize(std::max(h, 1));
    // The width comes from the text held now, so a later SetName leaves it stale until
    // SetFontHeight runs again; eventFilter compares the pointer's x with it.
    nameWidth_ = QFontMetrics(measure).horizontalAdvance(name_->text());
}

void ShowAlarmLook(QLabel* name, bool on) {
    QFont f = name->font();
    f.setBold(on);
    f.setStrikeOut(on);
    name->setFont(f);
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, on ? QColor(255, 0, 0) : QColor(0, 0, 0));
    name->setPalette(pal);
}

void TKontrolkaPB::SetAlarm(bool on) {
    alarm_ = on;
    ShowAlarmLook(name_, on);
}

// Example at item height 20: size 16 gives a column of 16, d 4 and margins of 2 and 2; size 25 is
// cut to 20, d 0, and both margins fall back to 1, as they do for size 19 with d 1.
void TKontrolkaPB::ShowBar(bool show, int size) {
    if (show) {
        const int s = std::min(size, height());
        const int d = height() - s;
        barColumn_ = s;
        barTop_ = d > 1 ? d / 2 : 1;
        barBottom_ = d - d / 2 > 0 ? d - d / 2 : 1;
    } else {
        barColumn_ = 0;
    }
    bar_->setVisible(show);
    LayoutColumns();
}

int TKontrolkaPB::NameColumn(int rest) const {
    const double total = valueWeight_ + nameWeight_;
    // Example: value weight 1 and name weight 3 with rest 196 give 196 * 3 / 4 = 147; weights
    // summing to 0 or less split the rest in halves.
    return total > 0 ? static_cast<int>(rest * nameWeight_ / total) : rest / 2;
}

int TKontrolkaPB::NameRoomAt(int itemWidth) const {
    return std::max(0, NameColumn(std::max(0, itemWidth - 2 * kSideMargin)) - kNameLeftMargin);
}

void TKontrolkaPB::LayoutColumns() {
    const int h = height();
    const int inner = std::max(0, width() - 2 * kSideMargin);
    // The bar is cut to the inner width and the value takes what the name leaves, so bar, name and
    // value together fill the inner width exactly.
    const int bar = std::min(barColumn_, inner);
    const int rest = inner - bar;
    const int nameW = NameColumn(rest);
    bar_->setGeometry(kSideMargin, barTop_, bar, std::max(0, h - barTop_ - barBottom_));
    // The labels stop 2 pixels short of the bottom, leaving the two bevel lines of paintEvent
    // uncovered.
    name_->setGeometry(kSideMargin + bar, 0, nameW, std::max(0, h - 2));
    // Held at its size (minimum = maximum): a new value text then asks for no layout pass.
    value_->setFixedSize(rest - nameW, std::max(0, h - 2));
    value_->move(kSideMargin + bar + nameW, 0);
}

void TKontrolkaPB::resizeEvent(QResizeEvent*) { LayoutColumns(); }

void TKontrolkaPB::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    // A lowered bevel along the bottom edge only.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 2, width() - 1, height() - 2);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

bool TKontrolkaPB::eventFilter(QObject* watched, QEvent* e) {
    if (watched == bar_) {
        switch (e->type()) {
            case QEvent::Paint:
                if (OnBarPaint) {
                    QPainter p(bar_);
                    OnBarPaint(this, p, bar_->rect());
                }
                // The bar's paint is consumed even with no OnBarPaint set, so the bar shows only
                // what the callback draws.
                return true;
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (OnBarMouseDown) OnBarMouseDown(this, m->button(), m->position().toPoint());
                break;
            }
            case QEvent::MouseButtonRelease:
                // A click counts only when the release lands inside the bar, so dragging off
                // before releasing drops it.
                if (OnBarClick && bar_->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                    OnBarClick(this);
                break;
            case QEvent::MouseMove: {
                const int y = static_cast<QMouseEvent*>(e)->position().toPoint().y();
                bar_->setCursor(!BarNotClickable && y >= 0 && y < bar_->height() ? Qt::PointingHandCursor
                                                                                  : Qt::ArrowCursor);
                break;
            }
            default:
                break;
        }
    } else if (watched == name_ && e->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent*>(e)->position().toPoint().x();
        name_->setCursor(ClickableName && x < nameWidth_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QFrame::eventFilter(watched, e);
}

}  // namespace Vcl::Ixenctrls
