/*
 * Shows the freeze frames as a grid with a caption column and then one column per frame, and
 * reports the error code in row 1 of whichever frame column becomes current. Fill keeps a copy of
 * the texts, and columnChanged reads the code from that copy rather than from the grid cells.
 */
#include "dialogs/FrmRamkiZamrozone.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"
#include "ui/GridCells.h"

namespace {

constexpr int kCaptionColumnWidth = 260;
constexpr int kFrameColumnWidth = 110;

}  // namespace

TFrmRamkiZamrozone::TFrmRamkiZamrozone(QWidget* owner)
    : QDialog(owner), Panel1(new QLabel(this)), asgridRamkiZamrozone(new QTableWidget(this)) {
    setObjectName(QStringLiteral("TFrmRamkiZamrozone"));
    ui::SetTag(this, kCaptionTag);
    setModal(false);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setMinimumHeight(32);
    column->addWidget(Panel1);
    QTableWidget& grid = *asgridRamkiZamrozone;
    grid.setObjectName(QStringLiteral("asgridRamkiZamrozone"));
    ui::SetUpRecordGrid(grid);
    grid.setSelectionBehavior(QAbstractItemView::SelectColumns);
    grid.horizontalHeader()->setVisible(false);  // row 0 holds the frames' names
    grid.setItemDelegate(new ui::CentredCells(&grid));
    // Only a move to another column reports; moving between rows of the same column stays quiet.
    connect(&grid, &QTableWidget::currentCellChanged, this,
            [this](int, int columnNow, int, int columnBefore) {
                if (columnNow != columnBefore) columnChanged(columnNow);
            });
    column->addWidget(&grid, 1);
}

void TFrmRamkiZamrozone::Fill(const std::vector<std::vector<std::string>>& table) {
    table_ = table;
    QTableWidget& grid = *asgridRamkiZamrozone;
    // The grid's signals are blocked while it is rebuilt, so clear and setCurrentCell report no
    // column change and Fill itself never calls OnFrameChosen.
    const QSignalBlocker quiet(grid);
    grid.clear();
    const int rows = int(table.size());
    // The first row sets the column count, so every row must have at least that many cells.
    const int columns = rows ? int(table.front().size()) : 0;
    grid.setRowCount(rows);
    grid.setColumnCount(columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QString::fromStdString(table[std::size_t(r)][std::size_t(c)])));
    grid.setColumnWidth(0, kCaptionColumnWidth);
    for (int c = 1; c < columns; ++c) grid.setColumnWidth(c, kFrameColumnWidth);
    // With at least one frame column, cell (1,1), the first frame's code, becomes current.
    if (columns > 1) grid.setCurrentCell(1, 1);
}

void TFrmRamkiZamrozone::SetCaption(const std::string& text) { Panel1->setText(QString::fromStdString(text)); }

void TFrmRamkiZamrozone::columnChanged(int column) {
    // Row 1 holds the codes and column 0 the captions, so column 0, a missing row 1 and columns
    // past row 1's end report nothing.
    if (table_.size() < 2 || column < 1 || std::size_t(column) >= table_[1].size()) return;
    const std::string& text = table_[1][std::size_t(column)];
    int code = 0;
    try {
        std::size_t used = 0;
        code = std::stoi(text, &used);
        // "P0420" throws in stoi and gives 0, and "12a" parses 12 but leaves one character unused,
        // so it also gives 0.
        if (used != text.size()) code = 0;
    } catch (const std::exception&) {
        code = 0;
    }
    if (OnFrameChosen) OnFrameChosen(code);
}
