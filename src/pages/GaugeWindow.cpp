#include "pages/GaugeWindow.h"

#include <QCloseEvent>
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
    update();
}

void TForm1::SetRange(double minimum, double maximum, int divisions, int subDivisions) {
    look_.minimum = minimum;
    look_.maximum = maximum;
    look_.divisions = divisions;
    look_.subDivisions = subDivisions;
    update();
}

void TForm1::SetThreshold(double centre, double span) {
    look_.thresholdCentre = centre;
    look_.thresholdSpan = span;
    update();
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

void TForm1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), live_ ? QColor(Qt::white) : QColor(kNotLiveFace));
    const int side = std::min(width(), height());
    const QRectF dial(side * 0.08, side * 0.08, side * 0.84, side * 0.84);
    const double span = look_.maximum - look_.minimum;
    auto angleOf = [&](double v) {
        const double share = span > 0 ? std::clamp((v - look_.minimum) / span, 0.0, 1.0) : 0.0;
        return kStartDegrees - share * kSweepDegrees;
    };
    p.setPen(QPen(ui::ToQColor(look_.arcColour), std::max(2, side / 40)));
    p.drawArc(dial, int(kStartDegrees * 16), int(-kSweepDegrees * 16));
    if (look_.thresholdSpan > 0) {
        p.setPen(QPen(Qt::red, std::max(3, side / 30)));
        const double a = angleOf(look_.thresholdCentre - look_.thresholdSpan / 2);
        const double b = angleOf(look_.thresholdCentre + look_.thresholdSpan / 2);
        p.drawArc(dial.adjusted(side * 0.03, side * 0.03, -side * 0.03, -side * 0.03), int(a * 16), int((b - a) * 16));
    }
    const QPointF c = dial.center();
    const double r = dial.width() / 2;
    const int divisions = look_.divisions > 0 ? look_.divisions : kDefaultDivisions;
    QFont f = font();
    f.setPixelSize(std::max(8, side / 20));
    p.setFont(f);
    p.setPen(QPen(Qt::black, std::max(1, side / 60)));
    for (int i = 0; i <= divisions; ++i) {
        const double v = look_.minimum + span * i / divisions;
        const double rad = angleOf(v) * M_PI / 180;
        const QPointF dir(std::cos(rad), -std::sin(rad));
        p.drawLine(c + dir * r * 0.86, c + dir * r);
        const QPointF at = c + dir * r * 0.72;
        p.drawText(QRectF(at.x() - side * 0.1, at.y() - side * 0.04, side * 0.2, side * 0.08), Qt::AlignCenter,
                   QString::fromStdString(util::FormatFloat("0.#", v)));
    }
    if (live_) {
        const double rad = angleOf(value_) * M_PI / 180;
        p.setPen(QPen(Qt::darkRed, std::max(2, side / 50)));
        p.drawLine(c, c + QPointF(std::cos(rad), -std::sin(rad)) * r * 0.8);
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(0, c.y() + r * 0.15, side, side * 0.16), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(dialText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A value that is not live is not shown: its last digits would read as the car's.
    if (!live_) return;
    f.setPixelSize(std::max(8, side / 12));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, c.y() + r * 0.5, side, side * 0.12), Qt::AlignCenter,
               QString::fromStdString(util::FormatFloat(look_.valueFormat, value_)));
}

std::unique_ptr<TForm1> TForm1::Create(int id, QWidget* parent) {
    const std::optional<TGaugeLook> look = GaugeLookOf(id);
    if (!look) return nullptr;
    return std::make_unique<TForm1>(id, *look, parent);
}
