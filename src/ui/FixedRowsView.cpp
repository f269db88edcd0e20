/*
 * A table view for flat models whose rows all share one height, taken from the style and font, so
 * row positions are computed rather than stored. The vertical scroll bar counts rows, and its
 * value is the first shown row; the horizontal bar and the owned QHeaderView work in pixels.
 * updateGeometries places the header above the viewport, and the header shares the view's model,
 * selection model and root index. Row-count changes go through rowsChanged, which marks the bar as
 * pending and queues one updateRowsBar; until that runs, firstShownRow reads pendingTop_, so
 * scrolling and painting already follow the new rows.
 */
#include "ui/FixedRowsView.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

namespace ui {

namespace {

// A cell gives its right and bottom pixel to the grid lines.
constexpr int kGridLine = 1;

}  // namespace

FixedRowsView::FixedRowsView(QWidget* parent) : QAbstractItemView(parent) {
    // Vertical scrolling goes per item, so the bar's value is a row number, which verticalOffset
    // turns into pixels.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    // Set before the header, since installing the header runs updateGeometries, and rowsPerPage
    // divides by rowHeight_.
    rowHeight_ = styleRowHeight();
    auto* header = new QHeaderView(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    setHorizontalHeader(header);
}

// The header and the model signal while the base classes take the view
// apart (the header is a child); by then the view's own handlers must not run.
FixedRowsView::~FixedRowsView() {
    disconnect(header_, nullptr, this, nullptr);
    if (QAbstractItemModel* m = model()) disconnect(m, nullptr, this, nullptr);
}

void FixedRowsView::setHorizontalHeader(QHeaderView* header) {
    // A null or already installed header is ignored; any other header replaces the previous one,
    // which is destroyed.
    if (!header || header == header_) return;
    delete header_;
    header_ = header;
    header_->setParent(this);
    header_->setFirstSectionMovable(false);
    if (model()) {
        header_->setModel(model());
        if (selectionModel()) header_->setSelectionModel(selectionModel());
    }
    // A resized column moves the grid's right edge and changes the horizontal bar's range.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(header_, &QHeaderView::sectionCountChanged, this, [this] { updateGeometries(); });
    connect(header_, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
    updateGeometries();
}

void FixedRowsView::setModel(QAbstractItemModel* model) {
    if (model == this->model()) return;
    if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
    // The header first: the view's new selection model is then the header's too.
    header_->setModel(model);
    QAbstractItemView::setModel(model);
    if (model) {
        // The view keeps nothing per row: a change of rows only moves the scroll bar and repaints.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(); });
    }
    // Runs for a null model too, so the bar range and the picture drop to no rows.
    rowsChanged();
}

void FixedRowsView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QAbstractItemView::setSelectionModel(selectionModel);
    header_->setSelectionModel(selectionModel);
}

void FixedRowsView::setRootIndex(const QModelIndex& index) {
    QAbstractItemView::setRootIndex(index);
    header_->setRootIndex(index);
    // Another root has its own row count.
    rowsChanged();
}

int FixedRowsView::columnWidth(int column) const { return header_->sectionSize(column); }

void FixedRowsView::setColumnWidth(int column, int width) { header_->resizeSection(column, width); }

int FixedRowsView::styleRowHeight() const {
    // As a table's row header sizes a row it was never told the size of.
    const int byStyle = style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, this);
    const int byFont = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // A 16-pixel font with a 4-pixel header margin gives 24, unless the style's default section is
    // taller.
    return std::max(byStyle, byFont);
}

void FixedRowsView::selectRow(int row) {
    if (!model() || row < 0 || row >= rows()) return;
    const QModelIndex first = model()->index(row, 0, rootIndex());
    const QModelIndex last = model()->index(row, model()->columnCount(rootIndex()) - 1, rootIndex());
    // The current index moves to the row's first cell without touching the selection, then the
    // whole row replaces any selection; rows outside 0 to rows()-1 are ignored.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

int FixedRowsView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// 100 rows with 20 per page give 80; fewer rows than a page give 0.
int FixedRowsView::lastTop() const { return std::max(0, rows() - rowsPerPage()); }

int FixedRowsView::firstShownRow() const {
    // Clamped because pendingTop_ was taken against the old row count.
    return rowsBarPending_ ? std::clamp(pendingTop_, 0, lastTop()) : verticalScrollBar()->value();
}

// Counts whole rows only, and at least one: a 250-pixel viewport with 24-pixel rows holds 10.
int FixedRowsView::rowsPerPage() const { return std::max(1, viewport()->height() / rowHeight_); }

int FixedRowsView::rowTop(int row) const { return (row - firstShownRow()) * rowHeight_; }

// Maps a viewport y to a model row: with row 5 first shown and 24-pixel rows, y 50 gives (120 +
// 50) / 24 = 7. Points above the first row give 0, and the result may lie past the last row, which
// rowAt checks.
int FixedRowsView::rowUnder(int y) const { return std::max(0, verticalOffset() + y) / rowHeight_; }

int FixedRowsView::rowAt(int y) const {
    if (y < 0) return -1;
    const int row = rowUnder(y);
    return row < rows() ? row : -1;
}

QRect FixedRowsView::cellRect(int row, int column) const {
    // Each cell loses its last column and row of pixels to the grid lines; the x already includes
    // the horizontal offset.
    return QRect(header_->sectionViewportPosition(column), rowTop(row), header_->sectionSize(column) - kGridLine,
                 rowHeight_ - kGridLine);
}

QRect FixedRowsView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex()) return {};
    return cellRect(index.row(), index.column());
}

void FixedRowsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.parent() != rootIndex()) return;
    // The target row may lie outside the bar's range; setValue and firstShownRow clamp it. With a
    // page of 10, PositionAtCenter on row 50 gives 45, and EnsureVisible on row 30 with row 10
    // first gives 21.
    const int row = index.row(), page = rowsPerPage(), first = firstShownRow();
    int top = first;
    switch (hint) {
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - page + 1; break;
    case PositionAtCenter: top = row - page / 2; break;
    case EnsureVisible:
        if (row < first) top = row;
        else if (row >= first + page) top = row - page + 1;
        break;
    }
    if (rowsBarPending_) {
        // The bar still has its old range, which may not reach the row yet.
        pendingTop_ = top;
        viewport()->update();
    } else {
        verticalScrollBar()->setValue(top);
    }
    // The column comes into sight as far as the viewport allows.
    const int left = header_->sectionPosition(index.column());
    const int right = left + header_->sectionSize(index.column());
    QScrollBar& bar = *horizontalScrollBar();
    if (left < bar.value()) bar.setValue(left);
    else if (right > bar.value() + viewport()->width()) bar.setValue(std::min(left, right - viewport()->width()));
}

QModelIndex FixedRowsView::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int column = header_->logicalIndexAt(point.x());
    if (row < 0 || column < 0 || !model()) return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex FixedRowsView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = rows(), columns = model() ? model()->columnCount(rootIndex()) : 0;
    if (count == 0 || columns == 0) return {};
    const QModelIndex current = currentIndex();
    // Without a current index, moves start from the first cell.
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : 0;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MoveLeft: --column; break;
    case MoveRight: ++column; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    case MovePageUp: row -= rowsPerPage(); break;
    case MovePageDown: row += rowsPerPage(); break;
    }
    // Every move is clamped, so MoveUp on row 0 stays there, and MovePageDown from row 95 of 100
    // with 10 rows per page lands on 99.
    return model()->index(std::clamp(row, 0, count - 1), std::clamp(column, 0, columns - 1), rootIndex());
}

int FixedRowsView::horizontalOffset() const { return header_->offset(); }

int FixedRowsView::verticalOffset() const { return firstShownRow() * rowHeight_; }

// No index counts as hidden; hidden columns are skipped only when painting.
bool FixedRowsView::isIndexHidden(const QModelIndex&) const { return false; }

void FixedRowsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!model() || !selectionModel()) return;
    const QRect r = rect.normalized();
    const int count = rows(), columns = model()->columnCount(rootIndex());
    if (count == 0 || columns == 0) return;
    // A range's corner may lie on a row scrolled out of sight (the anchor of a Shift click).
    const int top = std::min(rowUnder(r.top()), count - 1), bottom = std::min(rowUnder(r.bottom()), count - 1);
    int left = 0, right = columns - 1;
    // Row selection takes every column. Otherwise a point beyond the header's columns maps to the
    // last column on the right or to column 0 on the left, and min/max put moved columns in order.
    if (selectionBehavior() != SelectRows) {
        left = std::max(header_->logicalIndexAt(r.left()), 0);
        right = header_->logicalIndexAt(r.right());
        if (right < 0) right = columns - 1;
    }
    const QItemSelection selection(model()->index(top, std::min(left, right), rootIndex()),
                                   model()->index(bottom, std::max(left, right), rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion FixedRowsView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) continue;
        const int left = header_->sectionViewportPosition(range.left());
        const int right = header_->sectionViewportPosition(range.right()) + header_->sectionSize(range.right());
        // Clipped to the viewport: a range may span far more rows than are shown.
        const int top = std::max(rowTop(range.top()), shown.top() - rowHeight_);
        const int bottom = std::min(rowTop(range.bottom() + 1), shown.bottom() + rowHeight_);
        if (bottom > top) region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return region;
}

void FixedRowsView::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // The selection highlight then also covers the cell's decoration.
    option->showDecorationSelected = true;
}

void FixedRowsView::paintEvent(QPaintEvent* event) {
    const int columns = header_->count();
    const int count = rows();
    if (columns == 0 || count == 0 || !model()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    // The grid ends with the last column and the last row.
    const int gridRight = header_->length() - header_->offset() - kGridLine;
    const int gridBottom = rowTop(count) - kGridLine;
    // Dirty parts right of the last column or below the last row are cut off, and a dirty rect
    // lying wholly outside the grid ends the paint.
    QRect dirty = event->rect();
    dirty.setRight(std::min(dirty.right(), gridRight));
    dirty.setBottom(std::min(dirty.bottom(), gridBottom));
    if (!dirty.isValid()) return;
    const int top = rowUnder(dirty.top());
    const int bottom = std::min(rowUnder(dirty.bottom()), count - 1);
    int left = header_->visualIndexAt(dirty.left()), right = header_->visualIndexAt(dirty.right());
    if (left < 0) left = 0;
    // A dirty edge beyond the header maps to -1, which is read as the first or the last visual
    // column.
    if (right < 0) right = columns - 1;

    const QModelIndex current = currentIndex();
    // The focus frame is drawn only while the view or its viewport has focus.
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (int row = top; row <= bottom; ++row) {
        for (int visual = left; visual <= right; ++visual) {
            const int column = header_->logicalIndex(visual);
            if (header_->isSectionHidden(column)) continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            if (!index.isValid()) continue;
            QStyleOptionViewItem cell = option;
            cell.rect = cellRect(row, column);
            if (selectionModel() && selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
            // A disabled item is drawn with the disabled state and palette group even in an
            // enabled view.
            if (cell.state & QStyle::State_Enabled) {
                const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
                if (!enabled) cell.state &= ~QStyle::State_Enabled;
                cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focused && index == current) cell.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
        }
    }
    // Grid lines are drawn after all the cells, on each cell's last row and column of pixels, and
    // only across the dirty rect.
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    painter.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), kGridLine, Qt::SolidLine));
    for (int row = top; row <= bottom; ++row) {
        const int y = rowTop(row) + rowHeight_ - kGridLine;
        painter.drawLine(dirty.left(), y, dirty.right(), y);
    }
    for (int visual = left; visual <= right; ++visual) {
        const int column = header_->logicalIndex(visual);
        if (header_->isSectionHidden(column)) continue;
        const int x = header_->sectionViewportPosition(column) + header_->sectionSize(column) - kGridLine;
        painter.drawLine(x, dirty.top(), x, dirty.bottom());
    }
}

void FixedRowsView::scrollContentsBy(int dx, int dy) {
    // The bar moved (by the user) before a pending range came: the range then keeps its place.
    if (dy != 0 && rowsBarPending_) pendingTop_ = verticalScrollBar()->value();
    // Nothing is scrolled as pixels: the header follows the bar's value, and the whole viewport is
    // repainted.
    if (dx != 0) header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void FixedRowsView::updateGeometries() {
    if (!header_) return;
    // The header gets its preferred height, held within its minimum and maximum; a hidden header
    // takes none.
    int height = 0;
    if (!header_->isHidden())
        height = std::min(std::max(header_->minimumHeight(), header_->sizeHint().height()), header_->maximumHeight());
    // The top margin leaves room for the header, which is placed just above the viewport.
    setViewportMargins(0, height, 0, 0);
    const QRect shown = viewport()->geometry();
    header_->setGeometry(shown.left(), shown.top() - height, shown.width(), height);
    if (header_->isHidden()) QMetaObject::invokeMethod(header_, "updateGeometries");

    // Applies any pending row range now and clears the pending mark.
    updateRowsBar();
    QScrollBar& columnsBar = *horizontalScrollBar();
    columnsBar.setPageStep(shown.width());
    // The horizontal bar works in pixels: a 1000-pixel header in a 600-pixel viewport scrolls from
    // 0 to 400, by a quarter of the default section per step.
    columnsBar.setRange(0, std::max(0, header_->length() - shown.width()));
    columnsBar.setSingleStep(std::max(1, header_->defaultSectionSize() / 4));
    // Set after the range, so the header's offset matches the value the bar may have been clamped
    // to.
    header_->setOffset(columnsBar.value());
    QAbstractItemView::updateGeometries();
}

bool FixedRowsView::event(QEvent* event) {
    // A new font or style can change the row height, and with it the rows per page and the bar.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowHeight_ = styleRowHeight();
        updateGeometries();
    }
    return QAbstractItemView::event(event);
}

void FixedRowsView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    // Only rows under the root change the count the view shows.
    if (parent == rootIndex()) rowsChanged();
}

void FixedRowsView::reset() {
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void FixedRowsView::updateRowsBar() {
    // Read before the mark is cleared, so a pending top carries over to the bar, which clamps it
    // to the new range.
    const int top = firstShownRow();
    rowsBarPending_ = false;
    QScrollBar& bar = *verticalScrollBar();
    bar.setRange(0, lastTop());
    bar.setPageStep(rowsPerPage());
    bar.setSingleStep(1);
    bar.setValue(top);
}

void FixedRowsView::rowsChanged() {
    // Only the rows changed: the header and the margins stay as they are.
    viewport()->update();
    if (rowsBarPending_) return;
    // Each range the bar is given queues a call in the scroll area (to show or hide the bar), so a burst
    // of appends sets it once, when the event loop next runs; until then the view's row positions follow
    // the pending range (firstShownRow).
    rowsBarPending_ = true;
    pendingTop_ = verticalScrollBar()->value();
    // Queued with the view as context, so the call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // updateGeometries may already have applied the range and cleared the mark.
            if (rowsBarPending_) updateRowsBar();
        },
        Qt::QueuedConnection);
}

}  // namespace ui
