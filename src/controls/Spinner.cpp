/*
 * A spin control built from an edit and an up-down button that maps integer positions to shown
 * values (value = position × multiplier + offset). Keys, button clicks, drags on the button and
 * wheel notches all go through DoScroll. DoScroll reports each step to OnScroll with a scroll
 * code, lets the owner's handler change the position, then applies it and raises OnChange. While a
 * gesture is in progress (a held key or button in holding_, or a running wheel timer), outside
 * SetPosition calls wait for its scEndScroll. holdStartPosition_ keeps where it began, so Esc or
 * the right button can report a cancel back to it.
 */
#include "controls/Spinner.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/SpinnerParts.h"
#include "ui/Beep.h"
#include "util/DelphiFormat.h"
#include "util/DelphiParse.h"
#include "util/FormatSettings.h"
#include "util/MyMath.h"
#include "util/MyString.h"

namespace Vcl::Ixenctrls {

namespace {
// The end of a wheel gesture is reported after this pause (and a new wheel unit taken after it).
constexpr unsigned kWheelPauseMs = 100;
// One notch of a classic wheel.
constexpr int kWheelNotch = 120;
}  // namespace

// Focus is proxied to the edit, and both children are filtered so tooltips can be held back while
// holding. The start size is three edit heights wide.
TSpinner::TSpinner(QWidget* parent)
    : QWidget(parent), edit_(new detail::SpinnerEdit(this)), button_(new detail::SpinnerButton(this)) {
    setObjectName(QStringLiteral("TSpinner"));
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(this);
    button_->installEventFilter(this);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int h = edit_->sizeHint().height();
    resize(3 * h, h);
    UpdateEdit();
}

// The edit goes first, while the spinner is whole: the base class's
// destructor would take the focus from it and its handler would reach a
// spinner already taken apart.
TSpinner::~TSpinner() {
    // Both timers are stopped first, since their callbacks capture this and would otherwise run on
    // a destroyed spinner.
    StopWheelTimer();
    if (endTimer_) platform::Time().stopTimer(endTimer_);
    setFocusProxy(nullptr);
    delete edit_;
    delete button_;
}

// ---- position and value ----

void TSpinner::SetPosition(int p) {
    // holdStartPosition_ takes the new value even when a gesture keeps it from showing, so a later
    // cancel reports the owner's latest position.
    if (limitPosition_) p = range_.Clamp(p);
    holdStartPosition_ = p;
    // A gesture keeps its position to its end, when the owner compares it with what it holds then.
    if (!reporting_ && (wheelTimerRunning_ || holding_ != 0)) return;
    if (p != position_)
        ChangePosition(p);
    else if (reporting_)
        UpdateEditCheck();  // typed text otherwise waits for its end
}

void TSpinner::ChangePosition(int p) {
    position_ = p;
    ShowPosition();
    Change();
}

void TSpinner::Change() {
    if (OnChange) OnChange(this);
}

void TSpinner::Scroll(TScrollCode code, int& p) {
    if (OnScroll) OnScroll(this, code, p);
}

// A minimum above the maximum drags the maximum along; with range 0..10, SetMin(20) gives 20..20.
// The position is set again, which clamps it only when limitPosition_ is on.
void TSpinner::SetMin(int v) {
    range_.min = v;
    if (range_.max < v) range_.max = v;
    defaultPosition_ = range_.Clamp(defaultPosition_);
    SetPosition(position_);
}

void TSpinner::SetMax(int v) {
    range_.max = v;
    if (range_.min > v) range_.min = v;
    defaultPosition_ = range_.Clamp(defaultPosition_);
    SetPosition(position_);
}

void TSpinner::SetDefaultPosition(int p) { defaultPosition_ = p; }

// Zero is ignored: the drag factor in ButtonMoved divides by increment_.
void TSpinner::SetIncrement(int v) {
    if (v != 0) increment_ = v;
}

void TSpinner::SetLimitPosition(bool on) { limitPosition_ = on; }

// Turning the reset off also disarms a right press already waiting for its release.
void TSpinner::SetRMBResetDefault(bool on) {
    rmbResetDefault_ = on;
    if (!on) resetArmed_ = false;
}

// Zero is refused because GetPosition divides by the multiplier; non-finite values are refused
// too.
void TSpinner::SetValueMultiplier(long double v) {
    if (v == valueMultiplier_ || v == 0 || !std::isfinite(v)) return;
    valueMultiplier_ = v;
    ShowPosition();
}

void TSpinner::SetValueOffset(long double v) {
    if (v == valueOffset_ || !std::isfinite(v)) return;
    valueOffset_ = v;
    ShowPosition();
}

long double TSpinner::GetValue() const { return position_ * valueMultiplier_ + valueOffset_; }

void TSpinner::SetValue(long double v) { SetPosition(GetPosition(v)); }

// The position is rounded half up and always clamped to the range, whatever limitPosition_ says.
// Example: multiplier 0.5, offset 10, value 11.3 gives (1.3 / 0.5) = 2.6, so position 3.
int TSpinner::GetPosition(long double v) const {
    const long double r = MyMath::floatroundl((v - valueOffset_) / valueMultiplier_, MyMath::FloatRoundHalfUp);
    if (std::isnan(r)) return position_;  // no position stands for it
    if (r < range_.min) return range_.min;
    if (r > range_.max) return range_.max;
    return static_cast<int>(r);
}

// On a parse failure p is left as it was and false is returned.
bool TSpinner::GetPosition(const std::string& text, int& p) const {
    long double v = 0;
    if (!util::TryStrToFloat(MyString::TextRetreiveFloatW(text), v, util::FormatSettings())) return false;
    p = GetPosition(v);
    return true;
}

bool TSpinner::GetIncrement(int key, Qt::KeyboardModifiers shift, TScrollCode& code, int& step) const {
    return detail::KeyIncrement(key, shift, increment_, largeIncrement_, code, step);
}

void TSpinner::SetFormat(const std::string& picture) {
    format_ = picture;
    ShowPosition();
}

// ---- the edit ----

void TSpinner::UpdateEdit() {
    // The edit is marked unmodified, so the shown text no longer counts as typed.
    edit_->setText(QString::fromStdString(util::FormatFloat(format_, GetValue())));
    edit_->setModified(false);
}

void TSpinner::UpdateEditCheck() {
    if (GetEdited()) UpdateEdit();
}

// Typed text waits for the installer's Enter, his leaving the edit or his Esc; the owner's own handler of
// its end replaces it.
void TSpinner::ShowPosition() {
    if (!GetEdited() || reporting_) UpdateEdit();
}

void TSpinner::SetEdited(bool modified) { edit_->setModified(modified); }

bool TSpinner::GetEdited() const { return edit_->isModified(); }

// Text that does not parse beeps and ends at the current position; DoScroll then sees no change
// and UpdateEditCheck rewrites the edit, dropping the bad text. Either way the result is reported
// as one scEndScroll.
void TSpinner::EditApply() {
    int p = position_;
    if (!GetPosition(Text(), p)) {
        p = position_;
        ui::DefaultBeep();
    }
    DoScroll(scEndScroll, p);
}

// Returns true only when there was typed text to apply.
bool TSpinner::EditValidatePos() {
    if (!GetEdited()) return false;
    EditApply();
    return true;
}

// Unparsable text leaves p at the current position, so nothing changes; no OnScroll report is
// made.
void TSpinner::SetText(const std::string& text) {
    int p = position_;
    GetPosition(text, p);
    SetPosition(p);
}

std::string TSpinner::Text() const { return edit_->text().toStdString(); }

// The wheel unit goes back to a full notch, so the next wheel use measures it again.
void TSpinner::EditFocusLost() {
    wheelUnit_ = kWheelNotch;
    if (!isEnabled()) return;  // greyed: the greying ends the change (changeEvent)
    EditValidatePos();
    EndKeyHold();  // the key's release goes to the edit that has the focus now
}

// ---- a change in progress ----

bool TSpinner::ChangeInProgress() const { return !reporting_ && (GetEdited() || wheelTimerRunning_ || holding_ != 0); }

// Typed text is applied first, then a pending wheel end. A held key or button gets one scEndScroll
// at the current position, after which the hold and any drag are cleared.
void TSpinner::EndChange() {
    EditValidatePos();
    if (wheelTimerRunning_) EndWheelGesture();
    if (holding_ == 0) return;
    button_->StopRepeat();
    DoScroll(scEndScroll, position_);
    SetHolding(0);
    StopDrag();
}

// A greyed spinner takes no more input, so no release or Enter would end the change: it ends on the window's
// next turn, so the owner's handler (which may ask or warn in a modal box) never runs inside whatever greyed it.
void TSpinner::changeEvent(QEvent* e) {
    // endTimer_ keeps a single end pending; the callback checks again because a re-enabled spinner
    // ends its change the normal way.
    QWidget::changeEvent(e);
    if (e->type() != QEvent::EnabledChange || isEnabled() || endTimer_ || !ChangeInProgress()) return;
    endTimer_ = platform::Time().startTimer(0, false, [this] {
        endTimer_ = 0;
        if (!isEnabled()) EndChange();
    });
}

// ---- scrolling ----

void TSpinner::SpinClick(TScrollCode code, int delta, bool fromWheel) {
    if (isEnabled()) DoScroll(code, CheckPosition(position_, delta), fromWheel);
}

// reporting_ stays true for the whole call, so SetPosition from the owner's handler takes effect
// and rewrites the edit. A key or button step first ends a running wheel gesture, so that end is
// not reported after steps of another gesture.
void TSpinner::DoScroll(TScrollCode code, int p, bool fromWheel) {
    const QScopedValueRollback reporting(reporting_, true);
    if (code != scEndScroll && !fromWheel && wheelTimerRunning_) EndWheelGesture();
    p = CheckPosition(p, 0);
    // Kept to tell whether the owner's handler changed p.
    const int chosen = p;
    if (code == scEndScroll) endFlag_ = true;
    else if (code != scPosition) endFlag_ = false;
    if ((code == scPosition || code == scEndScroll) && drag_) button_->setCursor(Qt::ArrowCursor);
    Scroll(code, p);
    // scPosition is always followed by its own scEndScroll, with p as the first handler left it.
    if (code == scPosition) {
        endFlag_ = true;
        gestureOpen_ = true;
        Scroll(scEndScroll, p);
    }
    gestureOpen_ = !endFlag_;
    cancelled_ = false;
    // Example: chosen 7 and the handler sets 5; this goes through SetPosition, so limitPosition_
    // can clamp the owner's value, while an untouched 7 goes straight to ChangePosition.
    if (p == position_) UpdateEditCheck();
    else if (p == chosen) ChangePosition(p);
    else SetPosition(p);
    if (endFlag_) holdStartPosition_ = p;
}

// The first bit starts a hold, applying typed text first and noting the start position. Clearing
// every bit ends it and makes the current position the new start.
void TSpinner::SetHolding(unsigned bits) {
    if (holding_ == 0) {
        if (bits == 0) return;
        EditValidatePos();
        holdStartPosition_ = position_;
        holding_ = bits;
    } else if (bits == 0) {
        holding_ = 0;
        holdStartPosition_ = position_;
    } else {
        holding_ &= bits;  // only removes: a source added meanwhile is not recorded
    }
}

void TSpinner::StopDrag() {
    if (!drag_) return;
    drag_.reset();
    button_->unsetCursor();
}

// ---- keys ----

void TSpinner::KeyDown(int key, Qt::KeyboardModifiers shift) {
    // lastShift_ is kept for later button clicks. Every press, repeats included, steps again under
    // one key hold. Esc during a button hold reports the start position with cancelled_ true,
    // which DoScroll clears after the handlers.
    lastShift_ = shift;
    TScrollCode code;
    int step;
    if (GetIncrement(key, shift, code, step)) {
        SetHolding(holding_ | kHoldKey);
        SpinClick(code, step, false);
    } else if (key == Qt::Key_Escape && (holding_ & kHoldButton)) {
        button_->StopRepeat();
        cancelled_ = true;
        DoScroll(scEndScroll, holdStartPosition_);
        SetHolding(holding_ & ~kHoldButton);
        StopDrag();
    }
}

// Only the four spin keys end a key hold.
void TSpinner::KeyUp(int key, Qt::KeyboardModifiers) {
    const bool spinKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (spinKey) EndKeyHold();
}

void TSpinner::EndKeyHold() {
    if (!(holding_ & kHoldKey)) return;
    DoScroll(scEndScroll, position_);
    SetHolding(holding_ & ~kHoldKey);
}

void TSpinner::keyPressEvent(QKeyEvent* e) { KeyDown(e->key(), e->modifiers()); }

void TSpinner::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeated releases are ignored, so a held key stays one gesture.
    if (!e->isAutoRepeat()) KeyUp(e->key(), e->modifiers());
}

// ---- mouse on the button ----

void TSpinner::ButtonPressed(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers shift, QPoint pos) {
    // A left press starts the button hold and records the press point for the drag threshold. A
    // right press arms the reset only while the left button is up; with it down, the right button
    // cancels on release.
    if (!isEnabled()) return;
    if (button == Qt::LeftButton) {
        lastShift_ = shift;
        pressPoint_ = pos;
        SetHolding(holding_ | kHoldButton);
        resetArmed_ = false;
    } else if (button == Qt::RightButton && !(held & Qt::LeftButton)) {
        resetArmed_ = rmbResetDefault_;
    }
}

void TSpinner::ButtonClicked(bool up) {
    // A click that ends a drag is not a step; the modifiers are those recorded at the press.
    if (drag_) return;
    TScrollCode code;
    int step;
    if (GetIncrement(up ? Qt::Key_Up : Qt::Key_Down, lastShift_, code, step)) SpinClick(code, step, false);
}

void TSpinner::ButtonMoved(QPoint pos, QPoint globalPos) {
    // A drag starts once the pointer has moved the system drag distance vertically. Factor
    // example: Up step 10, sensitivity 2, increment 1 gives 20.
    if (!(holding_ & kHoldButton) || !isEnabled()) return;
    const QScreen* screen = button_->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    if (!drag_) {
        if (std::abs(pos.y() - pressPoint_.y()) < QApplication::styleHints()->startDragDistance()) return;
        button_->StopRepeat();
        TScrollCode code;
        int step = 0;
        GetIncrement(Qt::Key_Up, lastShift_, code, step);
        const long double factor = static_cast<long double>(step) * sensitivity_ / increment_;
        const int centre = button_->height() / 2;
        // The pointer moves onto the button's centre line; where the display
        // cannot move it, the reference line goes through the press point instead.
        const QPoint target(globalPos.x(), globalPos.y() + centre - pressPoint_.y());
        QCursor::setPos(target);
        const bool moved = QCursor::pos() == target;
        drag_.emplace(moved ? centre : pressPoint_.y(), factor);
        lastScreenY_ = moved ? target.y() : globalPos.y();
        button_->setCursor(Qt::SplitVCursor);
        return;
    }
    // After the start, each move either warps the pointer as the drag asks or tracks from the
    // hold's start position by the drag's delta.
    const detail::SpinnerDrag::Move m = drag_->PointerMoved(pos.y(), globalPos.y(), lastScreenY_, screenHeight);
    lastScreenY_ = globalPos.y();
    if (m.warp) {
        const QPoint target(globalPos.x(), m.warpScreenY);
        QCursor::setPos(target);
        if (QCursor::pos() == target) lastScreenY_ = target.y();
        else drag_->UndoWarp(m);  // the display keeps the pointer: count on without the jump
        return;
    }
    DoScroll(scTrack, CheckPosition(holdStartPosition_, m.delta));
}

void TSpinner::ButtonReleased(Qt::MouseButton button, Qt::MouseButtons held, QPoint pos) {
    // With the right button held, the left release cancels back to the start. A drag ends with
    // scPosition at its final delta, and a plain hold ends at the current position.
    if (button == Qt::LeftButton) {
        if (!(holding_ & kHoldButton)) return;
        if (held & Qt::RightButton) {
            cancelled_ = true;
            DoScroll(scEndScroll, holdStartPosition_);
        } else if (drag_) {
            DoScroll(scPosition, CheckPosition(holdStartPosition_, drag_->Delta(pos.y())));
        } else {
            DoScroll(scEndScroll, position_);
        }
        SetHolding(holding_ & ~kHoldButton);
        StopDrag();
    } else if (button == Qt::RightButton && resetArmed_) {
        resetArmed_ = false;
        DoScroll(scEndScroll, defaultPosition_);
    }
}

// ---- wheel ----

void TSpinner::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    bool stepped = false;
    const bool handled = DoMouseWheel(e->modifiers(), delta, e->position().toPoint(), stepped);
    // A step taken here ends the message: passed on, it would also scroll the
    // page under the pointer, and the next notch would land on another control.
    e->setAccepted(handled || stepped);
}

// Only OnMouseWheel can consume the event. A step is taken only with mouseWheelUse_ on and the
// pointer inside; a negative delta turns the Up code into the matching Down code.
bool TSpinner::DoMouseWheel(Qt::KeyboardModifiers shift, int delta, QPoint pos, bool& stepped) {
    stepped = false;
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    if (handled || delta == 0) return handled;
    bool ignored = false;
    if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, pos, ignored);
    if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, ignored);
    if (!mouseWheelUse_ || !rect().contains(pos)) return false;
    TScrollCode code;
    int step;
    if (!GetIncrement(Qt::Key_Up, shift, code, step)) return false;
    if (delta < 0) code = static_cast<TScrollCode>(code + 1);
    const platform::DWORD now = platform::GetTickCount();
    const platform::DWORD sincePrevious = now - lastWheelTime_;
    // The first message waits kWheelPauseMs. The second sets the interval to twice the gap, capped
    // at 100 (a 30 ms gap gives 60), and later messages reuse it.
    if (mouseWheelDelay_) {
        unsigned interval = wheelInterval_;
        if (!wheelTimerRunning_) {
            interval = kWheelPauseMs;
            wheelMessagesInGesture_ = 0;
        } else if (wheelMessagesInGesture_ == 1 && sincePrevious != 0) {
            interval = static_cast<unsigned>(std::min<platform::DWORD>(kWheelPauseMs, 2 * sincePrevious));
        }
        StartWheelTimer(interval);
    }
    // After a pause the unit becomes the message's size, at most a notch. With unit 120, step 1
    // and deltas of 40, two messages give no step and the third gives one; the remainder carries
    // over.
    if (!anyWheelYet_ || sincePrevious > kWheelPauseMs) wheelUnit_ = std::min(std::abs(delta), kWheelNotch);
    anyWheelYet_ = true;
    wheelAccumulator_ += delta;
    EditValidatePos();
    const std::int64_t steps = std::int64_t{wheelAccumulator_} * step / wheelUnit_;
    SpinClick(code, static_cast<int>(std::clamp<std::int64_t>(steps, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max())),
              true);
    wheelAccumulator_ %= wheelUnit_;
    lastWheelTime_ = now;
    ++wheelMessagesInGesture_;
    stepped = true;
    if (!mouseWheelDelay_) EndWheelGesture();
    return false;
}

// The old timer is stopped first so only one is ever pending; the interval is stored for the
// gesture's later messages.
void TSpinner::StartWheelTimer(unsigned intervalMs) {
    StopWheelTimer();
    wheelInterval_ = intervalMs;
    wheelTimerRunning_ = true;
    wheelTimer_ = platform::Time().startTimer(intervalMs, false, [this] {
        wheelTimer_ = 0;
        EndWheelGesture();
    });
}

void TSpinner::StopWheelTimer() {
    if (wheelTimer_) platform::Time().stopTimer(wheelTimer_);
    wheelTimer_ = 0;
    wheelTimerRunning_ = false;
}

// The timer stops before the report, so the end is reported once and ChangeInProgress no longer
// counts the wheel.
void TSpinner::EndWheelGesture() {
    StopWheelTimer();
    DoScroll(scEndScroll, position_);
}

// ---- layout, focus, hints ----

void TSpinner::SetStyle(TSpinnerStyle style) {
    style_ = style;
    AlignControls();
}

void TSpinner::SetAlignButton(TUDAlignButton side) {
    alignButton_ = side;
    AlignControls();
}

// Any alignment other than left or centre shows right-aligned.
void TSpinner::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    const Qt::Alignment h = alignment == taLeftJustify ? Qt::AlignLeft
                            : alignment == taCenter    ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
    edit_->setAlignment(h | Qt::AlignVCenter);
}

void TSpinner::SetAutoSize(bool on) {
    autoSize_ = on;
    AlignControls();
}

QSize TSpinner::sizeHint() const {
    const int h = edit_->sizeHint().height();
    return {3 * h, h};
}

// Only the ssAll style shows the button, 3/4 of the height wide: height 20, width 60 gives a
// 15-pixel button and a 45-pixel edit.
void TSpinner::AlignControls() {
    if (autoSize_) {
        const int h = edit_->sizeHint().height();
        if (height() != h) setFixedHeight(h);  // the resize comes back here
    }
    const int h = height();
    const int buttonWidth = style_ == ssAll ? std::min(h * 3 / 4, width()) : 0;
    const int editWidth = std::max(0, width() - buttonWidth);
    const int buttonX = alignButton_ == udLeft ? 0 : editWidth;
    button_->setGeometry(buttonX, 0, buttonWidth, h);
    button_->setVisible(buttonWidth > 0);
    edit_->setGeometry(alignButton_ == udLeft ? buttonWidth : 0, 0, editWidth, h);
}

void TSpinner::resizeEvent(QResizeEvent*) { AlignControls(); }

void TSpinner::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDblClick) OnDblClick(this);
}

// A new font changes the edit's size hint, so the edit takes the font and the layout is redone.
bool TSpinner::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && holding_) return true;  // no hint while holding
    if (e->type() == QEvent::FontChange) {
        edit_->setFont(font());
        AlignControls();
    }
    return QWidget::event(e);
}

// Tooltips on the edit and button are held back during a hold, as on the spinner itself.
bool TSpinner::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ToolTip && holding_) return true;
    return QWidget::eventFilter(watched, e);
}

}  // namespace Vcl::Ixenctrls
