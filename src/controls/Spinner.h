#pragma once
// TSpinner: the numeric spin control of every numeric setting. It holds an
// integer position in [Min, Max] and shows the value position x
// ValueMultiplier + ValueOffset through a FormatFloat picture (quoted
// literals allowed, e.g. 0.0' bar'). The position changes by typing, by the
// arrow and page keys, the wheel, clicking or holding the button, dragging
// vertically on the button, and a right click on the button (back to
// DefaultPosition). Every step is reported through OnScroll with its scroll
// code, and every gesture ends with scEndScroll, on which the owner applies
// the value. The installer's change in progress is his until it ends: a
// position or picture set by code meanwhile never replaces it, and a spinner
// greyed in its middle ends it (the owner writes it or refuses it), so no
// change is dropped without its end. GUI thread only, like every widget.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "controls/ScrollCode.h"
#include "controls/SpinnerRules.h"
#include "platform/Time.h"

class QLineEdit;

namespace Vcl::Ixenctrls {

enum TSpinnerStyle { ssAll, ssEdit };
enum TUDAlignButton { udLeft, udRight };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

namespace detail {
class SpinnerEdit;
class SpinnerButton;
}  // namespace detail

class TSpinner : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TSpinner* sender)>;
    using TScrollEvent = std::function<void(TSpinner* sender, TScrollCode code, int& position)>;
    // The control's wheel event: sets handled to keep the spinner from stepping.
    using TMouseWheelEvent = std::function<void(TSpinner* sender, Qt::KeyboardModifiers shift, int delta,
                                                QPoint pos, bool& handled)>;
    using TMouseWheelUpDownEvent =
        std::function<void(TSpinner* sender, Qt::KeyboardModifiers shift, QPoint pos, bool& handled)>;

    explicit TSpinner(QWidget* parent = nullptr);
    ~TSpinner() override;

    int Position() const { return position_; }
    void SetPosition(int p);
    int Min() const { return range_.min; }
    void SetMin(int v);
    int Max() const { return range_.max; }
    void SetMax(int v);
    int DefaultPosition() const { return defaultPosition_; }
    void SetDefaultPosition(int p);
    int Increment() const { return increment_; }
    void SetIncrement(int v);  // 0 is ignored
    int LargeIncrement() const { return largeIncrement_; }
    void SetLargeIncrement(int v) { largeIncrement_ = v; }
    bool Wrap() const { return range_.wrap; }
    void SetWrap(bool on) { range_.wrap = on; }
    bool LimitPosition() const { return limitPosition_; }
    virtual void SetLimitPosition(bool on);
    bool RMBResetDefault() const { return rmbResetDefault_; }
    void SetRMBResetDefault(bool on);
    bool MouseWheelUse() const { return mouseWheelUse_; }
    void SetMouseWheelUse(bool on) { mouseWheelUse_ = on; }
    bool MouseWheelDelay() const { return mouseWheelDelay_; }
    void SetMouseWheelDelay(bool on) { mouseWheelDelay_ = on; }
    // Steps per pixel of a drag on the button (the mouse-drag factor).
    long double Sensitivity() const { return sensitivity_; }
    void SetSensitivity(long double v) { sensitivity_ = v; }
    long double ValueMultiplier() const { return valueMultiplier_; }
    void SetValueMultiplier(long double v);  // 0, NaN and infinities are ignored
    long double ValueOffset() const { return valueOffset_; }
    void SetValueOffset(long double v);      // NaN and infinities are ignored
    long double GetValue() const;
    void SetValue(long double v);
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& picture);
    TSpinnerStyle Style() const { return style_; }
    void SetStyle(TSpinnerStyle style);
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton side);
    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp, OnMouseWheelDown;
    TNotifyEvent OnDblClick;

    // Position of a typed text (false, p unchanged, when it is not a number)
    // and of a value (clamped to the range).
    bool GetPosition(const std::string& text, int& p) const;
    int GetPosition(long double v) const;
    void CheckPosition(int& p) const { p = range_.Clamp(p); }
    int CheckPosition(int p, int delta) const { return range_.Step(p, delta); }
    bool GetIncrement(int key, Qt::KeyboardModifiers shift, TScrollCode& code, int& step) const;

    // The edit text from the value; ...Check only when the user modified it.
    void UpdateEdit();
    void UpdateEditCheck();
    void SetEdited(bool modified);
    bool GetEdited() const;
    // Applies the typed text (scEndScroll); a text that is no number beeps and
    // is rewritten from the position.
    void EditApply();
    bool EditValidatePos();
    // The window text: setting parses it into the position; reading gives the edit's text.
    void SetText(const std::string& text);
    std::string Text() const;

    void SpinClick(TScrollCode code, int delta, bool fromWheel);
    // The one place where a position chosen by the user is applied.
    void DoScroll(TScrollCode code, int p, bool fromWheel = false);

    // Holding bits: 1 an arrow or page key is held, 2 the left button is held on the button.
    enum : unsigned { kHoldKey = 1, kHoldButton = 2 };
    void SetHolding(unsigned bits);
    unsigned GetHolding() const { return holding_; }
    void StopDrag();

    // The gesture as the owner's scroll handler sees it: the position when it
    // started, whether this call ends it, whether it was cancelled (the start
    // position is sent back), and whether an earlier call belonged to it.
    int GestureStartPosition() const { return holdStartPosition_; }
    bool IsFinal() const { return endFlag_; }
    bool IsCancelled() const { return cancelled_; }
    bool IsRepeat() const { return gestureOpen_; }

    // Key handling of the control; the edit passes every key to it.
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp(int key, Qt::KeyboardModifiers shift);

    QSize sizeHint() const override;

protected:
    virtual void Scroll(TScrollCode code, int& p);
    virtual void Change();
    void ChangePosition(int p);

    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class detail::SpinnerEdit;
    friend class detail::SpinnerButton;

    void AlignControls();
    // The edit's text from the position, but for typed text waiting for its end.
    void ShowPosition();
    // The installer's change not yet ended: typed text not yet applied, a wheel gesture whose end is still to
    // come, a key or the button held. While it lasts a position set by code does not replace it: typed text
    // stays (the code's position stands under it, as Esc shows), a gesture keeps its position and takes the
    // code's as its start. False while the spinner reports to its owner, whose handler sets what is shown.
    bool ChangeInProgress() const;
    // Ends the change in progress now, as its own end would: the typed text applied, the wheel gesture's or
    // the hold's end reported (scEndScroll).
    void EndChange();
    void EndKeyHold();
    // True when OnMouseWheel handled the message; stepped tells whether the spinner stepped.
    bool DoMouseWheel(Qt::KeyboardModifiers shift, int delta, QPoint pos, bool& stepped);
    void EndWheelGesture();
    void StartWheelTimer(unsigned intervalMs);
    void StopWheelTimer();

    // The button's mouse, in button coordinates.
    void ButtonPressed(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers shift, QPoint pos);
    void ButtonMoved(QPoint pos, QPoint globalPos);
    void ButtonReleased(Qt::MouseButton button, Qt::MouseButtons held, QPoint pos);
    void ButtonClicked(bool up);
    void EditFocusLost();

    detail::SpinnerEdit* edit_;
    detail::SpinnerButton* button_;

    detail::SpinnerRange range_;
    int position_ = 0;
    int defaultPosition_ = 0;
    int increment_ = 1;
    int largeIncrement_ = 10;
    bool limitPosition_ = false;
    bool rmbResetDefault_ = true;
    bool mouseWheelUse_ = true;
    bool mouseWheelDelay_ = true;
    long double sensitivity_ = 0.5L;
    long double valueMultiplier_ = 1.0L;
    long double valueOffset_ = 0.0L;
    std::string format_ = "0";
    TSpinnerStyle style_ = ssAll;
    TUDAlignButton alignButton_ = udRight;
    TAlignment alignment_ = taRightJustify;
    bool autoSize_ = false;

    unsigned holding_ = 0;
    int holdStartPosition_ = 0;
    QPoint pressPoint_;
    int lastScreenY_ = 0;
    std::optional<detail::SpinnerDrag> drag_;
    bool resetArmed_ = false;
    Qt::KeyboardModifiers lastShift_;
    bool endFlag_ = false;
    bool cancelled_ = false;
    bool gestureOpen_ = false;
    bool reporting_ = false;  // DoScroll runs: the owner's handler decides what is shown

    // The end of a change the greying interrupted, due on the window's next turn.
    platform::TimeSource::TimerId endTimer_ = 0;

    platform::TimeSource::TimerId wheelTimer_ = 0;
    bool wheelTimerRunning_ = false;
    unsigned wheelInterval_ = 100;
    int wheelAccumulator_ = 0;
    int wheelUnit_ = 120;
    int wheelMessagesInGesture_ = 0;
    platform::DWORD lastWheelTime_ = 0;
    bool anyWheelYet_ = false;
};

}  // namespace Vcl::Ixenctrls
