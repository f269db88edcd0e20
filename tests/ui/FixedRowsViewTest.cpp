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

void Click(ui::FixedRowsView& grid, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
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

}  // namespace
