// The OBD page's PID grid: every PID the program knows, marked by what the
// car supports and what the OBD source reads; the installer's choice of up to
// ten PIDs; the readings of the chosen PIDs and the values window.
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/FrmWartosciOBD.h"
#include "model/ObdValueText.h"
#include "model/Sterownik.h"
#include "pages/ObdPage.h"
#include "pages/ObdPidRows.h"
#include "pages/ReadingIds.h"
#include "pages/ReadingsPanel.h"
#include "shell/ModulJezyka.h"
#include "ui/GridCells.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// The PID grid's four columns: the tick, the PID's number, its name and its unit; the values
// window has its own column constants.
constexpr int kColumns = 4;
constexpr int kCheckColumn = 0, kPidColumn = 1, kNameColumn = 2, kUnitColumn = 3;
constexpr int kCheckWidth = 70, kPidWidth = 60, kUnitWidth = 80;
// Room for the vertical scroll bar and the grid's frame.
constexpr int kScrollBarRoom = 26;
// The fuel-system status and the fuel trims: the readings a file or a scanner recording sets up.
constexpr int kFuelTrimReadingPids[] = {3, 6, 7, 8, 9};

// Returns the cell's item, creating it when missing with only ItemIsEnabled, so it is neither
// selectable, editable nor checkable; a new cell shows no check box until a check state is set on
// it.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

// Reads the PID's number back from the PID column's text and looks it up in the model; a missing
// cell is parsed as an empty string, and the result is whatever GetPid leaves in a
// default-constructed TPidObd.
TPidObd PidOfRow(const TSterownik& model, const QTableWidget* grid, int row) {
    TPidObd pid;
    const QTableWidgetItem* item = grid->item(row, kPidColumn);
    model.GetPid(pages::ParseObdPidText(item ? item->text().toStdString() : std::string()), pid);
    return pid;
}

// The narrow columns keep their designed widths unless a translation's
// caption needs more; the name column takes what they leave.
void FitNameColumn(QTableWidget* grid) {
    const QHeaderView* header = grid->horizontalHeader();
    const auto fit = [grid, header](int column, int designed) {
        const int width = std::max(designed, header->sectionSizeHint(column));
        grid->setColumnWidth(column, width);
        return width;
    };
    // For example, a translated tick caption whose hint is 95 gives 95 + 60 + 80 = 235, and a
    // 600-wide grid leaves 600 - 235 - 26 = 339 for the name column.
    const int taken = fit(kCheckColumn, kCheckWidth) + fit(kPidColumn, kPidWidth) + fit(kUnitColumn, kUnitWidth);
    grid->setColumnWidth(kNameColumn, grid->width() - taken - kScrollBarRoom);
}

}  // namespace

// Builds the grid with no rows; FillObdPidGrid adds them. The event filter goes on both the grid,
// for its resizes, and its viewport, which receives the mouse moves.
QWidget* TObdPage::buildPidSheet() {
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    sgridObdPidy_ = new QTableWidget(0, kColumns, sheet);
    sgridObdPidy_->setObjectName(QStringLiteral("sgridObdPidy"));
    sgridObdPidy_->verticalHeader()->setVisible(false);
    sgridObdPidy_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgridObdPidy_->setSelectionMode(QAbstractItemView::NoSelection);
    sgridObdPidy_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridObdPidy_->setMouseTracking(true);
    sgridObdPidy_->installEventFilter(this);
    sgridObdPidy_->viewport()->installEventFilter(this);
    ui::ShowListRows(*sgridObdPidy_);
    // Greyed (a file, the car's link down), the grid still shows which PIDs the car has and which are chosen.
    ui::SetValueTextColor(sgridObdPidy_, ui::ToQColor(ui::clWindowText));
    column->addWidget(sgridObdPidy_);
    // itemChanged also fires for the page's own changes of text, checks and colours; fillingGrid_
    // lets only the installer's ticks through.
    QObject::connect(sgridObdPidy_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!fillingGrid_ && item->column() == kCheckColumn) sgridObdPidyCheckBoxChange(item->row());
    });
    return sheet;
}

bool TObdPage::eventFilter(QObject* watched, QEvent* event) {
    // Each resize fits the columns again, so the name column keeps taking the width the others
    // leave.
    if (sgridObdPidy_ && watched == sgridObdPidy_ && event->type() == QEvent::Resize) FitNameColumn(sgridObdPidy_);
    if (sgridObdPidy_ && watched == sgridObdPidy_->viewport() && event->type() == QEvent::MouseMove) {
        // Over a check box: "no" for a PID the installer cannot choose, the hand where he can.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = sgridObdPidy_->rowAt(at.y());
        Qt::CursorShape shape = Qt::ArrowCursor;
        // While the OBD link is down the cursor stays an arrow, even over a check box.
        if (model_.IsObdLinkUp() && row >= 0 && sgridObdPidy_->columnAt(at.x()) == kCheckColumn)
            shape = pages::ObdPidEditable(PidOfRow(model_, sgridObdPidy_, row)) ? Qt::PointingHandCursor
                                                                               : Qt::ForbiddenCursor;
        sgridObdPidy_->viewport()->setCursor(shape);
    }
    // The filter only watches: every event goes on to its widget.
    return QObject::eventFilter(watched, event);
}

// Rebuilds the rows from the model's PID list, in its order, with texts only; ticks and colours
// are RefreshObdPidSelection's. The headers are set first, so FitNameColumn measures the
// translated captions.
void TObdPage::FillObdPidGrid() {
    fillingGrid_ = true;
    sgridObdPidy_->setHorizontalHeaderLabels(
        {QString::fromStdString(language_.GeneralText(46)), QString::fromStdString(language_.GeneralText(44)),
         QString::fromStdString(language_.GeneralText(11)), QString::fromStdString(language_.GeneralText(45))});
    const std::vector<TPidObd>& pids = model_.GetPids();
    sgridObdPidy_->clearContents();
    sgridObdPidy_->setRowCount(int(pids.size()));
    for (int row = 0; row < int(pids.size()); ++row) {
        const TPidObd& pid = pids[std::size_t(row)];
        Cell(sgridObdPidy_, row, kCheckColumn);
        Cell(sgridObdPidy_, row, kPidColumn)->setText(QString::fromStdString(pages::ObdPidText(pid.pid)));
        Cell(sgridObdPidy_, row, kNameColumn)
            ->setText(QString::fromStdString(language_.ObdPidText(pages::ObdPidNameKey(pid.pid))));
        Cell(sgridObdPidy_, row, kUnitColumn)
            ->setText(QString::fromStdString(pid.unit == 0 ? std::string("-") : language_.UnitText(pid.unit)));
    }
    FitNameColumn(sgridObdPidy_);
    fillingGrid_ = false;
}

void TObdPage::RefreshObdPidSelection() {
    const int source = model_.ObdSource();
    // With any other source the grid keeps its last ticks and colours.
    if (source != osController && source != osModule) return;
    // Held for the whole loop, so the window is not repainted once for each row.
    ui::WindowUpdateFreeze freeze(window_);
    fillingGrid_ = true;
    for (int row = 0; row < sgridObdPidy_->rowCount(); ++row) {
        const TPidObd pid = PidOfRow(model_, sgridObdPidy_, row);
        // Every PID's reading is removed first; only a ticked row gets it back below, so the
        // readings end up matching the ticks.
        SetObdReading(pid.pid, false);
        const pages::TObdPidMark mark = pages::ObdPidMark(pid);
        QTableWidgetItem* box = Cell(sgridObdPidy_, row, kCheckColumn);
        // An invalid check-state value takes the check box away; an unsupported PID keeps none,
        // which is why the counting code checks isValid.
        box->setData(Qt::CheckStateRole, QVariant());
        box->setFlags(Qt::ItemIsEnabled);
        // A required PID is always ticked and, without ItemIsUserCheckable, cannot be unticked;
        // only a supported PID is ticked by its own flag and can be changed.
        const bool checked = mark == pages::TObdPidMark::Required || (mark == pages::TObdPidMark::Supported && pid.selected);
        if (mark != pages::TObdPidMark::Unsupported) box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (mark == pages::TObdPidMark::Supported) box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        if (checked) SetObdReading(pid.pid, true);
        const QColor colour = ui::ToQColor(pages::ObdPidRowColour(mark));
        for (int column = 0; column < kColumns; ++column) Cell(sgridObdPidy_, row, column)->setBackground(colour);
    }
    fillingGrid_ = false;
    // The values window is refilled for the new selection.
    FillObdValuesWindow();
}

void TObdPage::SetObdReading(int pid, bool show) {
    // The reading is always removed first and created again only when show is true, so false
    // simply removes it.
    const int id = ObdReadingId(pid);
    readings_.RemoveReadingItem(id);
    if (show) readings_.CreateReadingItem(id, readings_.ReadingsBox());
}

void TObdPage::RemoveObdReadings() {
    // The ids are collected first so that the readings are not removed while they are walked; ids
    // from kObdReadingBase upward are the OBD ones.
    std::vector<int> ids;
    for (const auto* item : readings_.Readings())
        if (item->ReadingId >= kObdReadingBase) ids.push_back(item->ReadingId);
    for (int id : ids) readings_.RemoveReadingItem(id);
    readings_.LayoutReadingsPanel(false);
}

void TObdPage::ShowObdFuelTrimReadings() {
    for (int pid : kFuelTrimReadingPids) SetObdReading(pid, true);
}

int TObdPage::CountCheckedObdPids() const {
    int count = 0;
    for (int row = 0; row < sgridObdPidy_->rowCount(); ++row) {
        const QTableWidgetItem* box = sgridObdPidy_->item(row, kCheckColumn);
        // A row without a check box counts as unchecked whatever checkState reports.
        if (box && box->data(Qt::CheckStateRole).isValid() && box->checkState() == Qt::Checked) ++count;
    }
    return count;
}

// Gathers every row's tick and required flag and lets ObdPidSelection judge the whole set. When it
// refuses, the changed row is unticked under fillingGrid_, so that untick does not come back here,
// and message 65 is shown.
void TObdPage::sgridObdPidyCheckBoxChange(int row) {
    std::vector<pages::TObdPidCheck> rows;
    for (int r = 0; r < sgridObdPidy_->rowCount(); ++r) {
        const QTableWidgetItem* box = sgridObdPidy_->item(r, kCheckColumn);
        const TPidObd pid = PidOfRow(model_, sgridObdPidy_, r);
        rows.push_back({pid.pid, box && box->data(Qt::CheckStateRole).isValid() && box->checkState() == Qt::Checked,
                        pid.required != 0});
    }
    const auto selection = pages::ObdPidSelection(rows);
    if (!selection) {
        fillingGrid_ = true;
        sgridObdPidy_->item(row, kCheckColumn)->setCheckState(Qt::Unchecked);
        fillingGrid_ = false;
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(65));
        return;
    }
    // Only an accepted selection reaches the model.
    model_.ObdSelectPids(*selection);
}

// Lists the PIDs the model marks required or selected, not the grid's ticks, with the PID and name
// texts copied from the grid, so they are in the same language. Each value cell starts empty, to
// be filled by RefreshObdValues.
void TObdPage::FillObdValuesWindow() {
    QTableWidget* grid = valuesWindow_->sgridObdPidy;
    ui::WindowUpdateFreeze freeze(valuesWindow_.get());
    grid->setHorizontalHeaderLabels({QString::fromStdString(language_.GeneralText(44)),
                                     QString::fromStdString(language_.GeneralText(11)),
                                     QString::fromStdString(language_.GeneralText(112))});
    grid->clearContents();
    grid->setRowCount(0);
    for (int row = 0; row < sgridObdPidy_->rowCount(); ++row) {
        const TPidObd pid = PidOfRow(model_, sgridObdPidy_, row);
        if (!pid.required && !pid.selected) continue;
        const int at = grid->rowCount();
        grid->insertRow(at);
        const auto copied = [&](int column) { return new QTableWidgetItem(sgridObdPidy_->item(row, column)->text()); };
        grid->setItem(at, TFrmWartosciOBD::kPidColumn, copied(kPidColumn));
        grid->setItem(at, TFrmWartosciOBD::kNameColumn, copied(kNameColumn));
        grid->setItem(at, TFrmWartosciOBD::kValueColumn, new QTableWidgetItem);
    }
}

void TObdPage::RefreshObdValues() {
    // A hidden window is not updated; it is refilled before it shows again.
    if (!valuesWindow_->isVisible()) return;
    QTableWidget* grid = valuesWindow_->sgridObdPidy;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // Only the rows the chosen PIDs filled carry a PID and a value cell.
        const QTableWidgetItem* pidCell = grid->item(row, TFrmWartosciOBD::kPidColumn);
        QTableWidgetItem* valueCell = grid->item(row, TFrmWartosciOBD::kValueColumn);
        // Rows without both cells are skipped.
        if (!pidCell || !valueCell) continue;
        TPidObd pid;
        model_.GetPid(pages::ParseObdPidText(pidCell->text().toStdString()), pid);
        // Each value is formatted again from the model's current data for that PID.
        valueCell->setText(QString::fromStdString(model::FormatObdPidValue(pid, true)));
    }
}

void TObdPage::menuBiezaceWartosciOBDClick() {
    // With the link down there are no values to show: message 88 is shown instead and the window
    // stays closed.
    if (!model_.IsObdLinkUp()) {
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(88));
        return;
    }
    // The PIDs the source reads now, none before its selection came: the window never shows another link's.
    FillObdValuesWindow();
    if (Hooks.ShowWindow) Hooks.ShowWindow(*valuesWindow_);
}
