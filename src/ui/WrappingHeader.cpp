#include "ui/WrappingHeader.h"

#include <QAbstractItemModel>
#include <algorithm>

namespace ui {

namespace {

// Room enough for any number of lines a caption wraps onto.
constexpr int kUnboundedHeight = 10000;

}  // namespace

WrappingHeader::WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    setTextElideMode(Qt::ElideNone);
    // The height follows the widths: a column set narrower may need another line.
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

QSize WrappingHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!model()) return size;
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty()) return size;
    // As the header measures a caption: in bold, the look of a highlighted section.
    QFont font = this->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.rect = QRect(0, 0, sectionSize(logicalIndex), kUnboundedHeight);
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const int lines = metrics.boundingRect(QRect(0, 0, std::max(1, label.width()), kUnboundedHeight),
                                           int(Qt::AlignCenter | Qt::TextWordWrap), text)
                          .height();
    size.setHeight(std::max(size.height(), size.height() - metrics.height() + lines));
    return size;
}

QSize WrappingHeader::sizeHint() const {
    // Worked out anew each time: the base class keeps its hint until the
    // captions change, but here the widths change it too.
    QSize hint = QHeaderView::sizeHint();
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i)) hint.setHeight(std::max(hint.height(), sectionSizeFromContents(i).height()));
    return hint;
}

}  // namespace ui
