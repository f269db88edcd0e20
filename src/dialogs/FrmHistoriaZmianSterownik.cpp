/*
 * Builds the non-modal change-history window: a three-column record grid above a read-only
 * computer-code line. The grid takes the shared record-grid setup, centred cells and the history
 * column widths, and Esc closes the window.
 */
#include "dialogs/FrmHistoriaZmianSterownik.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/RecordGridColumns.h"
#include "ui/ComponentTag.h"
#include "ui/GridCells.h"

TFrmHistoriaZmianSterownik::TFrmHistoriaZmianSterownik(QWidget* owner)
    : QDialog(owner), sgridHistoriaZmian(new QTableWidget(1, 3, this)), edtInfoKodKomputera(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TFrmHistoriaZmianSterownik"));
    ui::SetTag(this, kCaptionTag);
    setModal(false);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    // Zero margins let the grid and the code line reach the window's edges.
    column->setContentsMargins(0, 0, 0, 0);
    QTableWidget& grid = *sgridHistoriaZmian;
    grid.setObjectName(QStringLiteral("sgridHistoriaZmian"));
    ui::SetUpRecordGrid(grid);
    grid.setItemDelegate(new ui::CentredCells(&grid));
    ui::KeepColumnWidths(grid, recordgrid::HistoryColumns);
    column->addWidget(&grid);
    edtInfoKodKomputera->setObjectName(QStringLiteral("edtInfoKodKomputera"));
    edtInfoKodKomputera->setReadOnly(true);
    column->addWidget(edtInfoKodKomputera);
}

void TFrmHistoriaZmianSterownik::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys other than Esc keep QDialog's handling.
    QDialog::keyPressEvent(event);
}
