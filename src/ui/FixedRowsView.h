#pragma once
// A read-only grid for a long, growing list of records: one line per row,
// every row of one height, columns under a column header. A row's place is
// worked out from its number alone, so the view keeps nothing per row (a
// table view keeps a row header entry for each, whose list is copied whole
// as it grows) and a row added costs the same at any length. Drawn as the
// program's table grids are (grid lines, whole rows selected); scrolls a
// whole row at a time; rows added in a burst give the scroll bar its new
// range once, when the event loop next runs. GUI thread only.
#include <QAbstractItemView>

class QHeaderView;

namespace ui {

class FixedRowsView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit FixedRowsView(QWidget* parent = nullptr);
    ~FixedRowsView() override;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    void setRootIndex(const QModelIndex& index) override;

    QHeaderView* horizontalHeader() const { return header_; }
    // Takes the header and deletes the one it had.
    void setHorizontalHeader(QHeaderView* header);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // The height of every row: a table's default row height in this style and font.
    int rowHeight() const { return rowHeight_; }
    // Makes the row current and the selection, as a click on it would.
    void selectRow(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool event(QEvent* event) override;

protected Q_SLOTS:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    int styleRowHeight() const;
    int rows() const;
    // The first shown row when the view is scrolled to the end.
    int lastTop() const;
    // The scroll bar's value, or while a range is pending, the value the bar will take with it.
    int firstShownRow() const;
    // Rows wholly inside the viewport, at least one.
    int rowsPerPage() const;
    int rowTop(int row) const;
    // The row at height y of the viewport, counting rows out of sight above and below (the first row
    // for a height above the content); rowAt is -1 outside the rows there are.
    int rowUnder(int y) const;
    int rowAt(int y) const;
    // A cell's rectangle in the viewport, less the grid lines on its right and bottom.
    QRect cellRect(int row, int column) const;
    // Gives the scroll bar the range of the rows there are, and the pending first row if any.
    void updateRowsBar();
    // Repaints and leaves the scroll bar's range to the next turn of the event loop.
    void rowsChanged();

    QHeaderView* header_ = nullptr;
    int rowHeight_ = 0;
    // The rows changed since the scroll bar last got its range; the row the view is scrolled to meanwhile.
    bool rowsBarPending_ = false;
    int pendingTop_ = 0;
};

}  // namespace ui
