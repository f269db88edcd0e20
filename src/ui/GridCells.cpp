#include "ui/GridCells.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace ui {

void CentredCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignCenter;
}

namespace {

class ResizeFilter : public QObject {
public:
    ResizeFilter(QWidget& grid, std::function<void()> fit)
        : QObject(&grid), grid_(grid), fit_(std::move(fit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
    grid.installEventFilter(new ResizeFilter(grid, std::move(fit)));
}

void SetUpRecordGrid(QTableView& grid) {
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setWordWrap(false);
    grid.verticalHeader()->setVisible(false);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace ui
