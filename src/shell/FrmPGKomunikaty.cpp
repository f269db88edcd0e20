#include "shell/FrmPGKomunikaty.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"
#include "ui/FixedRowsView.h"
#include "ui/GridCells.h"

namespace {

// The form's caption: "Messages history".
constexpr std::int32_t kFormTag = 15;
constexpr QSize kDesignedSize(640, 360);
// A date and time fit the 120-pixel column at this size.
constexpr int kFontPoints = 8;

// A message longer than its column reads from its start, cut short with "…"
// (the other columns show their texts whole, a date running into the margins).
class MessageCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideRight;
    }
};

}  // namespace

TFrmPGKomunikaty::TFrmPGKomunikaty(QWidget* owner, TMessageHistoryModel::Entries& entries)
    : QDialog(owner), history_(entries, this) {
    setObjectName(QStringLiteral("FrmPGKomunikaty"));
    ui::SetTag(this, kFormTag);
    setModal(false);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    sgridHistoriaKomunikatow = new ui::FixedRowsView(this);
    // "Oscilloscope time" is wider than its 100-pixel column: it wraps. Several messages at once can be
    // selected, unlike in the other record grids.
    ui::SetUpRecordGrid(*sgridHistoriaKomunikatow, QAbstractItemView::ExtendedSelection);
    sgridHistoriaKomunikatow->setModel(&history_);
    sgridHistoriaKomunikatow->setObjectName(QStringLiteral("sgridHistoriaKomunikatow"));
    sgridHistoriaKomunikatow->setTextElideMode(Qt::ElideNone);
    sgridHistoriaKomunikatow->setItemDelegateForColumn(TMessageHistoryModel::colText,
                                                       new MessageCell(sgridHistoriaKomunikatow));
    QFont font = sgridHistoriaKomunikatow->font();
    font.setPointSize(kFontPoints);
    sgridHistoriaKomunikatow->setFont(font);
    sgridHistoriaKomunikatow->installEventFilter(this);
    column->addWidget(sgridHistoriaKomunikatow);
    fitColumns();
}

void TFrmPGKomunikaty::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPGKomunikaty::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgridHistoriaKomunikatow && event->type() == QEvent::Resize) fitColumns();
    return QDialog::eventFilter(watched, event);
}

void TFrmPGKomunikaty::fitColumns() {
    ui::FixedRowsView* grid = sgridHistoriaKomunikatow;
    grid->setColumnWidth(0, kNumberWidth);
    grid->setColumnWidth(1, kTimeWidth);
    grid->setColumnWidth(3, kLastWidth);
    grid->setColumnWidth(2, grid->width() - kNumberWidth - kTimeWidth - kLastWidth - kScrollBarRoom);
}
