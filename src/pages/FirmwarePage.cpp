#include "pages/FirmwarePage.h"
#include "pages/FirmwareImageLayout.h"
#include "pages/ControllerIdentity.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "pages/FirmwareUploadRules.h"
#include "pages/InfoRows.h"
#include "platform/ResourceArchive.h"
#include "protocol/FirmwareImage.h"
#include "shell/LayoutScaling.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"
#include "ui/GridCells.h"
#include "ui/MessageBox.h"

namespace {

using namespace pages::firmware_layout;

using namespace pages;

// The ZIP resources of images carried in the program: controller and OBD module, switch panel.
constexpr long kControllerResource = 9999, kSwitchPanelResource = 9990;
// Column 0's mark of an image carried in the program (the program's own icon).
constexpr int kProgramMark = 0;
// The grids' columns, and where a row keeps its values.
enum Column { kSourceColumn = 0, kVersionColumn = 1, kDateColumn = 2, kFileNameColumn = 3, kGridColumns = 4 };
constexpr int kMarkRole = Qt::UserRole, kNumberRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole, kResourceRole = Qt::UserRole + 1;
// Widths of columns 0-2; column 3 takes the rest.
constexpr int kColumnWidths[] = {65, 190, 145};
// A switch-panel image must be longer than this to reach the transfer.
constexpr std::size_t kPanelImageMinimum = 75;
using model::packet::kSwitchPanelDevice;
// The first byte a transfer sends (after the image's 32-byte header), and the controller's block.
constexpr int kTransferStart = 32;
constexpr unsigned kControllerBlock = 256;
// Said with the folders looked in when no image fits the connected controller ([11]).
constexpr const char* kNoImagesKey = "188";

QColor StateColour(bool ok) { return ok ? QColor(0, 255, 0) : QColor(255, 0, 0); }

void SetPanel(QLabel* panel, const QColor& colour, const std::string& text) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    panel->setText(QString::fromStdString(text));
}

// The controller's information takes the sheet's first rows, a 17th of the
// page each (its font is a third of that); the catalog and what follows it
// take the rest.
constexpr int kInfoRows = 4;
constexpr int kCatalogStretch = shell::layout::kInfoPanelRows - kInfoRows;

QLineEdit* MakeInfoValue(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return edit;
}

QTableWidget* MakeGrid(QWidget* parent, const char* name, int columns) {
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The grid takes the room the window gives; it never raises the window's minimum.
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The last column takes the rest of the grid's width, down to the header's smallest section: a
    // stretched section never shrinks below the width it had before, and a narrow page would scroll
    // the grid sideways under its rows.
    grid->horizontalHeader()->resizeSection(columns - 1, grid->horizontalHeader()->minimumSectionSize());
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(kDateColumn, Qt::DescendingOrder);
    for (int c = 0; c < std::min<int>(columns, std::size(kColumnWidths)); ++c) grid->setColumnWidth(c, kColumnWidths[c]);
    ui::ShowListRows(*grid);
    return grid;
}

QProgressBar* MakeBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setRange(kTransferStart, kTransferStart);
    return bar;
}

// Notes as high as so many lines of them.
int MemoHeight(const QPlainTextEdit& memo, int lines) {
    return lines * memo.fontMetrics().lineSpacing() + 2 * (memo.frameWidth() + int(memo.document()->documentMargin()));
}

// Notes that show their lines and ask the window for no more: with fixed,
// just so many lines the grid above gives way to; otherwise a share of
// their area's room (the layout gives it), never lower than those lines.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, int lines, bool fixed) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    memo->setSizePolicy(QSizePolicy::Expanding, fixed ? QSizePolicy::Fixed : QSizePolicy::Ignored);
    if (fixed) memo->setFixedHeight(MemoHeight(*memo, lines));
    else memo->setMinimumHeight(MemoHeight(*memo, lines));
    return memo;
}

// The switch panel's notes wrap onto a second line where its page is narrow (a long language beside
// the side panel).
constexpr int kSwitchNoteLines = 2;


}  // namespace

TFirmwarePage::TFirmwarePage(QWidget& window, TSterownik& model, TModulJezyka& language)
    : window_(window), model_(model), language_(language) {}

TFirmwarePage::~TFirmwarePage() = default;

void TFirmwarePage::buildControllerInfo(QWidget& sheet, QGridLayout& layout) {
    edtInfoBSterownik = MakeInfoValue(&sheet, "edtInfoBSterownik");
    edtInfoBWersjaOprogramowania = MakeInfoValue(&sheet, "edtInfoBWersjaOprogramowania");
    edtInfoBNumerSeryjny = MakeInfoValue(&sheet, "edtInfoBNumerSeryjny");
    ShowAsControllerVersion(*edtInfoBWersjaOprogramowania);
    pnlStanProgramu = MakeStatePanel(&sheet, "pnlStanProgramu");
    pnlInfoBSterownik = MakeInfoRow(&sheet, "pnlInfoBSterownik", edtInfoBSterownik);
    pnlInfoBWersjaOprogramowania = MakeInfoRow(&sheet, "pnlInfoBWersjaOprogramowania", edtInfoBWersjaOprogramowania);
    pnlInfoBNumerSeryjny = MakeInfoRow(&sheet, "pnlInfoBNumerSeryjny", edtInfoBNumerSeryjny);
    pnlInfoBStanProgramu = MakeStateRow(&sheet, "pnlInfoBStanProgramu", pnlStanProgramu);
    int row = 0;
    for (QLabel* info : {pnlInfoBSterownik, pnlInfoBWersjaOprogramowania, pnlInfoBNumerSeryjny, pnlInfoBStanProgramu}) {
        layout.addWidget(info, row, 0, 1, 2);
        layout.setRowStretch(row++, 1);
    }
}

void TFirmwarePage::Build(QWidget& page, QWidget& obdArea, QWidget& switchArea) {
    // The page scrolls where the window is too low for its rows (its catalog stands several rows high).
    QVBoxLayout* column = ui::ScrollingColumn(page);
    QWidget& sheet = *column->parentWidget();
    auto* layout = new QGridLayout;
    column->addLayout(layout);
    buildControllerInfo(sheet, *layout);
    const auto radio = [&sheet](const char* name, std::int32_t tag) {
        auto* r = new QRadioButton(&sheet);
        r->setObjectName(name);
        ui::SetTag(r, tag);
        return r;
    };
    rdbtnZwykle = radio("rdbtnZwykle", 305);
    rdbtnMasterSlave = radio("rdbtnMasterSlave", 255);
    rdbtnSumowanieWtryskow = radio("rdbtnSumowanieWtryskow", 304);
    RadioButton1 = radio("RadioButton1", 321);
    rdbtnZwykle->setChecked(true);
    auto* filters = new QHBoxLayout;
    for (QRadioButton* r : {rdbtnZwykle, rdbtnMasterSlave, rdbtnSumowanieWtryskow, RadioButton1}) {
        filters->addWidget(r);
        QObject::connect(r, &QRadioButton::clicked, [this] { chbxFirmwareMasterSlaveClick(); });
    }
    filters->addStretch(1);
    layout->addLayout(filters, kInfoRows, 0, 1, 2);
    asgridFirmware = MakeGrid(&sheet, "asgridFirmware", kGridColumns);
    layout->addWidget(asgridFirmware, kInfoRows + 1, 0, 1, 2);
    memoInfoBoot = MakeMemo(&sheet, "memoInfoBoot", 2, true);  // a lock note and the catalog's
    layout->addWidget(memoInfoBoot, kInfoRows + 2, 0, 1, 2);
    pbarAktualizacja = MakeBar(&sheet, "pbarAktualizacja");
    layout->addWidget(pbarAktualizacja, kInfoRows + 3, 0);
    btnWgrajFirmware = new QPushButton(&sheet);
    btnWgrajFirmware->setObjectName("btnWgrajFirmware");
    layout->addWidget(btnWgrajFirmware, kInfoRows + 3, 1);
    layout->setRowStretch(kInfoRows + 1, kCatalogStretch);

    auto* obd = new QGridLayout(&obdArea);
    pnlModulObdStanProgramu = MakeStatePanel(&obdArea, "pnlModulObdStanProgramu");
    obd->addWidget(pnlModulObdStanProgramu, 0, 0, 1, 2, Qt::AlignLeft);
    asgridFirmwareModulObd = MakeGrid(&obdArea, "asgridFirmwareModulObd", kGridColumns);
    asgridFirmwareModulObd->setColumnHidden(kFileNameColumn, true);  // the module's grid names no file
    obd->addWidget(asgridFirmwareModulObd, 1, 0, 1, 2);
    pbarAktualizacjaObd = MakeBar(&obdArea, "pbarAktualizacjaObd");
    obd->addWidget(pbarAktualizacjaObd, 2, 0);
    btnWgrajFirmwareOBD = new QPushButton(&obdArea);
    btnWgrajFirmwareOBD->setObjectName("btnWgrajFirmwareOBD");
    obd->addWidget(btnWgrajFirmwareOBD, 2, 1);
    obd->setRowStretch(1, 1);

    auto* panel = new QVBoxLayout(&switchArea);
    AdvStringGrid1 = MakeGrid(&switchArea, "AdvStringGrid1", kGridColumns);
    panel->addWidget(AdvStringGrid1, 3);
    // The switch panel's page has no height to spare: its notes take a share of the catalog's room,
    // down to their lines (the page scrolls rather than hide them).
    Memo1 = MakeMemo(&switchArea, "Memo1", kSwitchNoteLines, false);
    panel->addWidget(Memo1, 1);
    pBarWymianaFirmwareCentralka = MakeBar(&switchArea, "pBarWymianaFirmwareCentralka");
    panel->addWidget(pBarWymianaFirmwareCentralka);

    for (QTableWidget* grid : {asgridFirmware, asgridFirmwareModulObd, AdvStringGrid1})
        QObject::connect(grid, &QTableWidget::cellDoubleClicked,
                         [this, grid](int row, int) { AdvStringGrid1DblClickCell(grid, row + 1); });
    QObject::connect(btnWgrajFirmware, &QPushButton::clicked, [this] { btnWgrajFirmwareClick(); });
    QObject::connect(btnWgrajFirmwareOBD, &QPushButton::clicked, [this] { btnWgrajFirmwareOBDClick(); });
    Translate();
}

// ---- catalogs ----

void TFirmwarePage::ListResourceFirmware(long resourceId) {
    if (const auto archive = platform::FindResource(resourceId)) ListZipFirmware(*archive, resourceId, catalog_);
}

TControllerFilter TFirmwarePage::filter() const {
    if (rdbtnMasterSlave && rdbtnMasterSlave->isChecked()) return TControllerFilter::MasterSlave;
    if (rdbtnSumowanieWtryskow && rdbtnSumowanieWtryskow->isChecked()) return TControllerFilter::Summing;
    if (RadioButton1 && RadioButton1->isChecked()) return TControllerFilter::SpecialUse;
    return TControllerFilter::Standard;
}

TFirmwareSources TFirmwarePage::sources(const std::vector<TFirmwareFile>& files) const {
    return {&catalog_, &files, kProgramMark, language_.GetText("6", "027300")};
}

// Row r of the grid is listing row r - 1 (the header is the grid's own).
void TFirmwarePage::fillGrid(QTableWidget* grid, const TFirmwareListing& listing) {
    grid->setCurrentCell(-1, -1);
    grid->setRowCount(int(listing.rows.size()));
    const QIcon fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon programIcon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    for (int r = 0; r < int(listing.rows.size()); ++r) {
        const TFirmwareRow& row = listing.rows[std::size_t(r)];
        auto* source = new QTableWidgetItem(row.mark == kFileMark ? fileIcon : programIcon, QString());
        source->setData(kMarkRole, row.mark);
        source->setData(kNumberRole, row.number);
        grid->setItem(r, kSourceColumn, source);
        grid->setItem(r, kVersionColumn, new QTableWidgetItem(QString::fromStdString(row.version)));
        grid->setItem(r, kDateColumn, new QTableWidgetItem(QString::fromStdString(FirmwareDateText(row.date, row.withTime))));
        auto* name = new QTableWidgetItem(QString::fromStdString(FirmwareNameText(row)));
        name->setData(kNameRole, QString::fromStdString(row.name));
        name->setData(kResourceRole, qlonglong(row.resourceId));
        name->setToolTip(QString::fromStdString(row.name));
        grid->setItem(r, kFileNameColumn, name);
    }
    if (listing.newer) selectRow(grid, listing.chosen);
}

void TFirmwarePage::selectRow(QTableWidget* grid, int number) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, kSourceColumn)->data(kNumberRole).toInt() == number) grid->setCurrentCell(r, kSourceColumn);
}

void TFirmwarePage::ScanFirmwareFiles(bool showTab) {
    if (!asgridFirmware) return;
    const auto roots = Hooks.FolderRoots ? Hooks.FolderRoots() : std::vector<std::string>{};
    const std::vector<TFirmwareFile> files = pages::ScanFirmwareFiles(roots, TFirmwareKind::Controller);
    const std::uint8_t* identification = model_.images().identification;
    const TFirmwareListing listing = ListControllerFirmware(sources(files), identification, filter());
    fillGrid(asgridFirmware, listing);
    // The newest image made for this controller is chosen even when it is not newer than its firmware:
    // otherwise "Firmware update" has no row to take until the installer clicks one.
    if (!listing.newer) selectRow(asgridFirmware, listing.chosen);
    std::string note = listing.newer ? text("10", "043") : std::string();
    // An identified controller without one image: where the installer should put them.
    const bool identified = std::any_of(identification + kIdTarget, identification + kIdTarget + kTargetWordSize,
                                        [](std::uint8_t b) { return b != 0; });
    if (listing.rows.empty() && identified) {
        note = text("11", kNoImagesKey);
        for (const std::string& folder : FirmwareFolders(roots, TFirmwareKind::Controller)) note += "\n" + folder;
    }
    showControllerNote(note);
    if (listing.newer && showTab && Hooks.ShowFirmwareTab) Hooks.ShowFirmwareTab();
}

// The catalog's note under the lock note, which the scan that follows every
// identification must not wipe: it is the installer's only word on why the
// controller is locked.
void TFirmwarePage::showControllerNote(const std::string& catalogNote) {
    std::string note = lockNote_;
    if (!note.empty() && !catalogNote.empty()) note += '\n';
    memoInfoBoot->setPlainText(QString::fromStdString(note + catalogNote));
}

void TFirmwarePage::ShowControllerLockNote(const std::string& text) {
    if (!memoInfoBoot) return;
    lockNote_ = text;
    QPalette palette = memoInfoBoot->palette();
    palette.setColor(QPalette::Text, text.empty() ? QColor(Qt::black) : QColor(Qt::red));
    memoInfoBoot->setPalette(palette);
    showControllerNote({});
}

void TFirmwarePage::chbxFirmwareMasterSlaveClick() { ScanFirmwareFiles(true); }

void TFirmwarePage::ScanObdModuleFirmwareFiles() {
    if (!asgridFirmwareModulObd) return;
    const auto roots = Hooks.FolderRoots ? Hooks.FolderRoots() : std::vector<std::string>{};
    const std::vector<TFirmwareFile> files = pages::ScanFirmwareFiles(roots, TFirmwareKind::ObdModule);
    fillGrid(asgridFirmwareModulObd, ListObdModuleFirmware(sources(files), model_.images().obdModuleInfo));
}

void TFirmwarePage::ScanSwitchPanelFirmwareFiles() {
    if (!AdvStringGrid1) return;
    const auto roots = Hooks.FolderRoots ? Hooks.FolderRoots() : std::vector<std::string>{};
    const std::vector<TFirmwareFile> files = pages::ScanFirmwareFiles(roots, TFirmwareKind::SwitchPanel);
    const TFirmwareListing listing =
        ListSwitchPanelFirmware(sources(files), model_.GetSwitchPanelInfo(), model_.GetSwitchPanelFirmwareId());
    fillGrid(AdvStringGrid1, listing);
    if (!listing.rows.empty() && Hooks.EnableSwitchExchange) Hooks.EnableSwitchExchange(true);
    if (listing.newer) {
        Memo1->setPlainText(QString::fromStdString(text("10", "043")));
        const bool written = Hooks.ControllerFirmwareWritten && Hooks.ControllerFirmwareWritten();
        if (!written && Hooks.ShowSwitchTab) Hooks.ShowSwitchTab();
    } else {
        Memo1->clear();
    }
}

// A controller running its application reports its program as sound; the
// identification holds no program state of its own, so the loader's leaves
// the panel as it is.
void TFirmwarePage::ShowControllerProgramState() {
    if (!pnlStanProgramu || model_.GetControllerInfo().bootloader) return;
    SetPanel(pnlStanProgramu, StateColour(true), text("10", "039"));
}

void TFirmwarePage::ShowObdModuleProgramState() {
    if (!pnlModulObdStanProgramu) return;
    const std::int32_t state = model_.GetObdModuleInfo().loaderBusy;
    switch (state) {
    case 0: SetPanel(pnlModulObdStanProgramu, StateColour(true), text("10", "039")); break;
    case 1: SetPanel(pnlModulObdStanProgramu, StateColour(false), text("10", "041")); break;
    case 2: SetPanel(pnlModulObdStanProgramu, StateColour(false), text("10", "105")); break;
    case 3: SetPanel(pnlModulObdStanProgramu, StateColour(false), text("10", "040")); break;
    default: pnlModulObdStanProgramu->setText(QString::number(state)); break;
    }
}

// ---- the upload dispatcher ----

std::string TFirmwarePage::text(const std::string& section, const std::string& key) const {
    return language_.GetText(section, key);
}

int TFirmwarePage::ask(const std::string& section, const std::string& key) {
    return ui::ShowMessageBox(&window_, text(section, key), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
}

// A warning that guards an upload: No is the default, so Enter pressed twice never arms one.
int TFirmwarePage::askGuard(const std::string& section, const std::string& key) {
    return ui::ShowMessageBox(&window_, text(section, key), ui::MessageIcon::Warning, ui::MessageButtons::YesNo,
                              ui::MessageDefault::Second);
}

void TFirmwarePage::warn(const std::string& section, const std::string& key) {
    ui::ShowMessageBox(&window_, text(section, key), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}

void TFirmwarePage::btnWgrajFirmwareClick() { AdvStringGrid1DblClickCell(asgridFirmware, asgridFirmware->currentRow() + 1); }

void TFirmwarePage::btnWgrajFirmwareOBDClick() {
    AdvStringGrid1DblClickCell(asgridFirmwareModulObd, asgridFirmwareModulObd->currentRow() + 1);
}

void TFirmwarePage::btnWymianaFirmwareCentralkaClick() {
    AdvStringGrid1DblClickCell(AdvStringGrid1, AdvStringGrid1->currentRow() + 1);
}

// Rows count as the Part's grid does: row 0 is the header, images from 1.
void TFirmwarePage::AdvStringGrid1DblClickCell(QTableWidget* grid, int row) {
    if (!grid || row <= 0 || row > grid->rowCount()) return;
    if (grid == asgridFirmware) {
        if (!Hooks.CheckConnected || !Hooks.CheckConnected()) return;
        if (Hooks.MasterSlavePresent && Hooks.MasterSlavePresent() && askGuard("11", "069") != ui::idYes) return;
        std::vector<std::uint8_t> image = LoadFirmwareImage(grid, row);
        const bool loader = model_.images().identification[kIdLoader] == 1;
        switch (ControllerImageWarning(image, loader, model_.images().settingsTable)) {
        case TControllerImageWarning::SpecialUse:
            if (askGuard("11", "100") != ui::idYes) return;
            break;
        case TControllerImageWarning::ChangesDefaults:
            if (askGuard("11", "102") != ui::idYes) return;
            break;
        case TControllerImageWarning::None: break;
        }
        if (ask("11", "006") != ui::idYes) return;
        if (!UploadControllerFirmware(std::move(image))) return;
        const TUploadStart start = ControllerUploadStart(model_.images().identification[kIdLoader] == 1,
                                                         model_.LiveRecord(), model::kLiveRecordSize);
        switch (start) {
        case TUploadStart::Now: ShowFirmwareUploadStarted(); break;
        case TUploadStart::WaitForPetrol:
            memoInfoBoot->setPlainText(QString::fromStdString(text("10", "042")));
            model_.RequestSwitchToPetrol();
            break;
        case TUploadStart::SwitchOverFirst:
            warn("11", "007");
            break;
        }
        return;
    }
    if (grid == asgridFirmwareModulObd) {
        if (ask("11", "006") != ui::idYes) return;
        if (UploadObdModuleFirmware(LoadFirmwareImage(grid, row))) StartObdModuleFirmwareUpload();
        return;
    }
    if (grid == AdvStringGrid1 && ask("11", "006") == ui::idYes) UploadSwitchFirmware(row);
}

std::vector<std::uint8_t> TFirmwarePage::LoadFirmwareImage(QTableWidget* grid, int row) {
    if (!grid || row <= 0 || row > grid->rowCount()) return {};
    const QTableWidgetItem* source = grid->item(row - 1, kSourceColumn);
    if (!source || !source->data(kMarkRole).isValid()) return {};
    const QTableWidgetItem* name = grid->item(row - 1, kFileNameColumn);
    if (!name) return {};
    const std::string path = name->data(kNameRole).toString().toStdString();
    const long resourceId = long(name->data(kResourceRole).toLongLong());
    if (source->data(kMarkRole).toInt() == kFileMark) {
        std::string why;
        std::vector<std::uint8_t> image = ReadFirmwareFile(path, &why);
        if (image.empty() && Hooks.ShowStatusMessage) Hooks.ShowStatusMessage(why);
        return image;
    }
    const auto archive = platform::FindResource(resourceId);
    if (!archive) return {};
    return platform::ZipMemberNamed(*archive, path, kFirmwareImageMaxSize).value_or(std::vector<std::uint8_t>{});
}

// ---- arming and starting ----

bool TFirmwarePage::UploadControllerFirmware(std::vector<std::uint8_t> image) {
    // The model checks the program size against the controller's flash, the
    // target word and the check value, and arms its transfer.
    if (!model_.PrepareControllerImageTransfer(std::move(image))) return false;
    const TImageTransfer& t = model_.GetImageTransfer();
    pbarAktualizacja->setRange(int(t.start), int(t.end));
    pbarAktualizacja->setValue(int(t.start));
    started_ = false;
    return true;
}

bool TFirmwarePage::ShowFirmwareUploadStarted() {
    const TImageTransfer& t = model_.GetImageTransfer();
    const std::uint8_t* id = model_.images().identification;
    if (!model_.Transport || !model_.Transport->IsValid() || started_ ||
        !t.ArmedAwaiting(ControllerLoaderAwaited()) || t.blockSize != kControllerBlock ||
        !SameWord(t.image.data() + kTarget, id + kIdTarget))
        return false;
    // A reset that cannot be sent leaves the transfer armed and the window
    // unlocked: the next live frame on petrol tries again.
    if (!model_.ResetController()) return false;
    started_ = true;
    if (Hooks.SetFirmwareUpdateLock) Hooks.SetFirmwareUpdateLock(true);
    memoInfoBoot->setPlainText(QString::fromStdString(text("10", "067")));
    return true;
}

bool TFirmwarePage::UploadObdModuleFirmware(std::vector<std::uint8_t> image) {
    if (!model_.PrepareObdModuleImageTransfer(std::move(image))) return false;
    const TImageTransfer& t = model_.GetImageTransfer();
    pbarAktualizacjaObd->setRange(int(t.start), int(t.end));
    pbarAktualizacjaObd->setValue(int(t.start));
    return true;
}

bool TFirmwarePage::StartObdModuleFirmwareUpload() {
    const TImageTransfer& t = model_.GetImageTransfer();
    if (!model_.Transport || !model_.Transport->IsValid() || !t.ArmedAwaiting(ObdModuleLoaderAwaited()) ||
        !SameWord(t.image.data() + kTarget, model_.images().obdModuleInfo + kObdInfoTarget))
        return false;
    return model_.ObdModuleBootOn();
}

bool TFirmwarePage::UploadSwitchFirmware(int row) {
    return StartSwitchFirmwareUpload(LoadFirmwareImage(AdvStringGrid1, row));
}

void TFirmwarePage::Button11Click() {
    const auto roots = Hooks.FolderRoots ? Hooks.FolderRoots() : std::vector<std::string>{};
    ui::FileRequest request;
    request.owner = &window_;
    request.filter = "Plik obrazowe *.img | *.img";
    request.folder = roots.empty() ? std::string() : (std::filesystem::path(roots.front()) / "Firmware").string();
    if (const auto path = ui::AskFileName(request)) UploadSwitchFirmwareFile(*path);
}

bool TFirmwarePage::UploadSwitchFirmwareFile(const std::string& path) {
    std::string why;
    std::vector<std::uint8_t> image = ReadFirmwareFile(path, &why);
    if (image.empty() && Hooks.ShowStatusMessage) Hooks.ShowStatusMessage(why);
    return StartSwitchFirmwareUpload(std::move(image));
}

bool TFirmwarePage::StartSwitchFirmwareUpload(std::vector<std::uint8_t> image) {
    const std::uint8_t* info = model_.GetSwitchPanelInfo();
    const bool fits = image.size() > kPanelImageMinimum && SameWord(info, image.data() + kPanelTarget) &&
                      model_.SwitchPanelBlockSize() * model_.SwitchPanelBlockCount() != 0;
    if (!fits || !model_.StartImageTransfer(std::move(image), kSwitchPanelDevice)) {
        model_.EndImageTransfer();
        return false;
    }
    const TImageTransfer& t = model_.GetImageTransfer();
    Memo1->setPlainText(QString::fromStdString(text("10", "067")));
    pBarWymianaFirmwareCentralka->setRange(int(t.next), int(t.end));
    pBarWymianaFirmwareCentralka->setValue(int(t.next));
    if (Hooks.BeginSwitchFirmwareExchange) Hooks.BeginSwitchFirmwareExchange();
    return true;
}

// ---- the model's news ----

void TFirmwarePage::ShowFirmwareProgress(TTransferStep step) {
    if (!pbarAktualizacja) return;
    if (step == TTransferStep::Progress) {
        pbarAktualizacja->setValue(int(model_.GetImageTransfer().next));
        memoInfoBoot->setPlainText(QString::fromStdString(text("10", "067")));
        return;
    }
    pbarAktualizacja->setValue(pbarAktualizacja->minimum());
    const bool armedOnly = !started_ || dropping_;
    started_ = false;
    // A transfer dropped before it started, one cut short, or the whole image written.
    const std::string note = step == TTransferStep::Complete ? text("11", "008")
                             : armedOnly                    ? text("11", "141")
                                                            : text("10", "041");
    memoInfoBoot->setPlainText(QString::fromStdString(note));
    if (Hooks.ShowStatusMessage) Hooks.ShowStatusMessage(note);
}

void TFirmwarePage::ShowObdFirmwareProgress(TTransferStep step) {
    if (!pbarAktualizacjaObd) return;
    if (step == TTransferStep::Progress) {
        pbarAktualizacjaObd->setValue(int(model_.GetImageTransfer().next));
        return;
    }
    pbarAktualizacjaObd->setValue(pbarAktualizacjaObd->minimum());
    if (Hooks.ShowStatusMessage) Hooks.ShowStatusMessage(text(step == TTransferStep::Complete ? "11" : "10",
                                                              step == TTransferStep::Complete ? "008" : "041"));
}

void TFirmwarePage::ShowSwitchFirmwareProgress(TTransferStep step) {
    if (!pBarWymianaFirmwareCentralka) return;
    const TImageTransfer& t = model_.GetImageTransfer();
    if (step == TTransferStep::Progress) {
        pBarWymianaFirmwareCentralka->setValue(int(t.next));
        return;
    }
    pBarWymianaFirmwareCentralka->setValue(pBarWymianaFirmwareCentralka->minimum());
    if (Hooks.EndSwitchFirmwareExchange) Hooks.EndSwitchFirmwareExchange(true);
    Memo1->setPlainText(QString::fromStdString(step == TTransferStep::Complete ? text("11", "008") : text("10", "041")));
}

bool TFirmwarePage::WaitingForPetrol() const {
    return !started_ && model_.GetImageTransfer().ArmedAwaiting(ControllerLoaderAwaited());
}

void TFirmwarePage::dropArmedTransfer() {
    if (!model_.GetImageTransfer().ArmedAwaiting(ControllerLoaderAwaited())) return;
    dropping_ = true;
    model_.EndImageTransfer();  // its done event, cut short, says so
    dropping_ = false;
}

// Another controller (or the same one anew) identified while a transfer waits
// for petrol: the transfer was armed for the link that ended, not for this one.
void TFirmwarePage::ControllerIdentified() {
    if (!model_.GetControllerInfo().bootloader) dropArmedTransfer();
    if (!pbarAktualizacja) return;
    pbarAktualizacja->setValue(pbarAktualizacja->minimum());
    ShowControllerLockNote({});
    showControllerInfo();
}

// A loader reports no version: the one its application showed stays, a dash when there was none.
void TFirmwarePage::showControllerInfo() {
    const TInformacjeSterownik& info = model_.GetControllerInfo();
    edtInfoBSterownik->setText(QString::fromStdString(info.fullName));
    edtInfoBNumerSeryjny->setText(QString::fromStdString(info.serial));
    if (!info.bootloader)
        edtInfoBWersjaOprogramowania->setText(QString::fromStdString(ControllerVersionText(info)));
    else if (edtInfoBWersjaOprogramowania->text().isEmpty())
        edtInfoBWersjaOprogramowania->setText(" - ");
}

void TFirmwarePage::LinkClosed() {
    dropArmedTransfer();
    if (!pbarAktualizacja) return;
    pbarAktualizacja->setValue(pbarAktualizacja->minimum());
    for (QLineEdit* value : {edtInfoBSterownik, edtInfoBWersjaOprogramowania, edtInfoBNumerSeryjny}) value->clear();
    SetPanel(pnlStanProgramu, pnlInfoBStanProgramu->palette().color(QPalette::Window), {});
}

// Follows the transfer, not the way it was armed: one waiting for petrol and
// one whose start failed on petrol both start on the next frame on petrol.
void TFirmwarePage::LiveFrame(const std::uint8_t* record, std::size_t size) {
    if (WaitingForPetrol() && LiveRecordOnPetrol(record, size)) ShowFirmwareUploadStarted();
}

void TFirmwarePage::ScaleLayout() {
    const std::array<QLabel*, kInfoRows> rows{pnlInfoBSterownik, pnlInfoBWersjaOprogramowania, pnlInfoBNumerSeryjny,
                                              pnlInfoBStanProgramu};
    // The state panel takes the height of edtInfoBNumerSeryjny, as every value does.
    const std::array<QWidget*, kInfoRows> values{edtInfoBSterownik, edtInfoBWersjaOprogramowania, edtInfoBNumerSeryjny,
                                                 pnlStanProgramu};
    ScaleInfoRows(rows, values);
    QFont font = memoInfoBoot->font();
    if (font.pointSize() == shell::layout::kBootMemoFontSize) return;
    font.setPointSize(shell::layout::kBootMemoFontSize);
    memoInfoBoot->setFont(font);
}

void TFirmwarePage::Translate() {
    if (!asgridFirmware) return;
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    pnlInfoBSterownik->setText(q(text("6", "051800")));
    pnlInfoBWersjaOprogramowania->setText(q(text("6", "051900")));
    pnlInfoBNumerSeryjny->setText(q(text("6", "052000")));
    pnlInfoBStanProgramu->setText(q(text("6", "052100")));
    rdbtnZwykle->setText(q(text("6", "030500")));
    rdbtnMasterSlave->setText(q(text("6", "025500")));
    rdbtnSumowanieWtryskow->setText(q(text("6", "030400")));
    RadioButton1->setText(q(text("6", "032100")));
    btnWgrajFirmware->setText(q(text("6", "027400")));
    btnWgrajFirmwareOBD->setText(q(text("6", "027400")));
    for (QTableWidget* grid : {asgridFirmware, asgridFirmwareModulObd, AdvStringGrid1})
        grid->setHorizontalHeaderLabels({q(text("10", "085")), q(text("10", "038")), q(text("10", "037")),
                                         grid == asgridFirmwareModulObd ? QString() : q(text("6", "036800"))});
    // The notes and versions in the new language; the installer stays on the page he is on.
    ScanFirmwareFiles(false);
}
