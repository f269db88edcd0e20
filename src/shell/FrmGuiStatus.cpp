// Status panels (connection, ignition, work mode), the status line and its history.
#include <QDateTime>
#include <QLabel>
#include <QStatusBar>

#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"

namespace {

// The history keeps the newest messages; older ones are dropped.
constexpr std::size_t kStatusHistoryLimit = 1000;

}  // namespace

void TFrmGui::ShowConnectionState(std::int32_t state) {
    OstatniStanPolaczenia = state;
    pnlStanPolaczenia->setText(QString::fromStdString(ModulJezyka->ConnectionStateText(state)));
}

void TFrmGui::ShowIgnitionState(std::int32_t state) {
    pnlStanStacyjki->setText(QString::fromStdString(ModulJezyka->IgnitionText(state)));
}

void TFrmGui::ShowWorkMode(std::int32_t mode) {
    pnlTrybPracy->setText(QString::fromStdString(ModulJezyka->WorkModeText(mode)));
}

void TFrmGui::ShowStatusMessage(const std::string& text) {
    edtpnlDolnyInfo->setText(QString::fromStdString(text));
    if (ZdarzeniaPG.size() >= kStatusHistoryLimit) ZdarzeniaPG.erase(ZdarzeniaPG.begin());
    ZdarzeniaPG.push_back({QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString(), text});
}
