// The map chart's keyboard focus and its slow timer. The chart takes the
// keyboard through a hidden one-pixel edit beside it (the edit's keys are
// the chart's while it has the focus), and the slow timer runs the map
// analysis every 1.5 s after a start delay of 2 s.
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QThread>

#include "controls/Wykres3D.h"
#include "platform/Time.h"

namespace {
constexpr unsigned kSlowFirstMs = 2000, kSlowMs = 500;
constexpr int kTicksPerAnalysis = 3;  // 1.5 s between analyses

// The chart's editing keys by their Windows key codes, which HandleKey takes; 0: not the chart's.
int ChartKeyCode(int key) {
    switch (key) {
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}
}  // namespace

void TWykres3D::StartSlowTimer() {
    timeSource_ = &platform::Time();
    // A timer source without a dispatcher may fire on its own thread: the
    // chart lives on the GUI thread and ignores such a tick.
    slowTimer_ = timeSource_->startTimer(kSlowFirstMs, false, [this, owner = QThread::currentThread()] {
        if (QThread::currentThread() != owner) return;
        slowTimer_ = timeSource_->startTimer(kSlowMs, true, [this, owner] {
            if (QThread::currentThread() == owner) SlowTick();
        });
        SlowTick();
    });
}

void TWykres3D::StopSlowTimer() {
    if (timeSource_) timeSource_->stopTimer(slowTimer_);
    timeSource_ = nullptr;
}

void TWykres3D::SlowTick() {
    if (++slowTicks_ % kTicksPerAnalysis) return;
    AnalyseMaps();
    EnsureFocusEdit();
}

void TWykres3D::EnsureFocusEdit() {
    if (focusEdit_ || !parentWidget()) return;
    auto* edit = new QLineEdit(parentWidget());
    edit->setObjectName(QStringLiteral("mapChartFocus"));
    edit->setGeometry(-1, 0, 1, 1);
    edit->setFrame(false);
    edit->setReadOnly(true);  // it only holds the focus; the keys go to the chart
    QPalette white = edit->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::white);
    edit->setPalette(white);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->installEventFilter(this);
    connect(edit, &QObject::destroyed, this, [this] { setFocusProxy(nullptr); });
    edit->show();
    focusEdit_ = edit;
    setFocusProxy(edit);
}

bool TWykres3D::eventFilter(QObject* watched, QEvent* event) {
    if (watched != focusEdit_) return QWidget::eventFilter(watched, event);
    // The focus colours of the curves and sliders belong to the scene.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) Render();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (int code = ChartKeyCode(key->key())) {
            HandleKey(code, key->modifiers());
            return true;
        }
    }
    // Space let go on the correction view puts the grid's selection on the followed cell.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        view_ == mvCorrection)
        SyncGridCursor();
    return QWidget::eventFilter(watched, event);
}

// The advice box is drawn into the chart's picture, so its hint comes from
// here: the advice text while the mouse rests over the box, nothing elsewhere.
bool TWykres3D::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    if (!adviceHint_.isEmpty() && adviceRect_.contains(help->pos())) {
        QToolTip::showText(help->globalPos(), adviceHint_, this, adviceRect_);
    } else {
        QToolTip::hideText();
        e->ignore();
    }
    return true;
}

bool TWykres3D::KeysAccepted() const { return isVisible() && (!focusEdit_ || focusEdit_->hasFocus()); }

bool TWykres3D::CanFocusChart() const {
    // A chart without a parent has no focus edit and takes the focus itself.
    const QWidget* target = focusEdit_ ? focusEdit_.data() : parentWidget() ? nullptr : this;
    return target && target->isVisible() && target->isEnabled();
}

void TWykres3D::FocusChart() {
    EnsureFocusEdit();
    if (CanFocusChart()) {
        QWidget* target = focusEdit_ ? focusEdit_.data() : this;
        if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    }
    multiplierSlider_.selected = idleSlider_.selected = false;
    update();
}
