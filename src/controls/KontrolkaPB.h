#pragma once
// TKontrolkaPB: one readings item: an optional small picture (the bar), the
// reading's name and its value text in one row, the columns sized by weight.
// GUI thread only.
#include <QFrame>
#include <QLabel>
#include <functional>

class QPainter;

namespace Vcl::Ixenctrls {

// The two column weights, typed apart: callers name them in either order.
struct ValueWeight {
    double weight;
};
struct NameWeight {
    double weight;
};

// The alarm look of a reading's name (a switched-off injector): bold, struck
// out and red; off gives the plain black name back.
void ShowAlarmLook(QLabel* name, bool on);

class TKontrolkaPB : public QFrame {
    Q_OBJECT

public:
    TKontrolkaPB(QWidget* owner, ValueWeight value, NameWeight name);
    TKontrolkaPB(QWidget* owner, NameWeight name, ValueWeight value) : TKontrolkaPB(owner, value, name) {}

    void SetHint(const QString& text);
    // The value text; unchanged text is not set again (no repaint).
    void SetCaption(const QString& text);
    QString Caption() const { return value_->text(); }
    void SetName(const QString& text);
    QString Name() const { return name_->text(); }
    void SetFontHeight(int h);
    int NameWidth() const { return nameWidth_; }
    void SetAlarm(bool on);
    bool Alarm() const { return alarm_; }
    // Shows or hides the bar in a column of min(size, item height), centred.
    void ShowBar(bool show, int size);
    int BarColumnWidth() const { return barColumn_; }
    // The room of the name's text (its column less its left margin) in an
    // item this wide without its bar, before the item is laid out at it.
    int NameRoomAt(int itemWidth) const;
    int BarTopMargin() const { return barTop_; }
    int BarBottomMargin() const { return barBottom_; }

    bool ClickableName = false;    // the pointer is a hand over the name's text
    bool BarNotClickable = false;  // the pointer stays an arrow over the bar
    // Owner data: the reading shown and whether it has an oscilloscope trace.
    int ReadingId = 0;
    bool NoTrace = false;

    // The bar's events.
    std::function<void(TKontrolkaPB* sender, QPainter& painter, QRect rect)> OnBarPaint;
    std::function<void(TKontrolkaPB* sender)> OnBarClick;
    std::function<void(TKontrolkaPB* sender, Qt::MouseButton button, QPoint pos)> OnBarMouseDown;

    QLabel* NameLabel() const { return name_; }
    QLabel* ValueLabel() const { return value_; }
    QWidget* Bar() const { return bar_; }
    // Changes of the value text (to see that unchanged text is not set again).
    int CaptionChanges() const { return captionChanges_; }

    // The item's margins: left and right 2, top and bottom 0; the name's left margin 3, the value's right margin 2.
    static constexpr int kSideMargin = 2;
    static constexpr int kNameLeftMargin = 3;
    static constexpr int kValueRightMargin = 2;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayoutColumns();
    // The name column's share of the width left beside the bar.
    int NameColumn(int rest) const;

    QWidget* bar_;
    QLabel* name_;
    QLabel* value_;
    double valueWeight_, nameWeight_;
    int nameWidth_ = 0;
    int barColumn_ = 0;
    int barTop_ = 0, barBottom_ = 0;
    bool alarm_ = false;
    int captionChanges_ = 0;
};

}  // namespace Vcl::Ixenctrls
