/*
 * Builds the errors page and keeps it in step with the model. It has two grids filled from the
 * model's current and stored errors, an erase button, a freeze-frame button, and a log view that
 * reads straight from the page's table model log_. A freeze-frame read goes out through
 * RequestFreezeFrames. FillFrozenFramesGrid is then told when the read is under way (true) and
 * when it has ended (false). Work-state events enter through AddWorkStateEvent, which drops
 * repeats by comparing with a type the caller keeps. Each hook is checked before it is called: an
 * unset CheckConnected lets an action through, an unset AskYesNo cancels it, and an unset
 * ShowWindow leaves windows hidden.
 */
#include "pages/ErrorsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/FrmRamkiZamrozone.h"
#include "dialogs/FrmRejestrStanuPracy.h"
#include "dialogs/RecordGridColumns.h"
#include "model/Sterownik.h"
#include "pages/RecordRows.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/FixedRowsView.h"
#include "ui/GridCells.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// The controls' texts by Tag (section 6, key Tag x 100).
constexpr int kCurrentErrorsTag = 7101, kRegisteredErrorsTag = 7102, kEraseErrorsTag = 7103,
              kFreezeFramesTag = 7104, kWorkStateLogTag = 7105, kClearLogTag = 7106, kLogWindowTag = 7107;
// The freeze-frame read found nothing: said once the read has settled.
constexpr int kNoFramesDelayMs = 500;
// Event 13 (active gas injectors chosen) is logged each time it is reported.
constexpr std::int32_t kRepeatableEvent = wseInjectorsChosen;

// The error grids left-align the text columns of data rows and centre the rest.
QTableWidget* ErrorGrid(QWidget& parent, const char* name, int columns) {
    // Every grid starts with one row and is parented to the page's content, which deletes it.
    auto* grid = new QTableWidget(1, columns, &parent);
    grid->setObjectName(QString::fromLatin1(name));
    ui::SetUpRecordGrid(*grid);
    return grid;
}

}  // namespace

TErrorsPage::TErrorsPage(QWidget& window, TSterownik& model, TModulJezyka& language)
    : window_(window), model_(model), language_(language), log_(language, model.ArchiveState().workLog) {
    tmrBrakRamekZamrozonych.setObjectName(QStringLiteral("tmrBrakRamekZamrozonych"));
    // The timer starts only when a read returns no frames, and its handler stops it, so it fires
    // once per start.
    tmrBrakRamekZamrozonych.setInterval(kNoFramesDelayMs);
    QObject::connect(&tmrBrakRamekZamrozonych, &QTimer::timeout, [this] { tmrBrakRamekZamrozonychTimer(); });
}

TErrorsPage::~TErrorsPage() = default;

// Translate and FillErrorGrids run last, once every grid and the log window exist, because both
// skip widgets that are still null.
void TErrorsPage::Build(QWidget& sheet) {
    QVBoxLayout* column = ui::ScrollingColumn(sheet);
    QWidget& content = *column->parentWidget();
    column->addWidget(ui::Tagged(new QLabel(&content), kCurrentErrorsTag));
    advsgridBledyBiezace = ErrorGrid(content, "advsgridBledyBiezace", 3);
    ui::KeepColumnWidths(*advsgridBledyBiezace, recordgrid::CurrentErrorColumns);
    column->addWidget(advsgridBledyBiezace, 1);
    column->addWidget(ui::Tagged(new QLabel(&content), kRegisteredErrorsTag));
    advsgridBledyZarejestrowane = ErrorGrid(content, "advsgridBledyZarejestrowane", 4);
    ui::KeepColumnWidths(*advsgridBledyZarejestrowane, recordgrid::RegisteredErrorColumns);
    column->addWidget(advsgridBledyZarejestrowane, 1);

    auto* errorButtons = new QHBoxLayout;
    btnKasujBledy = ui::Named(new QPushButton(&content), "btnKasujBledy", kEraseErrorsTag);
    btnRamkiZamrozone = ui::Named(new QPushButton(&content), "btnRamkiZamrozone", kFreezeFramesTag);
    QObject::connect(btnKasujBledy, &QPushButton::clicked, [this] { btnKasujBledyClick(); });
    QObject::connect(btnRamkiZamrozone, &QPushButton::clicked, [this] { btnRamkiZamrozoneClick(); });
    errorButtons->addWidget(btnKasujBledy);
    errorButtons->addWidget(btnRamkiZamrozone);
    errorButtons->addStretch(1);
    column->addLayout(errorButtons);

    column->addWidget(ui::Tagged(new QLabel(&content), kWorkStateLogTag));
    advsgridRejestrStanuPracy = new ui::FixedRowsView(&content);
    advsgridRejestrStanuPracy->setObjectName(QStringLiteral("advsgridRejestrStanuPracy"));
    ui::SetUpRecordGrid(*advsgridRejestrStanuPracy);
    // The view reads its rows from log_ directly, so an append shows up without refilling the
    // grid.
    advsgridRejestrStanuPracy->setModel(&log_);
    ui::KeepColumnWidths(*advsgridRejestrStanuPracy, recordgrid::WorkStateColumns);
    column->addWidget(advsgridRejestrStanuPracy, 2);
    auto* logButtons = new QHBoxLayout;
    btnKasujRejestrPracy = ui::Named(new QPushButton(&content), "btnKasujRejestrPracy", kClearLogTag);
    btRejestrStanuPracyNoweOkno = ui::Named(new QPushButton(&content), "btRejestrStanuPracyNoweOkno", kLogWindowTag);
    QObject::connect(btnKasujRejestrPracy, &QPushButton::clicked, [this] { btnKasujRejestrPracyClick(); });
    QObject::connect(btRejestrStanuPracyNoweOkno, &QPushButton::clicked,
                     [this] { btRejestrStanuPracyNoweOknoClick(); });
    logButtons->addWidget(btnKasujRejestrPracy);
    logButtons->addWidget(btRejestrStanuPracyNoweOkno);
    logButtons->addStretch(1);
    column->addLayout(logButtons);

    // The log window is built over the same log_, so both views show one list.
    logWindow_ = std::make_unique<TFrmRejestrStanuPracy>(log_, &window_);
    Translate();
    FillErrorGrids();
}

void TErrorsPage::fillErrorGrid(QTableWidget& grid, bool registered) {
    const auto& errors = registered ? model_.GetStoredErrors() : model_.GetCurrentErrors();
    const std::vector<TErrorRow> rows = ErrorRows(errors, registered, language_);
    const int count = std::max(int(rows.size()), 1);  // an empty list shows one empty row
    // The row count is set only when it changes. clearContents then deletes the old items in every
    // row.
    if (grid.rowCount() != count) grid.setRowCount(count);
    grid.clearContents();
    for (int r = 0; r < int(rows.size()); ++r) {
        const TErrorRow& row = rows[std::size_t(r)];
        const auto cell = [&](int c, const std::string& text, Qt::Alignment alignment) {
            auto* item = new QTableWidgetItem(QString::fromStdString(text));
            item->setTextAlignment(alignment | Qt::AlignVCenter);
            grid.setItem(r, c, item);
            return item;
        };
        cell(0, row.number, Qt::AlignHCenter);
        cell(1, row.group, Qt::AlignLeft);
        QTableWidgetItem* text = cell(2, row.text, Qt::AlignHCenter);
        text->setToolTip(text->text());  // a long text is read whole from its hint
        // Only the text and counter cells take the row's background; the number and group cells
        // keep the grid's.
        if (row.background) text->setBackground(ui::ToQColor(*row.background));
        if (registered) {
            QTableWidgetItem* counter = cell(3, row.counter, Qt::AlignHCenter);
            if (row.background) counter->setBackground(ui::ToQColor(*row.background));
        }
    }
}

void TErrorsPage::FillErrorGrids() {
    // Across both lists, mark 0 counts as an error and mark 1 as a message; other marks count as
    // neither. Example: current marks 0, 1 and stored marks 0, 0, 2 give 3 errors and 1 message.
    int errors = 0, messages = 0;
    for (const auto* list : {&model_.GetCurrentErrors(), &model_.GetStoredErrors()})
        for (const TBladSterownika& e : *list) {
            if (e.mark == 0) ++errors;
            else if (e.mark == 1) ++messages;
        }
    // The counts are reported even before Build, while the grids below are filled only once they
    // exist.
    if (Hooks.CountsChanged) Hooks.CountsChanged(errors, messages);
    // Build creates both grids together, so checking one covers the other.
    if (!advsgridBledyBiezace) return;
    fillErrorGrid(*advsgridBledyBiezace, false);
    fillErrorGrid(*advsgridBledyZarejestrowane, true);
}

void TErrorsPage::btnKasujBledyClick() {
    // An unset CheckConnected does not stop the erase question.
    if (Hooks.CheckConnected && !Hooks.CheckConnected()) return;
    // false asks with the question icon. Errors are cleared only on Yes, and never when AskYesNo
    // is unset.
    if (Hooks.AskYesNo && Hooks.AskYesNo(language_.GetText("11", "004"), false)) model_.ClearErrors();
}

TFrmRamkiZamrozone& TErrorsPage::freezeWindow() {
    // The window is created on first use. A frame chosen in it feeds back into the caption.
    if (!framesWindow_) {
        framesWindow_ = std::make_unique<TFrmRamkiZamrozone>(&window_);
        framesWindow_->OnFrameChosen = [this](int code) { OnFreezeFrameCaption(code); };
    }
    return *framesWindow_;
}

void TErrorsPage::FillFrozenFramesGrid(bool reading) {
    if (reading) {
        // While reading, an open window is closed, so it cannot go on showing the previous read's
        // frames.
        if (framesWindow_ && framesWindow_->isVisible()) framesWindow_->close();
        EnableFreezeFrames(false);
        return;
    }
    EnableFreezeFrames(true);
    const std::vector<TRamkaZamrozona>& frames = model_.GetFreezeFrames();
    if (frames.empty()) {
        // start restarts a running timer, so several empty results within 500 ms give one warning.
        tmrBrakRamekZamrozonych.start();
        return;
    }
    TFrmRamkiZamrozone& window = freezeWindow();
    window.Fill(FreezeFrameTable(frames, model_.GetControllerInfo().channels, language_));
    // The caption first names the code of the first frame; a choice in the window changes it
    // later.
    OnFreezeFrameCaption(frames.front().code);
    if (Hooks.ShowWindow) Hooks.ShowWindow(window);
}

void TErrorsPage::EnableFreezeFrames(bool on) {
    if (btnRamkiZamrozone) btnRamkiZamrozone->setEnabled(on);
}

bool TErrorsPage::RequestFreezeFrames() {
    // When not connected this returns false without asking the model; otherwise it returns the
    // model's own answer.
    if (Hooks.CheckConnected && !Hooks.CheckConnected()) return false;
    return model_.ReadFreezeFrames();
}

void TErrorsPage::btnRamkiZamrozoneClick() { RequestFreezeFrames(); }

void TErrorsPage::tmrBrakRamekZamrozonychTimer() {
    tmrBrakRamekZamrozonych.stop();
    if (Hooks.Warn) Hooks.Warn(language_.GetText("11", "024"));
}

void TErrorsPage::OnFreezeFrameCaption(int code) {
    freezeWindow().SetCaption(language_.WaitStateText(code));
}

void TErrorsPage::AddWorkStateEvent(std::int32_t type, int& lastType) {
    // The same type twice in a row is dropped unless it is the repeatable one. Example: types 5,
    // 5, 13, 13 log 5, 13, 13.
    if (type == lastType && type != kRepeatableEvent) return;
    // lastType moves on even when the next check drops the event, so an event dropped while
    // offline still suppresses its repeat.
    lastType = type;
    // When the model is not live, only the connecting and connected events are logged.
    if (!model_.IsLive() && type != wseConnecting && type != wseConnected) return;
    // Without ScopeTime the event is stamped at 0 seconds.
    const TZdarzenieRejestruStanuPracy entry{type, Hooks.ScopeTime ? Hooks.ScopeTime() : 0.0};
    log_.Append(entry);
    selectLastLogRow();
}

void TErrorsPage::selectLastLogRow() {
    // Without a view there is nothing to select, and a call already pending covers this entry too.
    if (!advsgridRejestrStanuPracy || lastRowPending_) return;
    lastRowPending_ = true;
    // With the view as context object, the call is dropped if the view is deleted before the event
    // loop runs it.
    QTimer::singleShot(0, advsgridRejestrStanuPracy, [this] {
        lastRowPending_ = false;
        advsgridRejestrStanuPracy->selectRow(log_.rowCount() - 1);
    });
}

void TErrorsPage::ClearWorkStateLog() {
    log_.Clear();
}

void TErrorsPage::FillWorkStateGrid() {
    log_.Reload();
    // As after each append, the last row is selected once the reload is done.
    selectLastLogRow();
}

void TErrorsPage::FillWorkStateGridOld() {
    log_.ShowOld(model_.ArchiveState().workLogOld);
    selectLastLogRow();
}

void TErrorsPage::btnKasujRejestrPracyClick() {
    // true gives this question the warning icon, unlike the error erase.
    if (Hooks.AskYesNo && Hooks.AskYesNo(language_.GetText("11", "031"), true)) ClearWorkStateLog();
}

void TErrorsPage::btRejestrStanuPracyNoweOknoClick() {
    if (!logWindow_) return;
    if (logWindow_->isVisible()) logWindow_->close();
    else if (Hooks.ShowWindow) Hooks.ShowWindow(*logWindow_);
}

void TErrorsPage::Translate() {
    // The log's own texts change first, then the headers of both grids.
    log_.Retranslate();
    const QStringList current{QString::fromStdString(language_.GetText("10", "009")),
                              QString::fromStdString(language_.GetText("10", "025")),
                              QString::fromStdString(language_.GetText("10", "011"))};
    if (advsgridBledyBiezace) advsgridBledyBiezace->setHorizontalHeaderLabels(current);
    // The registered grid repeats the current grid's headers and adds the counter column's header.
    if (advsgridBledyZarejestrowane)
        advsgridBledyZarejestrowane->setHorizontalHeaderLabels(
            current + QStringList{QString::fromStdString(language_.GetText("10", "088"))});
    // An open freeze-frame window takes its captions, units and error text in the new language.
    if (framesWindow_ && framesWindow_->isVisible()) FillFrozenFramesGrid(false);
    // The log's window while it shows; a hidden one is translated when it shows next.
    if (logWindow_ && logWindow_->isVisible()) language_.TranslateForm(logWindow_.get());
}
