/*
 * Implements a hand-drawn vertical slider with a rounded, bevelled panel, a scale ticked every 10
 * values, a slot and a knob. The current value is shown under the track as value × 0.1.
 * UpdateGeometry recomputes the knob and track layout before each paint and mouse action. The
 * static panel is cached in background_ and rebuilt when the size or the enabled state changes;
 * the numbers and the knob are painted over it each time. Keyboard focus lives in a 1×1 line edit
 * that is created on the parent at the first background draw. A value change from SetPosition, the
 * Up/Down keys or a knob drag goes through NotifyChange.
 */
#include "controls/Suwak.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "util/DelphiFormat.h"

namespace Vcl::Ixenctrls {

namespace {
constexpr ui::TColor kOrange = ui::Rgb(255, 160, 0);
// The panel's corner and the scale's tick every 10 values (one unit of the shown value).
constexpr int kCorner = 5;
constexpr int kValuesPerTick = 10;

// The class library's rounded rectangle: corners (x1, y1) to (x2, y2), right and bottom edge excluded.
void RoundRect(QPainter& p, int x1, int y1, int x2, int y2) {
    // Adding 0.5 puts one-pixel pen lines on pixel centres, and the width minus 1 leaves out the
    // right and bottom edge: (0, 0, 10, 10) draws from 0.5 to 9.5.
    p.drawRoundedRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1), kCorner / 2.0, kCorner / 2.0);
}
}  // namespace

TSuwak::TSuwak(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TSuwak"));
    setFixedWidth(kWidth);
    // The cached image covers the whole widget, so Qt need not clear it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    base_ = ui::ColorToRGB(ui::clBtnFace);
    // The bevel colours are the button face shifted by 10 per channel each way.
    light_ = ShadeColor(base_, 10);
    dark_ = ShadeColor(base_, -10);
}

TSuwak::~TSuwak() {
    // The focus edit belongs to the parent, not to this widget, so it is unhooked from the filter
    // and deleted here.
    if (focusEdit_) {
        focusEdit_->removeEventFilter(this);
        delete focusEdit_;
    }
}

ui::TColor TSuwak::ShadeColor(ui::TColor color, int delta) {
    const ui::TColor rgb = ui::ColorToRGB(color);
    // Each channel is shifted and held in 0..255: 250 + 10 gives 255.
    const auto shade = [delta](unsigned c) { return static_cast<unsigned>(std::clamp(static_cast<int>(c) + delta, 0, 255)); };
    return ui::Rgb(shade(rgb & 0xFF), shade(rgb >> 8 & 0xFF), shade(rgb >> 16 & 0xFF));
}

void TSuwak::SetPosition(int v) {
    // OnChange is called and the widget repainted even when the clamped value is unchanged.
    value_ = std::clamp(v, minimum_, maximum_);
    NotifyChange();
    update();
}

void TSuwak::SetEnabled(bool on) {
    enabled_ = on;
    background_ = QImage();  // rebuilt with the slot's colour of the new state
    update();
}

void TSuwak::NotifyChange() {
    if (OnChange) OnChange(this);
    // Lets the new value show before the owner's next step; user input waits,
    // so a handler is never re-entered by a mouse or key event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSuwak::KeyDown(QObject*, int key, Qt::KeyboardModifiers) {
    // Keys do nothing until the focus edit exists, which is after the first background draw.
    if (!isVisible() || !enabled_ || !focusEdit_) return;
    if (!focusEdit_->hasFocus()) focusEdit_->setFocus();
    if (key == Qt::Key_Up) {
        // Up and Down move by one value and stop at the ends; at an end the widget is still
        // repainted and notified.
        if (value_ < maximum_) ++value_;
    } else if (key == Qt::Key_Down) {
        if (value_ > minimum_) --value_;
    } else {
        return;
    }
    update();
    NotifyChange();
}

void TSuwak::KeyUp(QObject*, int, Qt::KeyboardModifiers) {}

void TSuwak::KeyUp(Qt::KeyboardModifiers) {}

void TSuwak::UpdateGeometry() {
    box_.centerX = width() / 2;
    box_.trackBottom = height() - kTrackBottomMargin;
    box_.trackLength = height() - kTrackLengthMargin;
    const int span = maximum_ - minimum_;
    // Example: range 0..100, value 25, trackBottom 200 and trackLength 160 give knobY = 200 - 25 *
    // 160 / 100 = 160. An empty span puts the knob at the bottom.
    box_.knobY = span > 0 ? static_cast<int>(box_.trackBottom - static_cast<double>(value_ - minimum_) *
                                                                     box_.trackLength / span)
                          : box_.trackBottom;
    box_.shown = isVisible();
}

void TSuwak::mousePressEvent(QMouseEvent* e) {
    if (!enabled_) return;
    if (focusEdit_) focusEdit_->setFocus(Qt::MouseFocusReason);
    UpdateGeometry();
    // Only a press on the knob grabs it; a click elsewhere on the track leaves the value
    // unchanged.
    const QPoint p = e->position().toPoint();
    const int cx = box_.centerX, ky = box_.knobY;
    // Strictly inside the knob (its drawn outline included).
    if (cx - SliderBox::kKnobHalfWidth < p.x() && p.x() < cx + SliderBox::kKnobHalfWidth &&
        ky - SliderBox::kKnobHalfHeight < p.y() && p.y() < ky + SliderBox::kKnobHalfHeight)
        box_.grabbed = true;
}

void TSuwak::mouseMoveEvent(QMouseEvent* e) {
    if (!enabled_ || !box_.grabbed) return;
    UpdateGeometry();
    if (box_.trackLength <= 0) return;  // no track to move on
    const int top = box_.trackBottom - box_.trackLength;
    const int y = std::clamp(static_cast<int>(e->position().y()), top, box_.trackBottom);
    // Example: range 0..100, trackBottom 200, trackLength 160 and y = 120 give 100 * 80 / 160 =
    // 50.
    value_ = std::clamp(minimum_ + (maximum_ - minimum_) * (box_.trackBottom - y) / box_.trackLength, minimum_,
                        maximum_);
    update();
    NotifyChange();
}

void TSuwak::mouseReleaseEvent(QMouseEvent*) {
    if (enabled_) box_.grabbed = false;
}

void TSuwak::CreateFocusEdit() {
    if (focusEdit_ || !parentWidget()) return;
    auto* edit = new QLineEdit(parentWidget());
    edit->setObjectName(QStringLiteral("SuwakFocus"));
    edit->setFrame(false);
    // The edit sits one pixel left of the parent's edge and is drawn white on white, so it can
    // hold focus without being seen.
    edit->setGeometry(-1, 0, 1, 1);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    edit->setPalette(pal);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->installEventFilter(this);
    edit->show();
    focusEdit_ = edit;
}

bool TSuwak::eventFilter(QObject* watched, QEvent* e) {
    // Focus changes only trigger a repaint, so the knob's focus bar changes colour; the event
    // itself passes on.
    if (watched == focusEdit_ && (e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn)) update();
    return QWidget::eventFilter(watched, e);
}

void TSuwak::DrawBackground() {
    const int w = width(), h = height(), cx = box_.centerX;
    // The image is at least 1×1, so a zero-sized widget still gives a valid picture.
    background_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    background_.fill(Qt::white);
    QPainter p(&background_);
    // The panel with its bevel.
    p.setPen(ui::ToQColor(ui::clGray));
    p.setBrush(ui::ToQColor(base_));
    RoundRect(p, cx - 33, 4, cx + 33, h - 4);
    const auto line = [&](ui::TColor colour, int x1, int y1, int x2, int y2) {
        p.setPen(QPen(ui::ToQColor(colour), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(x1, y1, x2, y2);
    };
    line(light_, cx - 31, 6, cx + 30, 6);
    line(light_, cx - 31, 6, cx - 31, h - 7);
    line(dark_, cx - 30, h - 7, cx + 30, h - 7);
    line(dark_, cx + 30, 6, cx + 30, h - 7);
    // The scale: a tick every kValuesPerTick values (their numbers are painted over the picture).
    p.setPen(ui::ToQColor(ui::clNavy));
    // For a range of 0..200 there are 20 ticks and 21 tick lines.
    const int ticks = (maximum_ - minimum_) / kValuesPerTick;
    if (ticks > 0 && box_.trackLength > 0)
        for (int i = 0; i <= ticks; ++i) {
            const int y = box_.trackBottom - box_.trackLength * i / ticks;
            p.drawLine(cx - 15, y, cx + 14, y);
        }
    // The slot.
    if (box_.trackLength > 0) {
        p.setPen(Qt::NoPen);
        // The slot's colour depends on the enabled state, which is why SetEnabled drops the cached
        // image.
        p.setBrush(ui::ToQColor(enabled_ ? ui::clGray : base_));
        p.drawRect(cx - 3, box_.trackBottom - box_.trackLength, 6, box_.trackLength + 1);
    }
    // The focus edit is first created here, once the parent is known.
    CreateFocusEdit();
}

void TSuwak::PaintScaleNumbers(QPainter& p) const {
    const int ticks = (maximum_ - minimum_) / kValuesPerTick;
    if (ticks <= 0) return;
    QFont font = this->font();
    font.setPointSize(8);
    font.setBold(false);
    p.setFont(font);
    p.setPen(ui::ToQColor(ui::clNavy));
    // Two numbers by every tick where the ticks stand a line apart; on a shorter track only every
    // step-th number (0 among them), so that none runs into the next.
    const int line = QFontMetrics(font).height();
    // step is line × ticks / trackLength rounded up: a 13-pixel line, 20 ticks and a 160-pixel
    // track give 2, so every second number is drawn. paintEvent calls this only when trackLength >
    // 0.
    const int step = std::max(1, (line * ticks + box_.trackLength - 1) / box_.trackLength);
    for (int i = 0; i <= ticks; ++i) {
        // Numbers count in tens from minimum_: a minimum of -50 starts at -5, and -5 % 2 ≠ 0 skips
        // it.
        const int number = minimum_ / kValuesPerTick + i;
        if (number % step != 0) continue;
        const int y = box_.trackBottom - box_.trackLength * i / ticks;
        const QString label = QString::number(number);
        // Each label is drawn on both sides of the scale.
        p.drawText(QRect(box_.centerX - 27, y - 7, 40, 20), Qt::AlignLeft | Qt::AlignTop, label);
        p.drawText(QRect(box_.centerX + 20, y - 7, 40, 20), Qt::AlignLeft | Qt::AlignTop, label);
    }
}

void TSuwak::paintEvent(QPaintEvent*) {
    if (!isVisible()) return;
    UpdateGeometry();
    QPainter p(this);
    // DrawBackground uses the box_ that UpdateGeometry just computed, so the order of the two
    // calls matters.
    if (background_.size() != size()) DrawBackground();
    p.drawImage(0, 0, background_);
    if (box_.trackLength <= 0) return;  // too low for a track: no knob either
    PaintScaleNumbers(p);
    const int cx = box_.centerX, ky = box_.knobY;
    p.setPen(ui::ToQColor(enabled_ ? ui::clBlack : ui::clGray));
    p.setBrush(ui::ToQColor(enabled_ ? ui::clWhite : base_));
    RoundRect(p, cx - SliderBox::kKnobHalfWidth, ky - SliderBox::kKnobHalfHeight, cx + SliderBox::kKnobHalfWidth,
              ky + SliderBox::kKnobHalfHeight);
    // The value, shown as value x 0.1.
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    p.setFont(bold);
    // A value of 125 shows " 12.5 "; the spaces widen the filled patch around the digits.
    const QString text = QString::fromStdString(" " + util::FormatFloat("0.0", value_ * 0.1L) + " ");
    const QFontMetrics metrics(bold);
    const QRect textRect(cx - metrics.horizontalAdvance(text) / 2, box_.trackBottom + 10,
                         metrics.horizontalAdvance(text), metrics.height());
    p.fillRect(textRect, ui::ToQColor(base_));
    p.setPen(ui::ToQColor(ui::clBlack));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
    // A disabled knob has no grip lines or focus bar.
    if (!enabled_) return;
    const auto line = [&](ui::TColor colour, int y) {
        p.setPen(QPen(ui::ToQColor(colour), 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(cx - 8, y, cx + 8, y);
    };
    line(light_, ky - 5);
    line(dark_, ky + 5);
    const bool focused = focusEdit_ && focusEdit_->hasFocus();
    // The bar is orange while the focus edit holds focus and purple otherwise.
    p.fillRect(QRect(cx - 8, ky - 3, 16, 6), ui::ToQColor(focused ? kOrange : ui::clPurple));
}

}  // namespace Vcl::Ixenctrls
