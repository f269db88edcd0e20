#pragma once
// What the program's grids share: cells centred both ways whatever their
// item says, column widths worked out again whenever the grid is resized,
// and a grid set up read-only with one line per row. GUI thread only.
#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <cstddef>
#include <functional>

class QHeaderView;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace ui {

class FixedRowsView;

class CentredCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Calls fit now and after every resize of the grid.
void FitColumnsOnResize(QWidget& grid, std::function<void()> fit);
// Keeps the grid's columns at the widths rule(grid width) gives.
template <class Grid, class Rule>
void KeepColumnWidths(Grid& grid, Rule rule) {
    FitColumnsOnResize(grid, [&grid, rule] {
        const auto widths = rule(grid.width());
        for (std::size_t c = 0; c < widths.size(); ++c) grid.setColumnWidth(int(c), widths[c]);
    });
}

// A scrolling area filling the sheet (or the room its box layout leaves), its
// content laid out by the returned column: a page's rows never raise the
// window's minimum size.
QVBoxLayout* ScrollingColumn(QWidget& sheet);

// A list stands at least this many rows high below its column captions, whatever room its page has
// (a page with less room scrolls): a list showing one row reads as no list at all.
constexpr int kListRowsShown = 3;
// The view's row height and the height it needs for kListRowsShown rows under its shown header.
int ListRowHeight(const QAbstractItemView& view);
int ListMinimumHeight(const QAbstractItemView& view);
// Keeps the view's minimum height at ListMinimumHeight as its font and header change.
void ShowListRows(QAbstractItemView& view);

// Read-only, whole rows selected (one at a time unless `selection` says otherwise), no row header,
// one line per row, columns sized by the program (captions wrapping where a column is narrower than
// its caption).
void SetUpRecordGrid(QTableView& grid);
void SetUpRecordGrid(FixedRowsView& grid,
                     QAbstractItemView::SelectionMode selection = QAbstractItemView::SingleSelection);

}  // namespace ui
