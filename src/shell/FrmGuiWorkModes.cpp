// Work modes: basic and advanced each show their own set of pages (the
// choice is kept in option "1"); the wizard mode changes the mode alone. And
// the controller features, hidden while only an OBD module answers.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

constexpr const char* kWorkModeOption = "1";
// The menu texts of the two modes (their Tags translate them).
constexpr int kBasicModeText = 11;
constexpr int kAdvancedModeText = 12;
constexpr std::int32_t kWizardTag = -600648200;  // [6]048200 "Wizard", the wizard page's caption

enum TWorkMode : int { wmBasic = 0, wmAdvanced = 1 };

// The pages both modes show; the advanced settings page only in the advanced mode.
constexpr const char* kModePages[] = {SheetName(TPageId::Vehicle), SheetName(TPageId::Calibration),
                                      SheetName(TPageId::Map), SheetName(TPageId::Scope), SheetName(TPageId::Errors)};

// The pages of the controller's own features (none of them exists with an OBD module alone).
constexpr const char* kControllerPages[] = {SheetName(TPageId::Vehicle),     SheetName(TPageId::Settings),
                                            SheetName(TPageId::Calibration), SheetName(TPageId::Map),
                                            SheetName(TPageId::Scope),       SheetName(TPageId::Errors),
                                            SheetName(TPageId::Firmware),    SheetName(TPageId::ControllerInfo)};

}  // namespace

int TFrmGui::SheetIndex(const char* name) const {
    for (int page = 0; page < PageControlMain->count(); ++page)
        if (PageControlMain->widget(page)->objectName() == QLatin1String(name)) return page;
    return -1;
}

void TFrmGui::setSheetVisible(const char* name, bool visible) {
    if (const int page = SheetIndex(name); page >= 0) PageControlMain->setTabVisible(page, visible);
}

void TFrmGui::buildWorkModeMenu() {
    menuTrybPracy = menuBar()->addMenu(QString::fromStdString(ModulJezyka->GetText("10", "080")));
    menuTrybPracy->setObjectName(QStringLiteral("menuTrybPracy"));
    const auto item = [this](const char* name, int text) {
        auto* action = menuTrybPracy->addAction(QString::fromStdString(ModulJezyka->MenuText(text)));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        ui::SetTag(action, text);
        return action;
    };
    menuTrybPodstawowy = item("menuTrybPodstawowy", kBasicModeText);
    menuTrybZaawansowany = item("menuTrybZaawansowany", kAdvancedModeText);
    connect(menuTrybPodstawowy, &QAction::triggered, this, [this] { SetWorkMode(wmBasic, true); });
    connect(menuTrybZaawansowany, &QAction::triggered, this, [this] { SetWorkMode(wmAdvanced, true); });
    menuWizard = menuTrybPracy->addAction(QString::fromStdString(ModulJezyka->TextByTag(kWizardTag)));
    menuWizard->setObjectName(QStringLiteral("menuWizard"));
    ui::SetTag(menuWizard, kWizardTag);
    menuWizard->setVisible(false);
    connect(menuWizard, &QAction::triggered, this, [this] { menuWizardClick(); });
}

void TFrmGui::SetWorkMode(int mode, bool store) {
    ui::WindowUpdateFreeze freeze(this);
    TrybPracy = mode;
    if (mode != wmBasic && mode != wmAdvanced) return;  // the wizard mode shows no other pages
    if (store) StoreWorkMode();
    const bool advanced = mode == wmAdvanced;
    menuTrybPodstawowy->setChecked(!advanced);
    menuTrybZaawansowany->setChecked(advanced);
    setSheetVisible(SheetName(TPageId::Settings), advanced);
    setSheetVisible(SheetName(TPageId::Wizard), false);
    for (const char* name : kModePages) setSheetVisible(name, true);
    // The basic mode has no OBD page; the advanced one has it again as the link's OBD source has it.
    setSheetVisible(SheetName(TPageId::Obd), advanced && ObdSourceHasPage());
    UpdateTabButtons();
}

void TFrmGui::StoreWorkMode() { opcje_->WriteInteger(kWorkModeOption, TrybPracy); }

void TFrmGui::menuWizardClick() { SetWorkMode(2, true); }

void TFrmGui::ApplyWorkModeVisibility(bool on) {
    {
        ui::WindowUpdateFreeze freeze(pnlBoczny);
        showInjectionPanel(on);
        pnlTrybPracy->setVisible(on);
        pnlStanStacyjki->setVisible(on);
        for (const char* name : kControllerPages) setSheetVisible(name, on);
        menuWskazniki->menuAction()->setVisible(on);
        menuWyslijZgloszenie->setVisible(on);
        ShowFileMenus(on);
        forEachPage([on](TPage& page) { page.ShowControllerFeatures(on); });
        pnlStanPolaczenia->setVisible(on);
        UpdateReadingsVisibility(on);
        if (!on) {
            Sterownik->MarkObdPending();
            SetReadingBarsHeight(false);
            SetConnectingLock(false);
        }
        UpdateTabButtons();
    }
    RequestLayout();
}
