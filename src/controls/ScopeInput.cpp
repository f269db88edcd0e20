// The oscilloscope view's mouse and keys: scrolling and zooming through a
// paused or loaded recording, the measuring cursor, the markers and the
// right-button span.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "controls/Scope.h"
#include "controls/ScopeGeometry.h"
#include "util/DelphiFormat.h"

namespace {
// Starting from 1, doubling stops at 256: 128 is still below the limit.
constexpr int kMaxZoom = 200;  // Up doubles the zoom while it is below this
// One scroll step is 10 columns, which is 10 × zoom_ records.
constexpr int kStepColumns = 10;
}  // namespace

// Scroll stays within 0..n − columns·zoom_ (2000 records, 500 columns and zoom 2 give 1000). With
// less than a screen of records, the bound is negative and Scroll ends at 0.
void TScope::limitScroll(const Geometry& g) {
    const int most = shownRecords() - g.columns() * zoom_;
    if (Scroll > most) Scroll = most;
    if (Scroll < 0) Scroll = 0;
}

// The strip's left end shows the oldest records (the largest Scroll) and its right end the newest.
// For example, x = 260 over 500 columns gives a share of 0.5, so Scroll is 500 when the limit is
// 1000.
void TScope::jumpFromStrip(int x) {
    const Geometry g = geometry();
    if (g.columns() <= 0) return;
    const double share = 1.0 - double(x - Geometry::kLeft) / g.columns();
    Scroll = std::max(0, int(share * (shownRecords() - g.columns() * zoom_)));
    Redraw();
}

void TScope::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const Geometry g = geometry();
    // The press is kept for dragging and for the right-button span, even when the view is not
    // browsing.
    press_ = at;
    if (e->button() == Qt::LeftButton) leftHeld_ = true;
    const bool inStrip = g.inStrip(at);
    const bool inPlot = g.inPlot(at);
    if (!browsing()) return;
    if (inStrip && leftHeld_) {
        setCursor(Qt::SizeHorCursor);
        jumpFromStrip(at.x());
        press_ = at;
    } else if (inPlot && e->button() == Qt::LeftButton) {
        setCursor(Qt::SizeHorCursor);
    }
}

void TScope::cursorMoved(QPoint at) {
    const Geometry g = geometry();
    const int first = firstColumnPosition(g);
    const int column = at.x() - Geometry::kLeft;
    // Cursor values and callback reports are 0 at or before record column 0. The callbacks fire
    // only when no live parts exist.
    const int record = (column + first) * zoom_;
    cursor_ = at;
    cursorTimeText_ = util::FloatToStr(columnTime(column, first)) + " [" + TimeUnit + "]        ";
    if (OnRecordReport && !live_) OnRecordReport(record, recordSize_);
    cursorLabels_.clear();
    for (int i = 0; i < int(traces_.size()); ++i) {
        const wykres& t = traces_[i];
        const long double decoded = (column + first) > 0 ? DecodeSample(i, record, 0) : 0;
        TScopeCursorReport report = lastRecord_;
        report.traceId = t.id;
        report.value = (column + first) > 0 ? double((decoded + t.rawOffset) * t.displayFactor) : 0;
        if (t.type == -3 && report.value <= -100) report.value = -100;
        report.stateFlag = bandFlag_;
        if (OnCursorReport && !live_) OnCursorReport(report);
        if (!t.visible || layout_ == TScopeLayout::AllInOne || t.id == -1 || t.id == -2) continue;
        std::string text;
        // The combined pair's first trace shows its value in the ABS form, not the usual label.
        if (combined_ && i == combinedIndex1_) {
            text = t.name + " ABS = " + util::FormatFloat(t.format, convertedValue(t, report.value)) + " [" + t.unit + "]";
        } else {
            text = labelText(t, report.value, true);
        }
        cursorLabels_.push_back({QPoint(t.labelX, t.labelY), {text, t.colour}});
    }
    update();
}

std::vector<std::string> TScope::CursorLabelTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : cursorLabels_) texts.push_back(label.second.first);
    return texts;
}

void TScope::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const Geometry g = geometry();
    const bool inPlot = g.inPlot(at);
    const bool inStrip = g.inStrip(at);
    if (!browsing()) {
        unsetCursor();
        return;
    }
    // Each move event scrolls a fixed 10·zoom_ records, however far the mouse moved. Moving left
    // raises Scroll, which shows older records.
    if (inPlot && leftHeld_) {
        setCursor(Qt::SizeHorCursor);
        const int step = kStepColumns * zoom_;
        if (at.x() < press_.x()) Scroll += step;
        if (at.x() > press_.x()) Scroll -= step;
        press_ = at;
        limitScroll(g);
        Redraw();
        cursorMoved(at);
    } else if (inPlot) {
        setCursor(Qt::BlankCursor);
        cursorMoved(at);
    } else if (inStrip) {
        if (leftHeld_) {
            setCursor(Qt::SizeHorCursor);
            jumpFromStrip(at.x());
        } else {
            setCursor(Qt::PointingHandCursor);
        }
    } else {
        unsetCursor();
    }
}

void TScope::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const Geometry g = geometry();
    const bool inPlot = g.inPlot(at);
    if (inPlot) FocusScope();
    if (e->button() == Qt::RightButton && inPlot && browsing() && at.x() != press_.x() && press_.x() >= 0) {
        spanEnd_ = QPoint(at.x(), press_.y());
        // The span in time is Δx·zoom·period_·0.001. For example, 50 pixels at zoom 2 with period_
        // 10 give 1.0.
        spanText_ = util::FloatToStr((at.x() - press_.x()) * double(zoom_) * period_ * 0.001) + "[" + TimeUnit + "]";
        update();
    }
    if (e->button() == Qt::LeftButton) leftHeld_ = false;
}

void TScope::KeyCommand(QObject*, int key, Qt::KeyboardModifiers shift) { KeyCommand(key, shift); }

// The cursor is saved first because Redraw clears it; it is restored afterwards while browsing. F6
// and F7 take the cursor's x, which is −1 when there is no cursor. Other keys return without
// redrawing.
void TScope::KeyCommand(int key, Qt::KeyboardModifiers) {
    const Geometry g = geometry();
    const QPoint cursor = cursor_;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (key == Qt::Key_Up && zoom_ < kMaxZoom) zoom_ *= 2;
            if (key == Qt::Key_Down && zoom_ > 1) zoom_ /= 2;
            // Setting the countdown to zoom_ makes the live Redraw below draw at once instead of
            // waiting.
            if (live_) redrawCountdown_ = zoom_;
            limitScroll(g);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Scrolling needs browsing and at least a screen of records.
            if (!browsing() || shownRecords() < g.columns()) return;
            Scroll += (key == Qt::Key_Left ? 1 : -1) * kStepColumns * zoom_;
            limitScroll(g);
            break;
        case Qt::Key_F6: MarkerA = cursor.x(); break;
        case Qt::Key_F7: MarkerB = cursor.x(); break;
        case Qt::Key_F8: MarkerA = MarkerB = -1; break;
        default: return;
    }
    Redraw();
    if (cursor.x() >= 0 && browsing()) cursorMoved(cursor);
}

void TScope::FocusScope() {
    // A 1×1 frameless edit is created once, at x = −1 in the parent. Events are processed so that
    // it is shown before it takes focus.
    if (!focusEdit_) {
        if (!parentWidget()) return;
        focusEdit_ = new QLineEdit(parentWidget());
        focusEdit_->setGeometry(-1, 0, 1, 1);
        focusEdit_->setFrame(false);
        focusEdit_->setStyleSheet("background: black");
        focusEdit_->setFocusPolicy(Qt::StrongFocus);
        focusEdit_->show();
        QApplication::processEvents();
    }
    if (focusEdit_->isVisible()) focusEdit_->setFocus();
}

bool TScope::CanFocusScope() const { return focusEdit_ && focusEdit_->isVisible() && focusEdit_->isEnabled(); }
