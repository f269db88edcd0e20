/*
 * Implements a report list whose columns are objects that redraw the header when changed, and a
 * custom header that paints and hit-tests per-column marks. Each TMyListColumn setter that changes
 * a value calls the owner's ColumnsChanged. That call rebuilds captions, section sizes and resize
 * modes, and repaints the header. The header paints each section itself: style frame, caption
 * narrowed to leave room for the check box and split button, then sort triangle, check box and
 * split arrow. Mouse presses are tested against the same rectangles and routed to the list view's
 * DoOn… methods and callbacks. Column styles are a bit set that the view maps onto header
 * properties and also mirrors into the low 16 bits of a 32-bit header style word.
 */
#include "controls/MyListView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "controls/MyListHeader.h"

namespace Vcl::Ixenctrls {

// ---- columns ----

TMyListColumn* TMyListColumns::Add() {
    // The owner and index are set before the column is stored, so its setters can notify the view.
    // The index is the count before the push, so the first column gets 0.
    auto column = std::make_unique<TMyListColumn>();
    column->owner_ = owner_;
    column->index_ = Count();
    items_.push_back(std::move(column));
    // Rebuilds the header at once so the new column gets a section.
    owner_->ColumnsChanged();
    return items_.back().get();
}

TMyListColumn* TMyListColumns::Items(int index) const {
    // Out-of-range indices, including -1 from logicalIndexAt on a miss, yield nullptr and not an
    // exception.
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---- header ----

MyListHeader::MyListHeader(TMyListView* owner) : QHeaderView(Qt::Horizontal, owner), owner_(owner) {
    setObjectName(QStringLiteral("header"));
}

QRect MyListHeader::CheckBoxRect(int logicalIndex) const {
    const int x = sectionViewportPosition(logicalIndex);
    // Four pixels in from the section's left edge, centred vertically. The same rectangle is used
    // for painting and for hit-testing.
    return {x + 4, (height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize};
}

QRect MyListHeader::SplitButtonRect(int logicalIndex) const {
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    // The rightmost kSplitButtonWidth pixels of the section, full header height.
    return {right - kSplitButtonWidth, 0, kSplitButtonWidth, height()};
}

void MyListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const TMyListColumn* column = owner_->Columns().Items(logicalIndex);
    // Sections with no matching column, or empty paint rectangles, fall back to the stock header
    // painting.
    if (!column || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = column->Caption;
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.sortIndicator = QStyleOptionHeader::None;  // drawn below, for every column
    // A check box shows only when the column asks for one and the view's styles include
    // chsCheckboxes.
    const bool checkBox = column->ShowCheckBox() && (owner_->ColumnStyles() & ColumnStyle(chsCheckboxes));
    QRect textRect = rect;
    if (checkBox) textRect.setLeft(rect.left() + kCheckBoxSize + 6);
    if (column->SplitButton()) textRect.setRight(rect.right() - kSplitButtonWidth);
    // The painter state is saved because pen, brush and antialiasing are changed below and the
    // header reuses the painter for other sections.
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    QStyleOptionHeader label = opt;
    label.rect = textRect;
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (column->SortDirection() != updNone) {
        // A small triangle at the right of the caption, pointing the sort's way.
        const int cx = textRect.right() - 8, cy = rect.center().y();
        // For updUp, dir=−1 puts the base two pixels below centre and the apex two above, so the
        // triangle points up; updDown mirrors it.
        const int dir = column->SortDirection() == updUp ? -1 : 1;
        const QPoint tri[3] = {QPoint(cx - 4, cy - 2 * dir), QPoint(cx + 4, cy - 2 * dir), QPoint(cx, cy + 2 * dir)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawPolygon(tri, 3);
    }
    if (checkBox) {
        QStyleOptionButton box;
        box.rect = CheckBoxRect(logicalIndex);
        // Always drawn as enabled; only the on/off state follows the column.
        box.state = QStyle::State_Enabled | (column->Checked() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
    }
    if (column->SplitButton()) {
        const QRect split = SplitButtonRect(logicalIndex);
        painter->setPen(palette().color(QPalette::Mid));
        // Separator line at the split button's left edge.
        painter->drawLine(split.topLeft(), split.bottomLeft());
        QStyleOption drop;
        // Inset 3 pixels on each side so the arrow does not touch the separator or the section
        // edge.
        drop.rect = split.adjusted(3, 0, -3, 0);
        drop.palette = palette();
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &drop, painter, this);
    }
    painter->restore();
}

// Hit order: check box, then split button, then a plain column click. The first two return without
// the base handler, so those clicks neither sort nor start a drag.
void MyListHeader::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int index = logicalIndexAt(p);
    TMyListColumn* column = owner_->Columns().Items(index);
    if (column && e->button() == Qt::LeftButton) {
        if (column->ShowCheckBox() && (owner_->ColumnStyles() & ColumnStyle(chsCheckboxes)) &&
            CheckBoxRect(index).contains(p)) {
            owner_->DoOnColumnStateIconClick(column);
            return;
        }
        if (column->SplitButton() && SplitButtonRect(index).contains(p)) {
            owner_->DoOnColumnSplitButtonClick(column, SplitButtonRect(index));
            return;
        }
        // OnColumnClick fires only while sections are clickable, which chsButtons controls. The
        // base handler still runs afterwards.
        if (sectionsClickable() && owner_->OnColumnClick) owner_->OnColumnClick(owner_, column);
    } else if (column && e->button() == Qt::RightButton) {
        // Right clicks on a column report the click point and skip the base handler.
        if (owner_->OnColumnRightClick) owner_->OnColumnRightClick(owner_, column, p);
        return;
    }
    QHeaderView::mousePressEvent(e);
}

void MyListHeader::mouseDoubleClickEvent(QMouseEvent* e) {
    // Fires before the base handler, for any point in a column's section, including its marks.
    if (TMyListColumn* column = owner_->Columns().Items(logicalIndexAt(e->position().toPoint())))
        owner_->DoOnColumnDblClick(column);
    QHeaderView::mouseDoubleClickEvent(e);
}

// ---- list view ----

TMyListView::TMyListView(QWidget* parent) : QTreeWidget(parent), columns_(this) {
    setObjectName(QStringLiteral("TMyListView"));
    setRootIsDecorated(false);
    // The header must be replaced before the style and resize hookups below, which act on
    // header().
    setHeader(new MyListHeader(this));
    header()->setSortIndicatorShown(false);  // the columns' own arrows are drawn instead
    connect(header(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        // Keeps the column's Width equal to the dragged size, so a later ColumnsChanged does not
        // resize the section back.
        if (TMyListColumn* column = columns_.Items(index)) column->Width = size;
    });
    // headerStyle_ starts at 0 and the default styles are nonzero, so this first call applies the
    // styles.
    UpdateColumnStyles();
}

TMyListView::~TMyListView() = default;

void TMyListView::SetColumnStyles(TColumnHeaderStyles styles) {
    columnStyles_ = styles;
    UpdateColumnStyles();
}

void TMyListView::UpdateColumnStyles() {
    QHeaderView* h = header();
    // Returns when the low 16 bits already equal the styles, so repeated calls do nothing.
    if (!h || (headerStyle_ & 0xFFFFu) == columnStyles_) return;
    // Replaces the low 16 bits with the styles and keeps the high 16 bits.
    headerStyle_ = (headerStyle_ & 0xFFFF0000u) | columnStyles_;
    const auto has = [this](TColumnHeaderStyleBit bit) { return (columnStyles_ & ColumnStyle(bit)) != 0; };
    h->setSectionsClickable(has(chsButtons));
    h->setHighlightSections(has(chsHotTrack));
    h->setHidden(has(chsHidden));
    h->setSectionsMovable(has(chsDragDrop));
    ColumnsChanged();
}

void TMyListView::ColumnsChanged() {
    QHeaderView* h = header();
    const bool noSizing = columnStyles_ & ColumnStyle(chsNoSizing);
    // The column count is set first so every section index used below exists.
    setColumnCount(columns_.Count());
    QStringList captions;
    for (int i = 0; i < columns_.Count(); ++i) {
        TMyListColumn* column = columns_.Items(i);
        captions << column->Caption;
        // chsNoSizing locks every section; otherwise only columns whose MinWidth equals MaxWidth
        // are locked.
        h->setSectionResizeMode(i, noSizing || column->FixedWidth() ? QHeaderView::Fixed : QHeaderView::Interactive);
        // Fixed columns are sized to MinWidth. Other columns are resized only when the section
        // differs from Width, to avoid needless resize signals.
        if (column->FixedWidth()) h->resizeSection(i, column->MinWidth);
        else if (h->sectionSize(i) != column->Width) h->resizeSection(i, column->Width);
        // Per-column hook; the base version does nothing.
        DoOnColumnChange(column);
    }
    setHeaderLabels(captions);
    // Repaints the header, since the marks are drawn in paintSection and not carried by the
    // captions.
    h->viewport()->update();
}

void TMyListView::DoOnColumnChange(TMyListColumn*) {}

// These DoOn… methods forward to the callbacks when set and can be overridden by subclasses.
void TMyListView::DoOnColumnDblClick(TMyListColumn* column) {
    if (OnColumnDblClick) OnColumnDblClick(this, column);
}

void TMyListView::DoOnColumnStateIconClick(TMyListColumn* column) {
    if (OnColumnStateIconClick) OnColumnStateIconClick(this, column);
}

void TMyListView::DoOnColumnSplitButtonClick(TMyListColumn* column, QRect rect) {
    if (OnColumnSplitClick) OnColumnSplitClick(this, column, rect);
}

}  // namespace Vcl::Ixenctrls
