/*
 * Draws the switch colour dialog's cells, its large picture and its scroll bars. TSwitchCell holds
 * a colour and four state flags and repaints only when setColour or setState changes one of them.
 * Its paint fills a frame whose colour follows the state, adds a raised edge for the cursor cell
 * and, on grid cells, a small selection box. TSwitchPictureView keeps the image it shows so that
 * pictureRect can place it centred. TSwitchScrollBar sends its keys and wheel through a clamped
 * step and reports every value to OnScroll with a flag that marks the end of a gesture.
 */
#include "dialogs/RGBSwitchFormParts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/VclColor.h"

namespace dialogs {

namespace {
// The box is 7 px square, 3 px in from the top and right edges: in an 18 px wide cell it spans x 8
// to 14 and y 3 to 9.
constexpr int kSelectionBoxSide = 7;
}

TSwitchCell::TSwitchCell(QWidget* parent, int column, int row, int paletteIndex)
    : QWidget(parent), column_(column), row_(row), paletteIndex_(paletteIndex) {
    setAttribute(Qt::WA_Hover);
    setMinimumSize(18, 18);
}

void TSwitchCell::setColour(std::uint32_t colour) {
    // An unchanged colour returns early, so no repaint is queued.
    if (colour_ == colour) return;
    colour_ = colour;
    update();
}

void TSwitchCell::setState(bool selected, bool hot, bool viewFocused, bool cursor) {
    // A repaint is queued only when at least one of the four flags differs.
    if (selected_ == selected && hot_ == hot && viewFocused_ == viewFocused && cursor_ == cursor) return;
    selected_ = selected, hot_ = hot, viewFocused_ = viewFocused, cursor_ = cursor;
    update();
}

QRect TSwitchCell::selectionBox() const {
    return QRect(width() - kSelectionBoxSide - 3, 3, kSelectionBoxSide, kSelectionBoxSide);
}

void TSwitchCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // The frame's colour tells the state; no frame otherwise.
    QColor frame;
    // The order sets priority: selected and hot first, then hot alone, then selected with or
    // without view focus. A default-constructed QColor is invalid, so no match means no frame.
    if (selected_ && hot_) frame = pal.color(QPalette::Link);  // hot light
    else if (hot_) frame = pal.color(QPalette::Active, QPalette::Highlight).lighter(130);  // active caption
    else if (selected_ && viewFocused_) frame = pal.color(QPalette::Highlight);
    else if (selected_) frame = pal.color(QPalette::Inactive, QPalette::Highlight).darker(120);  // inactive caption
    // With a frame it is at least 2 px and grows with a sixteenth of the shorter side, so a 64×64
    // cell gets 4 px. Without a frame, a 1 px border of window colour is left.
    const int frameWidth = frame.isValid() ? std::max(2, std::min(width(), height()) / 16) : 1;
    // The whole cell is filled first, and the colour is then painted over the inner rectangle, so
    // only the band around it shows the frame.
    p.fillRect(rect(), frame.isValid() ? frame : pal.color(QPalette::Window));
    const QRect inner = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    p.fillRect(inner, ui::ToQColor(colour_));
    // Light on the top and left edges and shadow on the bottom and right make the inner area look
    // raised.
    if (cursor_) {  // the cursor cell is drawn raised
        p.setPen(QPen(pal.color(QPalette::Light), 1));
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(QPen(pal.color(QPalette::Shadow), 1));
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
    }
    // Palette cells never draw the box. Grid cells draw its outline when selected or hot, and a
    // 3×3 filled centre only when selected.
    if (!isPaletteCell() && (selected_ || hot_)) {
        const QRect box = selectionBox();
        p.fillRect(box, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::WindowText));
        // The outline is shrunk by one pixel because a pen-drawn rectangle covers one extra pixel
        // right and down. This keeps it within the 7×7 box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        if (selected_) p.fillRect(box.adjusted(2, 2, -2, -2), pal.color(QPalette::WindowText));
    }
}

TSwitchPictureView::TSwitchPictureView(QWidget* parent) : QLabel(parent) {
    // Mouse tracking makes move events arrive without a button held.
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
}

QRect TSwitchPictureView::pictureRect() const {
    if (picture_.isNull()) return QRect();
    // Half of the leftover space goes on each side: a 200 px picture in a 300 px view starts at x
    // 50. A picture larger than the view gets a negative offset.
    return QRect((width() - picture_.width()) >> 1, (height() - picture_.height()) >> 1, picture_.width(),
                 picture_.height());
}

void TSwitchPictureView::setPicture(const QImage& picture) {
    picture_ = picture;
    setPixmap(QPixmap::fromImage(picture));
}

TSwitchScrollBar::TSwitchScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // Strong focus lets the keys reach keyPressEvent after a click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Every way the value moves reports it: while the thumb is held as a step of the drag, else
    // (an arrow, the trough, a key, the wheel) as a whole gesture. A drag ends when it lets go.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int v) {
        // While the thumb is held, each change is reported with final false. The release handler
        // below then reports the last value as final.
        if (OnScroll) OnScroll(v, !isSliderDown());
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (OnScroll) OnScroll(value(), true);
    });
}

// The step is clamped to the range, so Home and End land exactly on minimum and maximum.
void TSwitchScrollBar::step(int delta) { setValue(std::clamp(value() + delta, minimum(), maximum())); }

void TSwitchScrollBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Up and Right raise the value, and Down and Left lower it. Page keys use pageStep.
    case Qt::Key_Up: case Qt::Key_Right: step(singleStep()); break;
    case Qt::Key_Down: case Qt::Key_Left: step(-singleStep()); break;
    case Qt::Key_PageUp: step(pageStep()); break;
    case Qt::Key_PageDown: step(-pageStep()); break;
    case Qt::Key_Home: step(minimum() - value()); break;
    case Qt::Key_End: step(maximum() - value()); break;
    // Other keys go to the base class, which decides acceptance itself; the return skips the
    // accept below.
    default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
}

void TSwitchScrollBar::wheelEvent(QWheelEvent* event) {
    // Only the vertical angle counts. An event with no vertical movement moves nothing.
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    const int size = event->modifiers() & Qt::ShiftModifier ? pageStep() : singleStep();
    // Each event moves one step in the direction of the delta, whatever its size: Shift with the
    // wheel up adds one pageStep.
    step(delta > 0 ? size : -size);
    event->accept();
}

}  // namespace dialogs
