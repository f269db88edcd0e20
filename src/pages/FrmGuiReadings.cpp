// The main window's live readings, gauge windows and settings controls: made
// in FormCreate, placed around the page control, wired to the model and to
// the window's locks and message boxes.
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "controls/Afr.h"
#include "controls/KontrolkaCW.h"
#include "model/ObdValueText.h"
#include "model/Sterownik.h"
#include "pages/GaugeMenu.h"
#include "pages/GaugeWindow.h"
#include "pages/GaugeWindows.h"
#include "pages/InjectorSwitchOff.h"
#include "pages/ReadingsPanel.h"
#include "pages/SettingsControls.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/MessageBox.h"

namespace {

// The OBD link state while PID values flow.
constexpr std::int32_t kObdValuesFlow = 12;
// The injection panel's mode is kept in option "40".
constexpr const char* kInjectionPanelOption = "40";
constexpr const char* kMainWindowForm = "TFrmGui";
// The pages that hold the settings controls and the live readings.
constexpr int kSettingsPage = 0;
constexpr int kReadingsPage = 1;
// The pages and the bottom readings panel share the window's height 2:1.
constexpr int kPagesShare = 2;
constexpr int kBottomPanelShare = 1;

// The form classes of the setting dialogs, by dialog.
const char* DialogForm(TSettingDialog dialog) {
    switch (dialog) {
    case TSettingDialog::EngineType: return "TFrmTypSilnika";
    case TSettingDialog::RpmSignal: return "TFrmFiltrObrotow";
    case TSettingDialog::PetrolInjection: return "TFrmTypWtrysku";
    case TSettingDialog::GasInjector: return "TFrmWtryskiwaczGazowy";
    case TSettingDialog::GasLevel: return "TFrmWskaznikPoziomuGazu";
    case TSettingDialog::SwitchOverDelay: return "TFrmOpoznieniePrzelaczenia";
    case TSettingDialog::InjectorHeating: return "TFrmPodrzewanieWtryskiwaczy";
    case TSettingDialog::SwitchSound: return "TFrmDzwiekPrzelaczenia";
    case TSettingDialog::AccelerationOptions: return "TFrmOpcjePrzyspieszenia";
    case TSettingDialog::FastStart: return "TFrmSzybkiStart";
    case TSettingDialog::Adaptation: return "TFrmAdaptacja";
    case TSettingDialog::ObdProtocol: return "TFrmProtokolOBD";
    case TSettingDialog::PetrolExtraInjections: return "TFrmDotryskiBenzynowe";
    }
    return "";
}

}  // namespace

struct TFrmGui::TReadingsPages {
    TAfr Afr;
    std::unique_ptr<TReadingsPanel> readings;
    std::unique_ptr<TSettingsControls> settings;
    std::unique_ptr<TGaugeWindows> gauges;
    std::unique_ptr<TGaugeMenu> gaugeMenu;
    std::unique_ptr<TInjectorSwitchOff> switchOff;
    // The settings controls' containers by form and name; the setting dialogs by form.
    std::map<std::string, QWidget*> containers;
    std::map<std::string, QWidget*> dialogs;
    QWidget* settingsColumn = nullptr;
};

void TFrmGui::TReadingsPagesDeleter::operator()(TReadingsPages* pages) const { delete pages; }

TReadingsPanel& TFrmGui::Readings() { return *readingsPages_->readings; }
TGaugeWindows& TFrmGui::Gauges() { return *readingsPages_->gauges; }
TSettingsControls& TFrmGui::SettingsControls() { return *readingsPages_->settings; }
TAfr& TFrmGui::Afr() { return readingsPages_->Afr; }

void TFrmGui::createReadingsPages() {
    readingsPages_.reset(new TReadingsPages);
    TReadingsPages& p = *readingsPages_;

    // The readings: the side column on the readings page, the bottom panel under the pages (hidden until shown).
    p.readings = std::make_unique<TReadingsPanel>(*Sterownik, *ModulJezyka, p.Afr);
    TReadingsPanel& readings = *p.readings;
    QWidget* readingsPage = PageControlMain->widget(kReadingsPage);
    auto* readingsLayout = new QHBoxLayout(readingsPage);
    readingsLayout->setContentsMargins(0, 0, 0, 0);
    readingsLayout->addWidget(readings.SideColumn(), 1);
    // The page control may sit inside navigation widgets: the bottom panel goes under whichever of them the
    // window's column holds; the pages keep two thirds of the height.
    QWidget* pagesInColumn = PageControlMain;
    while (pagesInColumn->parentWidget() && pagesInColumn->parentWidget() != centralWidget())
        pagesInColumn = pagesInColumn->parentWidget();
    auto* column = qobject_cast<QVBoxLayout*>(centralWidget()->layout());
    if (column && column->indexOf(pagesInColumn) >= 0) {
        const int at = column->indexOf(pagesInColumn);
        column->setStretch(at, kPagesShare);
        column->insertWidget(at + 1, readings.BottomPanel(), kBottomPanelShare);
        // Its share of the height, never its rows' minimum: the pages keep their room in a small window.
        readings.BottomPanel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    } else {
        readings.BottomPanel()->setParent(centralWidget());
    }
    // The panel's mode comes from the program options (LoadProgramOptions); a fold or unfold stores it.
    const auto storeInjectionPanelMode = [this] {
        TrybPaneluCzasowWtrysku = Readings().InjectionPanelMode();
        Opcje().WriteInteger(kInjectionPanelOption, TrybPaneluCzasowWtrysku);
    };
    QObject::connect(readings.FoldButton(), &QAbstractButton::clicked, this, storeInjectionPanelMode);
    QObject::connect(readings.UnfoldButton(), &QAbstractButton::clicked, this, storeInjectionPanelMode);
    readings.Hooks.ToggleGauge = [this](int id) { ToggleGaugeWindow(id); };
    readings.Hooks.ToggleInjectorSwitchOff = [this](int index) { return ToggleInjectorSwitchOff(index); };
    readings.Hooks.ObdValueText = [this](int pid, bool withUnit) -> std::optional<std::string> {
        if (Sterownik->GetTransmission().obdLinkState != kObdValuesFlow) return std::nullopt;
        TPidObd value;
        Sterownik->GetPid(pid, value);
        return model::FormatObdPidValue(value, withUnit);
    };
    readings.CreateFixedItems();

    // The gauges menu and the windows.
    menuWskazniki = menuBar()->addMenu(QStringLiteral("Gauges"));
    menuWskazniki->setObjectName(QStringLiteral("menuWskazniki"));
    p.gaugeMenu = std::make_unique<TGaugeMenu>(*menuWskazniki, *Sterownik, *ModulJezyka);
    p.gauges = std::make_unique<TGaugeWindows>(this, *Sterownik, readings);
    p.gauges->Hooks.Refused = [this] {
        return BlokadaLaczenia || BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware || !Sterownik->IsLive();
    };
    p.gauges->Hooks.ShowAuxiliary = [this](QWidget& window) {
        ShowSubWindow(&window, true, TPlacement::OwnerCentre, false);
    };
    p.gauges->Hooks.CheckMenuItem = [this](int id, bool on) { readingsPages_->gaugeMenu->Check(id, on); };
    Sterownik->SetParameterMenuHandler(TParameterMenuHandler(this, &TFrmGui::ToggleGaugeWindow));

    // The settings controls: the main pages' containers on the settings page, each dialog's in its own window.
    auto* scroll = new QScrollArea(PageControlMain->widget(kSettingsPage));
    scroll->setWidgetResizable(true);
    auto* pageLayout = new QVBoxLayout(PageControlMain->widget(kSettingsPage));
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    p.settingsColumn = new QWidget(scroll);
    p.settingsColumn->setObjectName(QStringLiteral("pnlTrybZaawansowany"));
    auto* settingsLayout = new QVBoxLayout(p.settingsColumn);
    settingsLayout->setSpacing(2);
    scroll->setWidget(p.settingsColumn);
    p.settings = std::make_unique<TSettingsControls>(*Sterownik, *ModulJezyka);
    TSettingsControls& settings = *p.settings;
    settings.CreateAll([this](const TSettingControlEntry& e) -> QWidget* {
        TReadingsPages& pages = *readingsPages_;
        const std::string form = e.form ? e.form : kMainWindowForm;
        QWidget*& container = pages.containers[form + "." + e.container];
        if (container) return container;
        QWidget* owner = pages.settingsColumn;
        if (e.form) {
            QWidget*& dialog = pages.dialogs[form];
            if (!dialog) {
                dialog = new QWidget(this, Qt::Tool);
                dialog->setObjectName(QString::fromLatin1(e.form));
                new QVBoxLayout(dialog);
                auto* message = new QLabel(dialog);
                message->setObjectName(QStringLiteral("rchedtKomunikat"));
                message->setWordWrap(true);
                dialog->layout()->addWidget(message);
            }
            owner = dialog;
        }
        container = new QWidget(owner);
        container->setObjectName(QString::fromLatin1(e.container));
        new QVBoxLayout(container);
        container->layout()->setContentsMargins(0, 0, 0, 0);
        owner->layout()->addWidget(container);
        return container;
    });
    settingsLayout->addStretch(1);
    ApplySettingControlFonts();
    settings.Hooks.Warn = [this](const std::string& text) {
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    settings.Hooks.Ask = [this](const std::string& text) {
        switch (ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel)) {
        case ui::idYes: return TSettingQuestionAnswer::Yes;
        case ui::idNo: return TSettingQuestionAnswer::No;
        default: return TSettingQuestionAnswer::Cancel;
        }
    };
    // "Yes" to the algorithm question saves the settings to a file before the change.
    settings.Hooks.SaveSettingsFile = [this] { Sterownik->SaveSettingsFile(); };
    settings.Hooks.ShowDialog = [this](const TSettingDialogRequest& request) {
        QWidget* dialog = readingsPages_->dialogs[DialogForm(request.dialog)];
        if (!dialog) return;
        if (auto* message = dialog->findChild<QLabel*>(QStringLiteral("rchedtKomunikat")))
            message->setText(QString::fromStdString(request.message));
        ShowSubWindow(dialog, true, TPlacement::OwnerCentre, false);
    };

    p.switchOff = std::make_unique<TInjectorSwitchOff>(*Sterownik, readings, settings);
    p.switchOff->Allowed = [this] {
        return Sterownik->IsLive() && !BlokadaAktualizacjiFirmware && !BlokadaLaczenia && !BlokadaZapisuFirmware &&
               !Sterownik->KalibracjaAktywna();
    };
    p.switchOff->Warn = settings.Hooks.Warn;

    // The readings panel is shown once the window stands (sized items first).
    readings.ComputeReadingItemSize();
    readings.ShowReadingsPanel(true);
}

void TFrmGui::ToggleGaugeWindow(std::int32_t id) { Gauges().Toggle(id); }

void TFrmGui::CloseAllGaugeWindows() { CloseIndicatorWindows(false); }

void TFrmGui::CloseIndicatorWindows(bool free) {
    if (!readingsPages_) return;  // a refused second copy never made them
    if (free) Gauges().FreeAll();
    else Gauges().CloseAll();
}

QWidget* TFrmGui::SettingDialogWindow(const std::string& form) const {
    if (!readingsPages_) return nullptr;
    const auto found = readingsPages_->dialogs.find(form);
    return found == readingsPages_->dialogs.end() ? nullptr : found->second;
}

void TFrmGui::ApplySettingControlFonts() { SettingsControls().ApplyFonts(); }

bool TFrmGui::ToggleInjectorSwitchOff(int injectorIndex) { return readingsPages_->switchOff->Toggle(injectorIndex); }

void TFrmGui::EnableInjectorCheckboxes(bool on) { readingsPages_->switchOff->EnableCheckboxes(on); }

void TFrmGui::RefreshReadings() {
    Readings().RefreshReadings();
    Gauges().RefreshValues();
}

void TFrmGui::ShowInjectorHeating(bool on) {
    // The work-state log's events for heating switched on and off.
    constexpr std::int32_t kHeatingOnEvent = 8;
    constexpr std::int32_t kHeatingOffEvent = 9;
    if (Readings().ShowInjectorHeating(on)) AddWorkStateEvent(on ? kHeatingOnEvent : kHeatingOffEvent);
}

void TFrmGui::RefreshSettingControls(TRefresh variant) {
    SettingsControls().Refresh(variant == TRefresh::SettingsFile);
}

void TFrmGui::RefreshParameterCaptions() {
    Readings().RefreshParameterCaptions();
    Gauges().RefreshAll();
}

void TFrmGui::LayoutReadingsPanel() { Readings().LayoutReadingsPanel(false); }

void TFrmGui::fillGaugeMenu() {
    TReadingsPages& p = *readingsPages_;
    Sterownik->BuildParameterMenu(*p.gaugeMenu);
    p.gaugeMenu->AddCloseAll([this] { CloseAllGaugeWindows(); });
    Readings().UpdateReadingsVisibility(true);
    Readings().LayoutReadingsPanel(false);
}

void TFrmGui::translateReadingsPages() {
    TModulJezyka& t = *ModulJezyka;
    const QString barHint = QString::fromStdString(t.GetText("10", "001"));
    const QString checkHint = QString::fromStdString(t.GetText("10", "002"));
    for (auto* item : Readings().InjectionItems()) {
        item->First()->SetHint(barHint);
        item->Second()->SetHint(barHint);
        item->SetHint(checkHint);
    }
    // The setting dialogs that are open now; a hidden one is translated when it is shown next.
    const std::map<std::string, std::pair<const char*, const char*>> messages = {
        {"TFrmTypWtrysku", {"10", "006"}}, {"TFrmTypSilnika", {"11", "048"}}, {"TFrmSzybkiStart", {"11", "043"}}};
    for (const auto& [form, dialog] : readingsPages_->dialogs) {
        if (!dialog || !dialog->isVisible()) continue;
        t.TranslateForm(dialog);
        const auto message = messages.find(form);
        if (message == messages.end()) continue;
        if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("rchedtKomunikat")))
            text->setText(QString::fromStdString(t.GetText(message->second.first, message->second.second)));
    }
}
