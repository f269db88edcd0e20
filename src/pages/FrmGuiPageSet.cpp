// The main window's pages made in FormCreate: each page object built on its
// sheet and wired to the window through its hooks, then registered at its
// index for the window's broadcasts (language, locks, activation).
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/Sterownik.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/MessageBox.h"

namespace {

// The injection panel's mode is kept in option "40".
constexpr const char* kInjectionPanelOption = "40";
// The pages and the bottom readings panel share the window's height 2:1.
constexpr int kPagesShare = 2;
constexpr int kBottomPanelShare = 1;

}  // namespace

void TFrmGui::TPagesDeleter::operator()(TPages* pages) const { delete pages; }

void TFrmGui::createPages() {
    pages_.reset(new TPages);
    TPages& p = *pages_;
    const auto sheet = [this](TPageId id) -> QWidget& { return *PageControlMain->widget(PageIndex(id)); };

    // The readings: the side column on the readings page, the bottom panel under the pages (hidden until shown).
    menuWskazniki = menuBar()->addMenu(QStringLiteral("Gauges"));
    menuWskazniki->setObjectName(QStringLiteral("menuWskazniki"));
    p.readings = std::make_unique<TReadingsPage>(*this, *menuWskazniki, *Sterownik, *ModulJezyka, p.Afr);
    TReadingsPage& readings = *p.readings;
    QWidget* bottomPanel = readings.Panel().BottomPanel();
    // The page control may sit inside navigation widgets: the bottom panel goes under whichever of them the
    // window's column holds; the pages keep two thirds of the height.
    QWidget* pagesInColumn = PageControlMain;
    while (pagesInColumn->parentWidget() && pagesInColumn->parentWidget() != centralWidget())
        pagesInColumn = pagesInColumn->parentWidget();
    auto* column = qobject_cast<QVBoxLayout*>(centralWidget()->layout());
    if (column && column->indexOf(pagesInColumn) >= 0) {
        const int at = column->indexOf(pagesInColumn);
        column->setStretch(at, kPagesShare);
        column->insertWidget(at + 1, bottomPanel, kBottomPanelShare);
        // Its share of the height, never its rows' minimum: the pages keep their room in a small window.
        bottomPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    } else {
        bottomPanel->setParent(centralWidget());
    }
    // The panel's mode comes from the program options (LoadProgramOptions); a fold or unfold stores it.
    readings.Hooks.InjectionPanelModeChanged = [this](int mode) {
        TrybPaneluCzasowWtrysku = mode;
        Opcje().WriteInteger(kInjectionPanelOption, TrybPaneluCzasowWtrysku);
    };
    readings.Hooks.ToggleInjectorSwitchOff = [this](int index) { return ToggleInjectorSwitchOff(index); };
    readings.Hooks.GaugesRefused = [this] {
        return BlokadaLaczenia || BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware || !Sterownik->IsLive();
    };
    readings.Hooks.ShowAuxiliary = [this](QWidget& window) {
        ShowSubWindow(&window, true, TPlacement::OwnerCentre, false);
    };
    readings.Build(sheet(TPageId::Readings));
    Sterownik->SetParameterMenuHandler(TParameterMenuHandler(this, &TFrmGui::ToggleGaugeWindow));

    // The settings controls: the main pages' containers on the settings page, each dialog's in its own window.
    p.settings = std::make_unique<TSettingsPage>(*this, *Sterownik, *ModulJezyka);
    TSettingsPage& settings = *p.settings;
    settings.Build(sheet(TPageId::Settings));
    ApplySettingControlFonts();
    TSettingsControlsHooks& controls = settings.Controls().Hooks;
    controls.Warn = [this](const std::string& text) {
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    controls.Ask = [this](const std::string& text) {
        switch (ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel)) {
        case ui::idYes: return TSettingQuestionAnswer::Yes;
        case ui::idNo: return TSettingQuestionAnswer::No;
        default: return TSettingQuestionAnswer::Cancel;
        }
    };
    // "Yes" to the algorithm question saves the settings to a file before the change.
    controls.SaveSettingsFile = [this] { Sterownik->SaveSettingsFile(); };
    settings.Hooks.ShowAuxiliary = [this](QWidget& dialog) {
        ShowSubWindow(&dialog, true, TPlacement::OwnerCentre, false);
    };

    p.switchOff = std::make_unique<TInjectorSwitchOff>(*Sterownik, readings.Panel(), settings.Controls());
    p.switchOff->Allowed = [this] {
        return Sterownik->IsLive() && !BlokadaAktualizacjiFirmware && !BlokadaLaczenia && !BlokadaZapisuFirmware &&
               !Sterownik->KalibracjaAktywna();
    };
    p.switchOff->Warn = controls.Warn;

    pageAt_[PageIndex(TPageId::Settings)] = p.settings.get();
    pageAt_[PageIndex(TPageId::Readings)] = p.readings.get();

    // The readings panel is shown once the window stands (sized items first).
    readings.Panel().ComputeReadingItemSize();
    readings.Panel().ShowReadingsPanel(true);
}
