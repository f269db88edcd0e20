#include "pages/GaugeWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/VclColor.h"
#include "util/DelphiFormat.h"

namespace {
// Opacity of a window while it is dragged (191 of 255).
constexpr double kMovingOpacity = 191.0 / 255.0;
constexpr int kMinimumSide = 100;
// The dial sweeps 270 degrees, starting at the lower left.
constexpr double kSweepDegrees = 270;
constexpr double kStartDegrees = 225;
constexpr int kDefaultDivisions = 10;
// The face of a gauge whose value is not live: light grey, as a disabled control.
constexpr QRgb kNotLiveFace = 0xFFE0E0E0;
}  // namespace

TForm1::TForm1(int id, const TGaugeLook& look, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), id_(id), look_(look) {
    setMinimumSize(kMinimumSide, kMinimumSide);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(look.clientSize, look.clientSize);
}

void TForm1::SetText(const std::string& name) {
    name_ = name;
    dialText_ = GaugeDialText(name_, unit_);
    update();
}

void TForm1::SetUnit(const std::string& unit) {
    unit_ = unit;
    dialText_ = GaugeDialText(name_, unit_);
    update();
}

void TForm1::SetValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void TForm1::SetLive(bool live) {
    if (live == live_) return;
    live_ = live;
    dial_ = QImage();
    update();
}

void TForm1::SetRange(double minimum, double maximum, int divisions, int subDivisions) {
    look_.minimum = minimum;
    look_.maximum = maximum;
    look_.divisions = divisions;
    look_.subDivisions = subDivisions;
    dial_ = QImage();
    update();
}

void TForm1::SetThreshold(double centre, double span) {
    look_.thresholdCentre = centre;
    look_.thresholdSpan = span;
    dial_ = QImage();
    update();
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) dial_ = QImage();
    QWidget::changeEvent(e);
}

void TForm1::CloseQuietly() {
    quiet_ = true;
    close();
    quiet_ = false;
}

void TForm1::resizeEvent(QResizeEvent*) {
    // Square: the width follows the height.
    if (width() != height()) resize(height(), height());
}

QRect TForm1::MonitorRect() const {
    const QScreen* s = QGuiApplication::screenAt(geometry().center());
    if (!s) s = screen();
    return s ? s->geometry() : QRect();
}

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

void TForm1::EndMove() {
    moving_ = false;
    sizing_ = false;
    setWindowOpacity(1.0);
    const QRect monitor = MonitorRect();
    if (!monitor.isNull() && IsMostlyOffScreen(geometry(), monitor)) close();
    else remembered_ = geometry();
}

namespace {

// Where a gauge of this size draws its dial, and the angle of a value on it.
struct DialPlace {
    int side;
    QRectF dial;
    QPointF centre;
    double radius;
    double minimum, span;
    DialPlace(QSize size, const TGaugeLook& look)
        : side(std::min(size.width(), size.height())),
          dial(side * 0.08, side * 0.08, side * 0.84, side * 0.84),
          centre(dial.center()),
          radius(dial.width() / 2),
          minimum(look.minimum),
          span(look.maximum - look.minimum) {}
    double AngleOf(double v) const {
        const double share = span > 0 ? std::clamp((v - minimum) / span, 0.0, 1.0) : 0.0;
        return kStartDegrees - share * kSweepDegrees;
    }
    // The font of the scale's numbers and the caption.
    QFont ScaleFont(QFont f) const {
        f.setPixelSize(std::max(8, side / 20));
        return f;
    }
};

}  // namespace

void TForm1::PaintDial(QPainter& p) const {
    const DialPlace g(size(), look_);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), live_ ? QColor(Qt::white) : QColor(kNotLiveFace));
    p.setPen(QPen(ui::ToQColor(look_.arcColour), std::max(2, g.side / 40)));
    p.drawArc(g.dial, int(kStartDegrees * 16), int(-kSweepDegrees * 16));
    if (look_.thresholdSpan > 0) {
        p.setPen(QPen(Qt::red, std::max(3, g.side / 30)));
        const double a = g.AngleOf(look_.thresholdCentre - look_.thresholdSpan / 2);
        const double b = g.AngleOf(look_.thresholdCentre + look_.thresholdSpan / 2);
        const double inset = g.side * 0.03;
        p.drawArc(g.dial.adjusted(inset, inset, -inset, -inset), int(a * 16), int((b - a) * 16));
    }
    const int divisions = look_.divisions > 0 ? look_.divisions : kDefaultDivisions;
    p.setFont(g.ScaleFont(font()));
    p.setPen(QPen(Qt::black, std::max(1, g.side / 60)));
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

void TForm1::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (dial_.size() != pixels || dial_.devicePixelRatio() != ratio) {
        dial_ = QImage(pixels, QImage::Format_RGB32);
        dial_.setDevicePixelRatio(ratio);
        QPainter d(&dial_);
        PaintDial(d);
    }
    QPainter p(this);
    p.drawImage(0, 0, dial_);
    p.setRenderHint(QPainter::Antialiasing);
    const DialPlace g(size(), look_);
    if (live_) {
        const double rad = g.AngleOf(value_) * M_PI / 180;
        p.setPen(QPen(Qt::darkRed, std::max(2, g.side / 50)));
        p.drawLine(g.centre, g.centre + QPointF(std::cos(rad), -std::sin(rad)) * g.radius * 0.8);
    }
    QFont f = g.ScaleFont(font());
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, g.centre.y() + g.radius * 0.15, g.side, g.side * 0.16), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(dialText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A value that is not live is not shown: its last digits would read as the car's.
    if (!live_) return;
    f.setPixelSize(std::max(8, g.side / 12));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, g.centre.y() + g.radius * 0.5, g.side, g.side * 0.12), Qt::AlignCenter,
               QString::fromStdString(util::FormatFloat(look_.valueFormat, value_)));
}

std::unique_ptr<TForm1> TForm1::Create(int id, QWidget* parent) {
    const std::optional<TGaugeLook> look = GaugeLookOf(id);
    if (!look) return nullptr;
    return std::make_unique<TForm1>(id, *look, parent);
}
