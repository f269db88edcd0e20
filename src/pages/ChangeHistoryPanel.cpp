/*
 * Builds the change-history grid and a button that opens or closes a separate window holding a
 * second grid, then fills both grids from the same rows. Build creates the grid, the button and
 * the window together. FillChangeHistoryGrid does nothing before then, and the click handler,
 * ShowWindow and the fill all dereference the window, so they need Build to have run first. The
 * window is shown only through Hooks.ShowWindow, so with that hook unset it never opens.
 */
#include "pages/ChangeHistoryPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/FrmHistoriaZmianSterownik.h"
#include "dialogs/RecordGridColumns.h"
#include "model/Sterownik.h"
#include "pages/RecordRows.h"
#include "shell/DateTimeValue.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/GridCells.h"

namespace {

// These are the tags through which the caption label and the window button get their texts.
constexpr int kChangeHistoryTag = 7108, kHistoryWindowTag = 7109;

// Cut to one empty data row, then the rows, when there are any.
void FillGrid(QTableWidget& grid, const std::vector<THistoryRow>& rows, const QStringList& headers) {
    grid.setHorizontalHeaderLabels(headers);
    grid.clearContents();
    // clearContents drops the old items, and the count never goes below 1, so an empty history
    // leaves one blank row.
    grid.setRowCount(std::max(int(rows.size()), 1));
    for (int r = 0; r < int(rows.size()); ++r) {
        const THistoryRow& row = rows[std::size_t(r)];
        const QString texts[] = {shell::DateTimeText(row.date), QString::fromStdString(row.kind),
                                 QString::fromStdString(row.text)};
        for (int c = 0; c < 3; ++c) {
            // The grid takes ownership of each item, and all three cells get the row's background.
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(ui::ToQColor(row.background));
            grid.setItem(r, c, item);
        }
    }
}

}  // namespace

TChangeHistoryPanel::TChangeHistoryPanel(QWidget& window, TSterownik& model, TModulJezyka& language)
    : window_(window), model_(model), language_(language) {}

TChangeHistoryPanel::~TChangeHistoryPanel() = default;

void TChangeHistoryPanel::Build(QWidget& sheet) {
    QVBoxLayout* column = ui::ScrollingColumn(sheet);
    QWidget& content = *column->parentWidget();
    auto* caption = new QLabel(&content);
    ui::SetTag(caption, kChangeHistoryTag);
    column->addWidget(caption);
    sgridHistoriaZmian = new QTableWidget(1, 3, &content);
    sgridHistoriaZmian->setObjectName(QStringLiteral("sgridHistoriaZmian"));
    ui::SetUpRecordGrid(*sgridHistoriaZmian);
    sgridHistoriaZmian->setItemDelegate(new ui::CentredCells(sgridHistoriaZmian));
    QTableWidget& grid = *sgridHistoriaZmian;
    ui::KeepColumnWidths(grid, recordgrid::HistoryColumns);
    column->addWidget(sgridHistoriaZmian, 1);
    btnHistoriaZmianNoweOkno = new QPushButton(&content);
    btnHistoriaZmianNoweOkno->setObjectName(QStringLiteral("btnHistoriaZmianNoweOkno"));
    ui::SetTag(btnHistoriaZmianNoweOkno, kHistoryWindowTag);
    QObject::connect(btnHistoriaZmianNoweOkno, &QPushButton::clicked, [this] { btnHistoriaZmianNoweOknoClick(); });
    column->addWidget(btnHistoriaZmianNoweOkno, 0, Qt::AlignLeft);
    // The panel owns the window. Its computer code is set only here.
    window2_ = std::make_unique<TFrmHistoriaZmianSterownik>(&window_);
    window2_->ComputerCode()->setText(QString::fromStdString(model_.MachineIdentity()));
    FillChangeHistoryGrid();
}

void TChangeHistoryPanel::FillChangeHistoryGrid() {
    // Before Build there is no grid. The window exists exactly when the grid does, because Build
    // creates both.
    if (!sgridHistoriaZmian) return;
    const std::vector<THistoryRow> rows = ChangeHistoryRows(model_.GetChangeHistory(), language_);
    // Date, change and the identity of the PC that made it (the record's text).
    const QStringList headers{QString::fromStdString(language_.GetText("10", "013")),
                              QString::fromStdString(language_.GetText("10", "014")),
                              QString::fromStdString(language_.GetText("10", "015"))};
    // The window follows too when the controller has no history: it never
    // shows another car's changes.
    FillGrid(*sgridHistoriaZmian, rows, headers);
    FillGrid(*window2_->Grid(), rows, headers);
}

void TChangeHistoryPanel::btnHistoriaZmianNoweOknoClick() {
    // A second click closes the window that the first click opened.
    if (window2_->isVisible()) window2_->close();
    else if (Hooks.ShowWindow) Hooks.ShowWindow(*window2_);
}

void TChangeHistoryPanel::ShowWindow() {
    if (Hooks.ShowWindow) Hooks.ShowWindow(*window2_);
}

void TChangeHistoryPanel::TranslateWindow() {
    // The null check lets this run before Build has created the window.
    if (window2_ && window2_->isVisible()) language_.TranslateForm(window2_.get());
}
