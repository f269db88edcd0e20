#pragma once
// TKontrolkaCW: the injection-time item of one cylinder: two readings items
// side by side (petrol, gas) and at the right a narrow red mark holding a
// check box (the cylinder's gas injector switched on). In alarm the check box
// gives way to the mark and the gas item's name shows the alarm.
#include <QCheckBox>
#include <QFrame>
#include <functional>

#include "controls/KontrolkaPB.h"

namespace Vcl::Ixenctrls {

class TKontrolkaCW : public QFrame {
    Q_OBJECT

public:
    static constexpr int kMarkWidth = 15;
    // The two items share the row 49 : 51; within each the name takes one third.
    static constexpr double kFirstShare = 0.49;

    explicit TKontrolkaCW(QWidget* owner);

    void SetHint(const QString& text);
    void SetFontHeight(int h);
    void SetAlarm(bool on);
    bool Alarm() const { return alarm_; }
    // Sets the tick without running the check box's click handler.
    void SetCheckedQuiet(bool state);
    bool Checked() const { return checkBox_->isChecked(); }

    TKontrolkaPB* First() const { return first_; }
    TKontrolkaPB* Second() const { return second_; }
    QCheckBox* CheckBox() const { return checkBox_; }
    QFrame* Mark() const { return mark_; }

    // The installer's click on the check box.
    std::function<void(TKontrolkaCW* item)> OnCheckClick;
    int Cylinder = 0;  // owner data: 1..8

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QFrame* mark_;
    QCheckBox* checkBox_;
    TKontrolkaPB* first_;
    TKontrolkaPB* second_;
    bool alarm_ = false;
    bool quiet_ = false;
};

}  // namespace Vcl::Ixenctrls
