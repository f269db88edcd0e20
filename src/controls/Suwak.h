#pragma once
// TSuwak: the vertical value slider of the calibration panel, -50..50 shown
// as value x 0.1. Moved with the mouse on its knob or with Up and Down (the
// owner forwards its key events); every change reaches the change callback.
// It takes the keyboard through a hidden 1 x 1 edit on its parent, made when
// it first draws. GUI thread only.
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/SliderBox.h"
#include "ui/VclColor.h"

class QLineEdit;
class QPainter;

namespace Vcl::Ixenctrls {

class TSuwak : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TSuwak* sender)>;

    // The slider's fixed width, and the track's distance from the bottom edge
    // and its length short of the height (room for the value text and the panel).
    static constexpr int kWidth = 74;
    static constexpr int kTrackBottomMargin = 34;
    static constexpr int kTrackLengthMargin = 58;

    explicit TSuwak(QWidget* parent = nullptr);
    ~TSuwak() override;

    int Position() const { return value_; }
    void SetPosition(int v);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    void NotifyChange();
    TNotifyEvent OnChange;

    // The owner's key events, forwarded.
    void KeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void KeyUp(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void KeyUp(Qt::KeyboardModifiers shift);

    // Each of red, green and blue plus delta, kept within 0..255 (system colours resolved first).
    static ui::TColor ShadeColor(ui::TColor color, int delta);

    // Geometry of the last paint (knob, track), as the map chart's slider record holds it.
    const SliderBox& Box() const { return box_; }
    QLineEdit* FocusEdit() const { return focusEdit_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void UpdateGeometry();
    void DrawBackground();
    void PaintScaleNumbers(QPainter& p) const;
    void CreateFocusEdit();

    QImage background_;
    QPointer<QLineEdit> focusEdit_;
    ui::TColor light_, base_, dark_;
    int minimum_ = -50;
    int maximum_ = 50;
    int value_ = 0;
    bool enabled_ = true;
    SliderBox box_;
};

}  // namespace Vcl::Ixenctrls
