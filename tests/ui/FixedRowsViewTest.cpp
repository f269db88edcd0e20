// The fixed-row grid: drawn as the table grid it stands in for, scrolled to
// the row made current (the newest row of a log), and a click or a key picks
// whole rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "ui/FixedRowsView.h"

namespace {

constexpr int kColumns = 3;

void Fill(QStandardItemModel& model, int rows) {
    model.setColumnCount(kColumns);
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem*> row;
        for (int c = 0; c < kColumns; ++c) row << new QStandardItem(QStringLiteral("row %1 cell %2").arg(r).arg(c));
        model.appendRow(row);
    }
}

template <class Grid>
void ShowGrid(Grid& grid, QAbstractItemModel& model) {
    grid.setModel(&model);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < kColumns; ++c) grid.setColumnWidth(c, 90 + 10 * c);
    grid.resize(340, 200);
    grid.show();
}

void Click(QAbstractItemView& grid, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(grid.viewport(), &event);
    }
}

TEST(FixedRowsView, DrawsAsATableGridWithItsRowHeaderHidden) {
    QStandardItemModel model;
    Fill(model, 4);
    QTableView table;
    table.verticalHeader()->hide();
    ShowGrid(table, model);
    ui::FixedRowsView grid;
    ShowGrid(grid, model);
    table.selectRow(2);
    grid.selectRow(2);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(), table.rowHeight(0));
    const QImage expected = table.grab().toImage(), actual = grid.grab().toImage();
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "the grid draws other pixels than the table";
}

TEST(FixedRowsView, ScrollsToTheRowMadeCurrentAndPicksWholeRows) {
    QStandardItemModel model;
    Fill(model, 200);
    ui::FixedRowsView grid;
    ShowGrid(grid, model);
    QApplication::processEvents();
    const QRect shown = grid.viewport()->rect();

    // The newest row, selected, comes into sight at the bottom; the rows added later extend the scroll bar.
    grid.selectRow(199);
    QApplication::processEvents();
    const QRect last = grid.visualRect(model.index(199, 0));
    EXPECT_TRUE(shown.contains(last)) << last.y();
    EXPECT_GT(last.bottom() + grid.rowHeight(), shown.bottom());
    EXPECT_EQ(grid.indexAt(last.center()), model.index(199, 0));
    const int range = grid.verticalScrollBar()->maximum();
    Fill(model, 1);
    QApplication::processEvents();
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), range + 1);

    // A click selects the whole row under it.
    const QModelIndex above = grid.indexAt(QPoint(last.center().x() + 100, last.center().y() - grid.rowHeight()));
    ASSERT_EQ(above.row(), 198);
    Click(grid, grid.visualRect(above).center());
    ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.selectionModel()->selectedRows().front().row(), 198);
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), kColumns);

    // Keys move the current row, and the view follows it to the top.
    for (const auto& [key, row] : std::initializer_list<std::pair<Qt::Key, int>>{{Qt::Key_Up, 197}, {Qt::Key_Home, 0}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        EXPECT_EQ(grid.currentIndex().row(), row);
    }
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid.indexAt(QPoint(5, 5)).row(), 0);
}

// Rows appended in a burst, each made current as a log does: the view follows the newest row at once, while
// the scroll bar gets its range once, when the event loop runs (each range set queues a call in the scroll
// area); the rows stay where they were drawn when the bar catches up, and a bar moved meanwhile keeps its
// place.
TEST(FixedRowsView, ABurstOfRowsIsFollowedAtOnceAndGivesTheScrollBarOneRange) {
    QStandardItemModel model;
    Fill(model, 10);
    ui::FixedRowsView grid;
    ShowGrid(grid, model);
    QApplication::processEvents();
    QScrollBar& bar = *grid.verticalScrollBar();
    int ranges = 0;
    QObject::connect(&bar, &QScrollBar::rangeChanged, [&ranges] { ++ranges; });
    const QRect shown = grid.viewport()->rect();
    const int page = shown.height() / grid.rowHeight();

    for (int i = 0; i < 100; ++i) {
        Fill(model, 1);
        grid.selectRow(model.rowCount() - 1);
        const QRect newest = grid.visualRect(model.index(model.rowCount() - 1, 0));
        ASSERT_TRUE(shown.contains(newest)) << "row " << model.rowCount() - 1 << " at " << newest.y();
        ASSERT_EQ(grid.indexAt(newest.center()).row(), model.rowCount() - 1);
    }
    EXPECT_EQ(ranges, 0);
    const QRect before = grid.visualRect(model.index(100, 0));
    const QImage drawn = grid.viewport()->grab().toImage();
    QApplication::processEvents();
    EXPECT_EQ(ranges, 1);
    EXPECT_EQ(bar.maximum(), 110 - page);
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_EQ(grid.visualRect(model.index(100, 0)), before);
    EXPECT_TRUE(grid.viewport()->grab().toImage() == drawn) << "the rows moved when the scroll bar caught up";

    // Rows removed (the view cannot stay scrolled past the end), then the bar moved before its range came.
    model.removeRows(0, 100);
    EXPECT_EQ(grid.indexAt(QPoint(5, 5)).row(), 10 - page);
    Fill(model, 100);
    bar.setValue(3);
    EXPECT_EQ(grid.indexAt(QPoint(5, 5)).row(), 3);
    QApplication::processEvents();
    EXPECT_EQ(bar.maximum(), 110 - page);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(grid.indexAt(QPoint(5, 5)).row(), 3);
}

std::vector<int> SelectedRows(const QAbstractItemView& grid) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> RowsFrom(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
}

// A range reaches rows scrolled out of sight: the row of its anchor above or below the viewport (a Shift
// click after scrolling) ends the range, not the first or last row shown.
template <class Grid>
void ExtendARangeFromARowOutOfSight(Grid& grid, QStandardItemModel& model) {
    ShowGrid(grid, model);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QApplication::processEvents();
    Click(grid, grid.visualRect(model.index(5, 1)).center());
    grid.scrollTo(model.index(150, 0));
    QApplication::processEvents();
    ASSERT_LT(grid.visualRect(model.index(5, 0)).bottom(), 0) << "the anchor's row is still in sight";
    Click(grid, grid.visualRect(model.index(150, 1)).center(), Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(grid), RowsFrom(5, 150));

    Click(grid, grid.visualRect(model.index(150, 1)).center());
    grid.scrollTo(model.index(0, 0));
    QApplication::processEvents();
    ASSERT_GT(grid.visualRect(model.index(150, 0)).top(), grid.viewport()->height());
    Click(grid, grid.visualRect(model.index(2, 1)).center(), Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(grid), RowsFrom(2, 150));
}

TEST(FixedRowsView, ARangeFromARowScrolledOutOfSightKeepsThatRowAsATableDoes) {
    QStandardItemModel model;
    Fill(model, 200);
    {
        SCOPED_TRACE("table view");
        QTableView table;
        table.verticalHeader()->hide();
        ExtendARangeFromARowOutOfSight(table, model);
    }
    SCOPED_TRACE("fixed-row grid");
    ui::FixedRowsView grid;
    ExtendARangeFromARowOutOfSight(grid, model);
}

}  // namespace
