/*
 * Builds the non-modal log window as a margin-free grid that views the given log model directly,
 * with centred cells and fixed work-state column widths.
 */
#include "dialogs/FrmRejestrStanuPracy.h"

#include <QVBoxLayout>

#include "dialogs/RecordGridColumns.h"
#include "ui/ComponentTag.h"
#include "ui/FixedRowsView.h"
#include "ui/GridCells.h"

TFrmRejestrStanuPracy::TFrmRejestrStanuPracy(QAbstractItemModel& log, QWidget* owner)
    : QDialog(owner), advsgridRejestrStanuPracy(new ui::FixedRowsView(this)) {
    setObjectName(QStringLiteral("TFrmRejestrStanuPracy"));
    ui::SetTag(this, kCaptionTag);
    setModal(false);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::FixedRowsView& grid = *advsgridRejestrStanuPracy;
    grid.setObjectName(QStringLiteral("advsgridRejestrStanuPracy"));
    ui::SetUpRecordGrid(grid);
    grid.setItemDelegate(new ui::CentredCells(&grid));  // the window centres every cell
    // The view keeps only a pointer to the model, so the log must outlive this window.
    grid.setModel(&log);
    ui::KeepColumnWidths(grid, recordgrid::WorkStateColumns);
    column->addWidget(&grid);
}
