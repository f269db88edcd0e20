/*
 * Creates the non-modal OBD values window. One three-column table fills it with no margins: every
 * cell is centred by a delegate, nothing is editable, and there is no row header. The dialog
 * filters the table's resize events and re-splits the widths on each one. The PID and value
 * columns keep fixed widths, and the name column takes the rest.
 */
#include "dialogs/FrmWartosciOBD.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"
#include "ui/GridCells.h"

namespace {

constexpr int kColumns = 3;

}  // namespace

TFrmWartosciOBD::TFrmWartosciOBD(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmWartosciOBD"));
    ui::SetTag(this, kFormTag);
    setModal(false);
    resize(kDesignedSize);
    // The designed size is both the starting size and the minimum, so the name column never
    // becomes narrower than it is at the designed width.
    setMinimumSize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // No row until the chosen PIDs fill it.
    sgridObdPidy = new QTableWidget(0, kColumns, this);
    sgridObdPidy->setObjectName(QStringLiteral("sgridObdPidy"));
    sgridObdPidy->setItemDelegate(new ui::CentredCells(sgridObdPidy));
    sgridObdPidy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridObdPidy->verticalHeader()->setVisible(false);
    // Fixed sections: the user cannot drag column edges, so only fitColumns sets the widths.
    sgridObdPidy->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgridObdPidy->installEventFilter(this);
    column->addWidget(sgridObdPidy);
    fitColumns();
}

bool TFrmWartosciOBD::eventFilter(QObject* watched, QEvent* event) {
    // Refits after every resize of the table, then returns the base filter's result so the table
    // still handles the event.
    if (watched == sgridObdPidy && event->type() == QEvent::Resize) fitColumns();
    return QDialog::eventFilter(watched, event);
}

void TFrmWartosciOBD::fitColumns() {
    sgridObdPidy->setColumnWidth(kPidColumn, kPidWidth);
    sgridObdPidy->setColumnWidth(kValueColumn, kValueWidth);
    // Worked: a table 480 pixels wide gives the name column 480 − 60 − 180 − 26 = 214 pixels.
    sgridObdPidy->setColumnWidth(kNameColumn, sgridObdPidy->width() - kPidWidth - kValueWidth - kScrollBarRoom);
}
