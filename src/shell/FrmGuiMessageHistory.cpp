// The status line and its message history: every text shown is kept for the
// whole run with its local date and time, newest first, and the history
// window lists them numbered from the oldest.
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "shell/DateTimeValue.h"
#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/ModulJezyka.h"
#include "ui/WindowUpdateFreeze.h"

void TFrmGui::ShowStatusMessage(const std::string& text) {
    edtpnlDolnyInfo->setText(QString::fromStdString(text));
    TZdarzeniaPG record{shell::LocalNowAsDateTime(), text, ScopeRecordedSeconds()};
    // Kept newest first: the record goes before every older one (and before those of the same time).
    const auto at = std::find_if(ZdarzeniaPG.begin(), ZdarzeniaPG.end(),
                                 [&](const TZdarzeniaPG& kept) { return kept.Czas <= record.Czas; });
    ZdarzeniaPG.insert(at, std::move(record));
    // An open history window follows at once; a closed one is filled when it is opened.
    if (FrmPGKomunikaty && FrmPGKomunikaty->isVisible()) FillMessageHistory();
}

void TFrmGui::FillMessageHistory() {
    if (!FrmPGKomunikaty) {
        FrmPGKomunikaty = new TFrmPGKomunikaty(this);
        translateMessageHistoryGrid();  // made after the language pass: its headers are given here
    }
    ui::WindowUpdateFreeze freeze(FrmPGKomunikaty);
    QTableWidget* grid = FrmPGKomunikaty->sgridHistoriaKomunikatow;
    const int count = static_cast<int>(ZdarzeniaPG.size());
    grid->clearContents();
    grid->setRowCount(std::max(count, 1));  // an empty history still shows one empty row
    for (int i = 0; i < count; ++i) {
        const TZdarzeniaPG& record = ZdarzeniaPG[static_cast<std::size_t>(i)];
        grid->setItem(i, 0, new QTableWidgetItem(QString::number(count - i)));
        grid->setItem(i, 1, new QTableWidgetItem(shell::DateTimeText(record.Czas)));
        grid->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(record.Tekst)));
        grid->setItem(i, 3, new QTableWidgetItem(QStringLiteral("-")));
    }
    grid->setCurrentItem(nullptr);
}

void TFrmGui::btnHistoriaKomunikatowClick() {
    FillMessageHistory();
    ShowSubWindow(FrmPGKomunikaty, true, TPlacement::OwnerCentre, true);
}

// The main oscilloscope view is the oscilloscope page's; until it is part of the
// window nothing has been recorded.

void TFrmGui::buildMessageHistoryButton() {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnHistoriaKomunikatow"));
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this] { btnHistoriaKomunikatowClick(); });
    statusBar()->addWidget(button);
    btnHistoriaKomunikatow = button;
}

void TFrmGui::translateMessageHistoryButton() {
    // The button names the window it opens.
    btnHistoriaKomunikatow->setToolTip(QString::fromStdString(ModulJezyka->GetText("4", "15")));
}
