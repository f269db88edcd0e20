/*
 * Keeps one floating, frameless, square gauge window per reading id, which draws a dial with a
 * needle, a caption and the current value. Setters store what they are given, and work out the
 * needle's angle and the value's digits. Only the pixels a change touches are marked for repaint.
 * KeepDial holds two pictures, the dial alone (face_) and the dial with its caption (dial_), and
 * redraws them only after a size, ratio, font or look change has dropped them. paintEvent copies
 * one of these pictures and adds the needle and digits. Left-button drags move the window, and
 * with Ctrl held they size it. A double click closes it, and so does a drop that leaves most of
 * the window off its monitor.
 */
#include "pages/GaugeWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>

#include "pages/GaugeDial.h"
#include "ui/VclColor.h"
#include "util/DelphiFormat.h"

namespace {
// Opacity of a window while it is dragged (191 of 255).
constexpr double kMovingOpacity = 191.0 / 255.0;
constexpr int kMinimumSide = 100;
constexpr int kDefaultDivisions = 10;
// The face of a gauge whose value is not live: light grey, as a disabled control.
constexpr QRgb kNotLiveFace = 0xFFE0E0E0;
}  // namespace

// Closing does not delete the window, so it can be shown again with its state. The angle and
// digits start from the default value, so the first ShowValue compares against real figures.
TForm1::TForm1(int id, const TGaugeLook& look, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), id_(id), look_(look) {
    setMinimumSize(kMinimumSide, kMinimumSide);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The kept dial covers the window: no background painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(look.clientSize, look.clientSize);
    angle_ = TDialPlace(size(), look_).AngleOf(value_);
    digits_ = util::FormatFloat(look_.valueFormat, value_);
}

void TForm1::SetText(const std::string& name) {
    name_ = name;
    SetCaption();
}

void TForm1::SetUnit(const std::string& unit) {
    unit_ = unit;
    SetCaption();
}

// Only a changed two-line text drops the kept dial. The CR LF from GaugeDialText becomes a plain
// newline for Qt's text drawing.
void TForm1::SetCaption() {
    std::string text = GaugeDialText(name_, unit_);
    if (text == dialText_) return;
    dialText_ = std::move(text);
    caption_ = QString::fromStdString(dialText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Redraw();
}

void TForm1::SetValue(double value) {
    if (value == value_) return;
    value_ = value;
    ShowValue();
}

// Marks for repaint only the old and new needle boxes and the value band. A window that is not
// live still takes the new angle and digits, so the Redraw that SetLive makes shows the current
// value at once.
void TForm1::ShowValue() {
    const TDialPlace g(size(), look_);
    const double angle = g.AngleOf(value_);
    std::string digits = util::FormatFloat(look_.valueFormat, value_);
    // Not live, neither shows.
    if (live_ && angle != angle_) {
        update(TNeedleBox(g, angle_).Bounds());
        update(TNeedleBox(g, angle).Bounds());
    }
    if (live_ && digits != digits_) update(g.ValueBand(width()));
    angle_ = angle;
    digits_ = std::move(digits);
}

void TForm1::SetLive(bool live) {
    if (live == live_) return;
    live_ = live;
    Redraw();
}

// A new range moves the value's place on the dial, so the angle is worked out again before the
// kept dial is dropped.
void TForm1::SetRange(double minimum, double maximum, int divisions, int subDivisions) {
    if (minimum == look_.minimum && maximum == look_.maximum && divisions == look_.divisions &&
        subDivisions == look_.subDivisions)
        return;
    look_.minimum = minimum;
    look_.maximum = maximum;
    look_.divisions = divisions;
    look_.subDivisions = subDivisions;
    angle_ = TDialPlace(size(), look_).AngleOf(value_);
    Redraw();
}

void TForm1::SetThreshold(double centre, double span) {
    if (centre == look_.thresholdCentre && span == look_.thresholdSpan) return;
    look_.thresholdCentre = centre;
    look_.thresholdSpan = span;
    Redraw();
}

// Dropping dial_ makes the next paintEvent's KeepDial paint face and caption again.
void TForm1::Redraw() {
    dial_ = QImage();
    update();
}

// The caption and value fonts come from the widget font, so a font change drops the kept dial.
void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) dial_ = QImage();
    QWidget::changeEvent(e);
}

// quiet_ is set only during this close, so closeEvent skips OnClosed.
void TForm1::CloseQuietly() {
    quiet_ = true;
    close();
    quiet_ = false;
}

void TForm1::resizeEvent(QResizeEvent*) {
    // Square: the width follows the height.
    if (width() != height()) resize(height(), height());
}

// Uses the screen under the window's centre, then the widget's own screen. With neither it returns
// a null rect, which callers take as no monitor and leave the window where it is.
QRect TForm1::MonitorRect() const {
    const QScreen* s = QGuiApplication::screenAt(geometry().center());
    if (!s) s = screen();
    return s ? s->geometry() : QRect();
}

// remembered_ is set only by EndMove, so a window never dragged keeps the place it was given. A
// restored place mostly off its monitor is pulled back on.
void TForm1::showEvent(QShowEvent*) {
    if (remembered_.width() > 0 && remembered_.height() > 0) {
        setGeometry(remembered_);
        const QRect monitor = MonitorRect();
        if (!monitor.isNull() && IsMostlyOffScreen(geometry(), monitor)) setGeometry(MoveOntoMonitor(geometry(), monitor));
    }
}

void TForm1::closeEvent(QCloseEvent* e) {
    e->accept();
    if (!quiet_ && OnClosed) OnClosed(this);
}

void TForm1::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Ctrl held: sized from the lower-right corner instead of moved.
    sizing_ = (e->modifiers() & Qt::ControlModifier) != 0;
    // For sizing, the grab is the press point less the window's size, so the point the mouse
    // reaches less the grab is the new size. Pressed at (500,400) on a 200-pixel window gives a
    // grab of (300,200). Moving to (550,420) then gives (250,220), and the side becomes 220.
    grab_ = sizing_ ? e->globalPosition().toPoint() - QPoint(width(), height()) : e->globalPosition().toPoint() - pos();
    moving_ = true;
    closeOnRelease_ = false;
    setWindowOpacity(kMovingOpacity);
}

void TForm1::mouseMoveEvent(QMouseEvent* e) {
    if (!moving_) return;
    const QPoint at = e->globalPosition().toPoint() - grab_;
    if (sizing_) {
        const int side = std::max(at.y(), minimumHeight());  // square: the width follows the height
        resize(side, side);
    } else {
        move(at);
    }
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click does not close the window itself. The release that follows does, so that the
    // press part of the click does not also end a move.
    if (e->button() == Qt::LeftButton) closeOnRelease_ = true;
}

void TForm1::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (closeOnRelease_) {
        closeOnRelease_ = false;
        moving_ = false;
        setWindowOpacity(1.0);
        close();
        return;
    }
    if (moving_) EndMove();
}

// Dropping the window mostly off its monitor closes it. Any other drop becomes the place showEvent
// restores.
void TForm1::EndMove() {
    moving_ = false;
    sizing_ = false;
    setWindowOpacity(1.0);
    const QRect monitor = MonitorRect();
    if (!monitor.isNull() && IsMostlyOffScreen(geometry(), monitor)) close();
    else remembered_ = geometry();
}

void TForm1::PaintDial(QPainter& p) const {
    const TDialPlace g(size(), look_);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), live_ ? QColor(Qt::white) : QColor(kNotLiveFace));
    p.setPen(QPen(ui::ToQColor(look_.arcColour), std::max(2, g.side / 40)));
    // Qt counts arc angles in sixteenths of a degree. The negative span draws clockwise from the
    // lower left.
    p.drawArc(g.dial, int(kStartDegrees * 16), int(-kSweepDegrees * 16));
    if (look_.thresholdSpan > 0) {
        p.setPen(QPen(Qt::red, std::max(3, g.side / 30)));
        const double a = g.AngleOf(look_.thresholdCentre - look_.thresholdSpan / 2);
        const double b = g.AngleOf(look_.thresholdCentre + look_.thresholdSpan / 2);
        const double inset = g.side * 0.03;
        // The red threshold arc sits slightly inside the main arc. It runs from the angle of the
        // band's low end to that of its high end.
        p.drawArc(g.dial.adjusted(inset, inset, -inset, -inset), int(a * 16), int((b - a) * 16));
    }
    const int divisions = look_.divisions > 0 ? look_.divisions : kDefaultDivisions;
    p.setFont(g.ScaleFont(font()));
    p.setPen(QPen(Qt::black, std::max(1, g.side / 60)));
    // divisions + 1 ticks, so both ends of the scale get a tick and a number.
    for (int i = 0; i <= divisions; ++i) {
        const double v = look_.minimum + g.span * i / divisions;
        const double rad = g.AngleOf(v) * M_PI / 180;
        const QPointF dir(std::cos(rad), -std::sin(rad));
        p.drawLine(g.centre + dir * g.radius * 0.86, g.centre + dir * g.radius);
        const QPointF at = g.centre + dir * g.radius * 0.72;
        p.drawText(QRectF(at.x() - g.side * 0.1, at.y() - g.side * 0.04, g.side * 0.2, g.side * 0.08), Qt::AlignCenter,
                   QString::fromStdString(util::FormatFloat("0.#", v)));
    }
}

void TForm1::PaintCaption(QPainter& p) const {
    p.setFont(captionFont_);
    p.setPen(Qt::black);
    p.drawText(TDialPlace(size(), look_).CaptionBox(), Qt::AlignHCenter | Qt::AlignTop, caption_);
}

// Returns early while the kept pictures match the window's pixel size and ratio. Otherwise it
// paints face_ without the caption and dial_ with it. Comparing the two finds the rows where the
// caption put ink.
void TForm1::KeepDial() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (dial_.size() == pixels && dial_.devicePixelRatio() == ratio) return;
    const TDialPlace g(size(), look_);
    captionFont_ = g.ScaleFont(font());
    valueFont_ = g.ValueFont(font());
    face_ = QImage(pixels, QImage::Format_RGB32);
    face_.setDevicePixelRatio(ratio);
    {
        QPainter d(&face_);
        PaintDial(d);
    }
    dial_ = face_.copy();
    {
        QPainter d(&dial_);
        d.setRenderHint(QPainter::Antialiasing);
        PaintCaption(d);
    }
    captionInk_ = InkBands(face_, dial_);
}

void TForm1::paintEvent(QPaintEvent* e) {
    KeepDial();
    const TDialPlace g(size(), look_);
    const TNeedleBox needle(g, angle_);
    // When the needle can touch the caption's ink, the plain face is copied and the caption is
    // painted after the needle. The caption then stays on top instead of lying under the needle as
    // it does in dial_.
    const bool overCaption = live_ && std::any_of(captionInk_.begin(), captionInk_.end(),
                                                  [&needle](const QRectF& ink) { return needle.Meets(ink); });
    QPainter p(this);
    // Each part is drawn clipped to its own box and only where the window is repainted: Qt copies an
    // image as a block and fills a shape quickest under a rectangular clip; under a region of several
    // rectangles it blends span by span, the copies on helper threads.
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(0, 0, overCaption ? face_ : dial_);
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QRect needleBox = needle.Bounds();
    if (live_ && e->region().intersects(needleBox)) {
        p.setClipRect(needleBox);
        p.setPen(QPen(Qt::darkRed, g.NeedleWidth()));
        p.drawLine(g.centre, g.NeedleTip(angle_));
    }
    p.setClipping(false);
    if (overCaption) PaintCaption(p);
    // A value that is not live is not shown: its last digits would read as the car's.
    const QRect valueBand = g.ValueBand(width());
    if (live_ && e->region().intersects(valueBand)) {
        p.setClipRect(valueBand);
        p.setFont(valueFont_);
        p.setPen(Qt::black);
        const QString digits = QString::fromStdString(digits_);
        // When digitsText_.Draw returns false, the digits are drawn directly with drawText.
        if (!digitsText_.Draw(p, logicalDpiY(), g.ValueBox(), Qt::AlignCenter, digits))
            p.drawText(g.ValueBox(), Qt::AlignCenter, digits);
    }
}

// Ids outside the gauge slots give no window.
std::unique_ptr<TForm1> TForm1::Create(int id, QWidget* parent) {
    const std::optional<TGaugeLook> look = GaugeLookOf(id);
    if (!look) return nullptr;
    return std::make_unique<TForm1>(id, *look, parent);
}
