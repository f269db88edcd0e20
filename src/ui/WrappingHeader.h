#pragma once
// A grid's column header whose captions wrap onto more lines where a column
// is narrower than its caption (the program sets column widths by rule, not
// by caption, and a translation may be longer than the column), the header
// growing to show every line. GUI thread only.
#include <QHeaderView>

namespace ui {

class WrappingHeader : public QHeaderView {
public:
    explicit WrappingHeader(QWidget* parent);
    QSize sizeHint() const override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// Gives the grid a wrapping column header in place of its own (before the
// grid's columns are sized), shown or hidden, clickable and highlighting as
// its own.
template <class Grid>
void WrapHeaderCaptions(Grid& grid) {
    auto* header = new WrappingHeader(&grid);
    const QHeaderView* own = grid.horizontalHeader();
    header->setSectionsClickable(own->sectionsClickable());
    header->setHighlightSections(own->highlightSections());
    const bool hidden = own->isHidden();
    grid.setHorizontalHeader(header);  // deletes its own
    header->setHidden(hidden);
}

}  // namespace ui
