#pragma once
// The two parts a TSpinner owns: its edit (typed-character filter, keys passed
// to the spinner, select-all on the first click) and its up-down button
// (clicks with auto-repeat, mouse passed to the spinner for drag and reset).
#include <QLineEdit>
#include <QWidget>

#include "platform/Time.h"

namespace Vcl::Ixenctrls {
class TSpinner;
}

namespace Vcl::Ixenctrls::detail {

class SpinnerEdit : public QLineEdit {
public:
    explicit SpinnerEdit(TSpinner* owner);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TSpinner* owner_;
    // A first click selected all; moves reach the edit after the drag threshold.
    bool waitingForDrag_ = false;
    QPoint pressPoint_;
};

class SpinnerButton : public QWidget {
public:
    explicit SpinnerButton(TSpinner* owner);
    ~SpinnerButton() override;

    // Holding the left button repeats the click: first after kRepeatDelayMs, then every kRepeatMs.
    static constexpr unsigned kRepeatDelayMs = 400;
    static constexpr unsigned kRepeatMs = 100;
    void StopRepeat();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Repeat();

    TSpinner* owner_;
    int pressedHalf_ = 0;  // 1 upper, -1 lower, 0 none
    platform::TimeSource::TimerId repeatTimer_ = 0;
};

}  // namespace Vcl::Ixenctrls::detail
