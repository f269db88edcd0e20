// Status panels: connection state, ignition and work mode, each coloured by
// what it shows and redrawn only when that changes.
#include <QColor>
#include <QLabel>
#include <optional>
#include <string>

#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/Hint.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

constexpr std::int32_t kLastState = csSwitchOver;

struct PanelLook {
    std::optional<QColor> background;  // none: the colour stays
    bool hint = true;
};

// Index = connection state; state 3 (connected) keeps the colour it had.
const PanelLook kConnectionLooks[kLastState + 1] = {
    {},
    {QColor(255, 0, 0)},
    {QColor(192, 192, 192)},
    {},
    {QColor(255, 0, 255), false},
    {QColor(189, 220, 253)},
    {QColor(217, 216, 243)},
    {QColor(255, 255, 0), false},
    {QColor(192, 220, 192)},
    {QColor(192, 220, 192)},
};

void Paint(QLabel* panel, const std::optional<QColor>& background, const QColor& font) {
    QPalette palette = panel->palette();
    if (background) {
        palette.setColor(QPalette::Window, *background);
        panel->setAutoFillBackground(true);
    }
    palette.setColor(QPalette::WindowText, font);
    panel->setPalette(palette);
}

}  // namespace

void TFrmGui::ShowConnectionState(std::int32_t state) {
    // The firmware state is redrawn every time: its text carries the progress.
    if (state == OstatniStanPolaczenia && state != csFirmware) return;
    OstatniStanPolaczenia = state;
    PokazanyEtapPolaczenia = -1;
    ShowSwitchPanelState(state == csConnected);
    std::optional<ui::WindowUpdateFreeze> freeze;
    if (state == csNoConnection) freeze.emplace(this);
    // The connected state keeps the panel with its own text until the switch status
    // panel, which takes its place then, is part of the window.
    showConnectionPanelText();
    if (state < 1 || state > kLastState) return;
    const PanelLook& look = kConnectionLooks[state];
    pnlStanPolaczenia->setVisible(true);
    for (QLabel* panel : {pnlStanPolaczenia, pnlDolnyStanPolaczenia})
        Paint(panel, look.background, Qt::black);
    ui::SetShowHint(pnlStanPolaczenia, look.hint);
    pnlStanPolaczenia->setCursor(state == csFirmware ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (state == csNoConnection || state == csConnecting || state == csSearching) LicznikPrzelacznika = 0;
}

void TFrmGui::showConnectionPanelText() {
    std::string text;
    if (PokazanyEtapPolaczenia < 0) {
        text = ModulJezyka->ConnectionStateText(OstatniStanPolaczenia);
    } else {
        text = ModulJezyka->ConnectionStateText(csConnecting) + " (" + std::to_string(PokazanyEtapPolaczenia) + "\\10)";
    }
    setConnectionPanelText(text);
}

void TFrmGui::setConnectionPanelText(const std::string& text) {
    for (QLabel* panel : {pnlStanPolaczenia, pnlDolnyStanPolaczenia})
        panel->setText(QString::fromStdString(text));
}

void TFrmGui::ShowIgnitionState(std::int32_t state) {
    // Only the car's own change is logged: the shown state may be a recording's (under the cursor).
    if (state != ZalogowanaStacyjka) {
        ZalogowanaStacyjka = state;
        if (state == 1) AddWorkStateEvent(wseIgnitionOff);  // "Ignition switch signal loss"
        if (state == 2) AddWorkStateEvent(wseIgnitionOn);   // "Ignition switch signal appearance"
    }
    ShowRecordedIgnitionState(state);
}

void TFrmGui::ShowRecordedIgnitionState(std::int32_t state) {
    if (state == PokazanaStacyjka) return;
    PokazanaStacyjka = state;
    pnlStanStacyjki->setText(QString::fromStdString(ModulJezyka->IgnitionText(state)));
    std::optional<QColor> background;
    if (state == 1) background = QColor(192, 192, 192);
    if (state == 2) background = QColor(0, 255, 0);
    Paint(pnlStanStacyjki, background, Qt::black);
}

void TFrmGui::ShowStatusPanelsNotLive() {
    // Blank, in the status bar's own colours: no last state is shown as the car's.
    for (QLabel* panel : {pnlStanStacyjki, pnlTrybPracy}) {
        panel->clear();
        panel->setAutoFillBackground(false);
        panel->setPalette(QPalette());
    }
    PokazanaStacyjka = 0;  // the next live frame shows its states afresh
    ZalogowanaStacyjka = 0;
    PokazanyTrybPracy = 0;
}

void TFrmGui::ShowWorkMode(std::int32_t mode) {
    if (mode == PokazanyTrybPracy) return;
    PokazanyTrybPracy = mode;
    pnlTrybPracy->setText(QString::fromStdString(ModulJezyka->WorkModeText(mode)));
    std::optional<QColor> background;
    QColor font = Qt::black;
    switch (mode) {
    case 1:  // petrol
    case 8:  // petrol adding
        background = QColor(242, 121, 0);
        break;
    case 2: background = QColor(0, 255, 255); break;  // gas
    case 3:                                           // waiting
        background = QColor(128, 0, 128);
        font = Qt::white;
        break;
    case 4: background = QColor(255, 0, 255); break;   // switching over
    case 6: background = QColor(252, 209, 131); break; // dual
    default: break;                                    // firmware states keep the colour
    }
    Paint(pnlTrybPracy, background, font);
}
