// The status line and its message history: every text shown is kept for the
// whole run with its local date and time, newest first, and the history
// window lists them numbered from the oldest.
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include "shell/DateTimeValue.h"
#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/MessageHistoryModel.h"
#include "shell/ModulJezyka.h"
#include "ui/FixedRowsView.h"

void TFrmGui::ShowStatusMessage(const std::string& text) {
    deviceNotice_ = {};  // a device notice held is over: this text takes the line
    edtpnlDolnyInfo->setText(QString::fromStdString(text));
    TZdarzeniaPG record{shell::LocalNowAsDateTime(), text, ScopeRecordedSeconds()};
    // Kept newest first; once the history window exists its grid gets one row more.
    if (FrmPGKomunikaty) {
        FrmPGKomunikaty->History().Add(std::move(record));
        return;
    }
    ZdarzeniaPG.insert(TMessageHistoryModel::Place(ZdarzeniaPG, record.Czas), std::move(record));
}

void TFrmGui::FillMessageHistory() {
    if (!FrmPGKomunikaty) {
        FrmPGKomunikaty = new TFrmPGKomunikaty(this, ZdarzeniaPG);
        translateMessageHistoryGrid();  // made after the language pass: its headers are given here
    }
    FrmPGKomunikaty->sgridHistoriaKomunikatow->setCurrentIndex(QModelIndex());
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
