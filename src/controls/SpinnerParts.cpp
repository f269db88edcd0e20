/*
 * Implements the spinner's edit and up-down button; both pass what they see to the owning
 * TSpinner. The edit handles Enter, Escape and the arrow and page keys itself and never hands them
 * to QLineEdit. Each printable character is checked by AcceptTypedChar against the text before the
 * caret, and every key then reaches the owner's KeyDown. On the button, a left press picks a half
 * and clicks once. A timer then repeats the click until StopRepeat clears pressedHalf_. The owner
 * receives every button press, move and release first, for dragging and the right-click reset.
 */
#include "controls/SpinnerParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleHints>

#include "controls/Spinner.h"
#include "controls/SpinnerRules.h"
#include "util/FormatSettings.h"

namespace Vcl::Ixenctrls::detail {

SpinnerEdit::SpinnerEdit(TSpinner* owner) : QLineEdit(owner), owner_(owner) {
    setObjectName(QStringLiteral("edit"));
}

void SpinnerEdit::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers shift = e->modifiers();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The text is applied first so that selectAll covers the text EditApply may have
            // rewritten, and the spinner's KeyDown runs after the new position is in place.
            owner_->EditApply();
            selectAll();
            owner_->KeyDown(key, shift);
            return;
        case Qt::Key_Escape:
            // Escape rewrites the text from the position only when the user changed it; unmodified
            // text is left alone.
            if (isModified()) owner_->UpdateEdit();
            owner_->KeyDown(key, shift);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            owner_->KeyDown(key, shift);  // the spinner's keys, not the edit's
            return;
        default:
            break;
    }
    const QString typed = e->text();
    // Key chords with Ctrl or Alt skip the filter and go straight to QLineEdit.
    if (!typed.isEmpty() && !(shift & (Qt::ControlModifier | Qt::AltModifier))) {
        const char32_t c = typed.toUcs4().value(0);
        if (c >= 32 && c != 127) {
            // A typed character replaces any selection, so only the text before the selection
            // start counts: for "12.5" with "2.5" selected, the filter sees "1".
            const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
            const std::u32string before = text().left(caret).toStdU32String();
            if (!AcceptTypedChar(before, c, util::FormatSettings().DecimalSeparator)) {
                // A rejected character never reaches QLineEdit, but the spinner still gets the
                // key.
                owner_->KeyDown(key, shift);
                return;
            }
        }
    }
    // QLineEdit inserts the character before the owner's KeyDown, so the owner sees the edited
    // text.
    QLineEdit::keyPressEvent(e);
    owner_->KeyDown(key, shift);
}

void SpinnerEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    // Auto-repeat releases are dropped, so KeyUp comes only when the key is really let go.
    if (!e->isAutoRepeat()) owner_->KeyUp(e->key(), e->modifiers());
}

void SpinnerEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    owner_->EditFocusLost();
}

void SpinnerEdit::mousePressEvent(QMouseEvent* e) {
    // The first left click on an unfocused edit only focuses it and selects all; QLineEdit does
    // not see this press.
    if (e->button() == Qt::LeftButton && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        selectAll();
        waitingForDrag_ = true;
        pressPoint_ = e->position().toPoint();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void SpinnerEdit::mouseMoveEvent(QMouseEvent* e) {
    if (waitingForDrag_) {
        const QPoint d = e->position().toPoint() - pressPoint_;
        const int threshold = QApplication::styleHints()->startDragDistance();
        if (std::abs(d.x()) < threshold && std::abs(d.y()) < threshold) return;
        // Far enough: the edit's own drag selection starts at the press point.
        waitingForDrag_ = false;
        // The held-back press is replayed at its original point, so the drag selection anchors
        // where the button went down and not where the pointer is now.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pressPoint_), mapToGlobal(QPointF(pressPoint_)),
                          Qt::LeftButton, Qt::LeftButton, e->modifiers());
        QLineEdit::mousePressEvent(&press);
    }
    QLineEdit::mouseMoveEvent(e);
}

void SpinnerEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (waitingForDrag_) {
        waitingForDrag_ = false;  // a plain click keeps the whole text selected
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void SpinnerEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    selectAll();
    // The double click is mapped into the spinner's coordinates and sent to it, instead of
    // QLineEdit's word selection.
    QMouseEvent toOwner(QEvent::MouseButtonDblClick, mapTo(owner_, e->position()), e->globalPosition(),
                        e->button(), e->buttons(), e->modifiers());
    QApplication::sendEvent(owner_, &toOwner);
}

SpinnerButton::SpinnerButton(TSpinner* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("button"));
    setFocusPolicy(Qt::NoFocus);
}

// The pending timer's callback captures this, so it must be stopped before the button is
// destroyed.
SpinnerButton::~SpinnerButton() { StopRepeat(); }

void SpinnerButton::StopRepeat() {
    if (repeatTimer_) platform::Time().stopTimer(repeatTimer_);
    repeatTimer_ = 0;
    if (pressedHalf_) {
        pressedHalf_ = 0;
        update();
    }
}

void SpinnerButton::Repeat() {
    // The timer that just fired is forgotten before the click, so StopRepeat during the click does
    // not stop it twice.
    repeatTimer_ = 0;
    if (!pressedHalf_) return;
    owner_->ButtonClicked(pressedHalf_ > 0);
    // The click may have stopped the repeat, for example by disabling the button, which runs
    // StopRepeat; then no new timer is started.
    if (pressedHalf_) repeatTimer_ = platform::Time().startTimer(kRepeatMs, false, [this] { Repeat(); });
}

void SpinnerButton::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Every press reaches the owner, including right clicks and presses on a disabled button; only
    // an enabled left press clicks.
    owner_->ButtonPressed(e->button(), e->buttons(), e->modifiers(), pos);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    StopRepeat();
    // For a height of 21, rows 0 to 9 are the upper half (up) and rows 10 to 20 the lower half.
    pressedHalf_ = pos.y() < height() / 2 ? 1 : -1;
    update();
    owner_->ButtonClicked(pressedHalf_ > 0);
    if (pressedHalf_) repeatTimer_ = platform::Time().startTimer(kRepeatDelayMs, false, [this] { Repeat(); });
}

void SpinnerButton::mouseMoveEvent(QMouseEvent* e) {
    owner_->ButtonMoved(e->position().toPoint(), e->globalPosition().toPoint());
}

void SpinnerButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) StopRepeat();
    owner_->ButtonReleased(e->button(), e->buttons(), e->position().toPoint());
}

void SpinnerButton::changeEvent(QEvent* e) {
    // Greying the button while it is held ends the repeat, so no clicks fire on a disabled button.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) StopRepeat();
    QWidget::changeEvent(e);
}

void SpinnerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const int w = width(), h = height();
    if (w < 4 || h < 4) return;  // too small for a face and an arrow
    const int half = h / 2;
    // On an odd height the lower half gets the extra row: h = 21 gives halves of 10 and 11.
    const QRect halves[2] = {QRect(0, 0, w, half), QRect(0, half, w, h - half)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = halves[i];
        // The pressed half swaps its light and dark edges, so it looks sunken.
        const bool sunken = pressedHalf_ == (i == 0 ? 1 : -1);
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        // The arrow: a small triangle in the middle of the half.
        const int size = std::max(1, std::min(r.width() / 4, r.height() / 3));
        const int cx = r.center().x() + 1, cy = r.center().y() + 1;
        // For the upper half, dir = -1 puts the apex above the base, so the arrow points up; the
        // lower half's arrow points down.
        const int dir = i == 0 ? -1 : 1;
        const QPoint tri[3] = {QPoint(cx - size, cy - dir * size / 2), QPoint(cx + size, cy - dir * size / 2),
                               QPoint(cx, cy + dir * (size + 1) / 2)};
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
        p.drawPolygon(tri, 3);
    }
}

}  // namespace Vcl::Ixenctrls::detail
