/*
 * Collects the program's shared grid helpers: a delegate that centres cells, event filters that
 * rerun column fitting on resize and keep a list tall enough for kListRowsShown rows, a scroll
 * area for a sheet's content, and the read-only record grid setup. Row and header sizes are read
 * from a FixedRowsView or a QTableView, and a font-based fallback is used for other views. Each
 * filter is a child of the widget it watches, so it is deleted with that widget.
 */
#include "ui/GridCells.h"

#include <QEvent>
#include <algorithm>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/FixedRowsView.h"
#include "ui/WrappingHeader.h"

namespace ui {

void CentredCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base class has filled in the option, so it overrides any alignment the item's
    // data gave.
    option->displayAlignment = Qt::AlignCenter;
}

namespace {

class ResizeFilter : public QObject {
public:
    ResizeFilter(QWidget& grid, std::function<void()> fit)
        : QObject(&grid), grid_(grid), fit_(std::move(fit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the resize reach the grid as usual, and the fit runs alongside it.
        if (watched == &grid_ && event->type() == QEvent::Resize) fit_();
        return false;
    }

private:
    QWidget& grid_;
    std::function<void()> fit_;
};

}  // namespace

void FitColumnsOnResize(QWidget& grid, std::function<void()> fit) {
    fit();
    // Each call adds another filter, so calling this twice on one grid runs both fits on every
    // resize.
    grid.installEventFilter(new ResizeFilter(grid, std::move(fit)));
}

int ListRowHeight(const QAbstractItemView& view) {
    // FixedRowsView is tested first; views that are neither type fall back to the height of one
    // line of their font.
    if (const auto* fixed = qobject_cast<const FixedRowsView*>(&view)) return fixed->rowHeight();
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->verticalHeader()->defaultSectionSize();
    return view.fontMetrics().height();
}

namespace {

const QHeaderView* ColumnHeader(const QAbstractItemView& view) {
    if (const auto* fixed = qobject_cast<const FixedRowsView*>(&view)) return fixed->horizontalHeader();
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
    return nullptr;
}

// Follows the view's font and header: the minimum is set again whenever either may have changed.
class ListRowsFilter : public QObject {
public:
    explicit ListRowsFilter(QAbstractItemView& view) : QObject(&view), view_(view) {}
    void Apply() {
        const int height = ListMinimumHeight(view_);
        // Setting the minimum only on a change avoids a layout request on every resize that leaves
        // it the same.
        if (view_.minimumHeight() != height) view_.setMinimumHeight(height);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter watches both the view and its header, so a header resize or font change also
        // recomputes the minimum.
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::Show)
            Apply();
        return false;
    }

private:
    QAbstractItemView& view_;
};

}  // namespace

int ListMinimumHeight(const QAbstractItemView& view) {
    const QHeaderView* header = ColumnHeader(view);
    const int headerHeight =
        header && !header->isHidden() ? std::max(header->height(), header->sizeHint().height()) : 0;
    return 2 * view.frameWidth() + headerHeight + kListRowsShown * ListRowHeight(view);
}

void ShowListRows(QAbstractItemView& view) {
    auto* filter = new ListRowsFilter(view);
    view.installEventFilter(filter);
    // The filter is installed on the header the view has at this moment. A header set later is not
    // watched.
    if (const QHeaderView* header = ColumnHeader(view)) const_cast<QHeaderView*>(header)->installEventFilter(filter);
    filter->Apply();
}

QVBoxLayout* ScrollingColumn(QWidget& sheet) {
    // A sheet another part has laid out already keeps its layout (a widget takes one layout only): the
    // area joins it and takes the room left.
    auto* outer = qobject_cast<QBoxLayout*>(sheet.layout());
    if (!outer) {
        outer = new QVBoxLayout(&sheet);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    auto* area = new QScrollArea(&sheet);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    area->setWidget(content);
    // A stretch of 1 gives the area whatever room the existing layout's other items leave.
    outer->addWidget(area, 1);
    return new QVBoxLayout(content);
}

namespace {

void SetUpReadOnlyRows(QAbstractItemView& grid, QHeaderView& columns, QAbstractItemView::SelectionMode selection) {
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(selection);
    // Fixed sections keep the widths the program sets; the user cannot drag them.
    columns.setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace

void SetUpRecordGrid(QTableView& grid) {
    WrapHeaderCaptions(grid);
    ShowListRows(grid);
    SetUpReadOnlyRows(grid, *grid.horizontalHeader(), QAbstractItemView::SingleSelection);
    grid.setWordWrap(false);
    grid.verticalHeader()->setVisible(false);
    // Word wrap off and a fixed hidden row header keep every row at the header's default height,
    // which ListRowHeight reports.
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void SetUpRecordGrid(FixedRowsView& grid, QAbstractItemView::SelectionMode selection) {
    WrapHeaderCaptions(grid);
    ShowListRows(grid);
    // FixedRowsView has no row header and draws one line per row itself, so only the shared steps
    // apply.
    SetUpReadOnlyRows(grid, *grid.horizontalHeader(), selection);
}

}  // namespace ui
