#pragma once
// The header of a TMyListView: draws each column's sort arrow, check box and
// split button and turns clicks on them into the list view's events.
#include <QHeaderView>

namespace Vcl::Ixenctrls {

class TMyListView;

class MyListHeader : public QHeaderView {
public:
    explicit MyListHeader(TMyListView* owner);

    // Where a section's check box and split button lie, in header coordinates.
    QRect CheckBoxRect(int logicalIndex) const;
    QRect SplitButtonRect(int logicalIndex) const;

    static constexpr int kSplitButtonWidth = 16;
    static constexpr int kCheckBoxSize = 13;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TMyListView* owner_;
};

}  // namespace Vcl::Ixenctrls
