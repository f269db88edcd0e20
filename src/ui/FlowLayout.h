#pragma once
// A row of controls that wraps: each control at its own size, left to right,
// and a new line where the next one would pass the right edge. Such a row
// asks for no more width than its widest control, so a page narrower than
// the row (long captions, a small screen) takes its controls on two lines
// rather than scroll sideways. GUI thread only.
#include <QLayout>
#include <QList>

namespace ui {

class FlowLayout : public QLayout {
public:
    FlowLayout() = default;
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The controls placed in the rectangle's width (only measured unless apply); the height they take.
    int arrange(const QRect& rect, bool apply) const;
    int gap() const;

    QList<QLayoutItem*> items_;
};

}  // namespace ui
