/*
 * Owns the readings panel, the gauges menu and the gauge windows, and connects their hooks. Each
 * hook forwards to this page's Hooks and checks them only when called, so the window may set them
 * after construction. Build must run before the panel's fixed items exist. FillGaugeMenu runs
 * after identification to fill the menu and show the readings. The page's overrides forward the
 * window's broadcasts to the panel.
 */
#include "pages/ReadingsPage.h"

#include <QAbstractButton>
#include <QPushButton>

#include "model/ObdValueText.h"
#include "model/Sterownik.h"
#include "pages/GaugeMenu.h"
#include "pages/GaugeWindows.h"
#include "pages/ReadingsPanel.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"

// gauges_ is built last because it takes panel_->Names(). Members are initialised in declaration
// order, so panel_ already exists at that point.
TReadingsPage::TReadingsPage(QWidget& window, QMenu& gaugesMenu, TSterownik& model, TModulJezyka& language,
                             const TAfr& afr)
    : model_(model),
      language_(language),
      panel_(std::make_unique<TReadingsPanel>(model, language, afr)),
      gaugeMenu_(std::make_unique<TGaugeMenu>(gaugesMenu, model, language)),
      gauges_(std::make_unique<TGaugeWindows>(&window, model, panel_->Names())) {
    // Without a window hook the gauges are never refused.
    gauges_->Hooks.Refused = [this] { return Hooks.GaugesRefused && Hooks.GaugesRefused(); };
    gauges_->Hooks.ShowAuxiliary = [this](QWidget& gauge) {
        if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(gauge);
    };
    // Opening or closing a gauge window keeps its menu item's tick in step.
    gauges_->Hooks.CheckMenuItem = [this](int id, bool on) { gaugeMenu_->Check(id, on); };
}

TReadingsPage::~TReadingsPage() = default;

void TReadingsPage::Build() {
    TReadingsPanel& readings = *panel_;
    // A fold or unfold changes the panel's mode, which the window keeps in its options.
    const auto modeChanged = [this] {
        if (Hooks.InjectionPanelModeChanged) Hooks.InjectionPanelModeChanged(panel_->InjectionPanelMode());
    };
    // The panel connected its own fold and unfold slots when it was built. Qt calls slots in
    // connection order, so InjectionPanelMode already reads the new mode here.
    QObject::connect(readings.FoldButton(), &QAbstractButton::clicked, &readings, modeChanged);
    QObject::connect(readings.UnfoldButton(), &QAbstractButton::clicked, &readings, modeChanged);
    readings.Hooks.ToggleGauge = [this](int id) { gauges_->Toggle(id); };
    readings.Hooks.ToggleInjectorSwitchOff = [this](int index) {
        return Hooks.ToggleInjectorSwitchOff && Hooks.ToggleInjectorSwitchOff(index);
    };
    readings.Hooks.ObdValueText = [this](int pid, bool withUnit) -> std::optional<std::string> {
        // While OBD values are not flowing the panel gets nullopt and shows its placeholder
        // instead of a stale value.
        if (model_.GetTransmission().obdLinkState != olsValuesFlow) return std::nullopt;
        TPidObd value;
        model_.GetPid(pid, value);
        return model::FormatObdPidValue(value, withUnit);
    };
    // The unit is read whatever the link state, so the bottom panel keeps its unit texts.
    readings.Hooks.ObdUnitText = [this](int pid) {
        TPidObd value;
        model_.GetPid(pid, value);
        return value.unitText;
    };
    // The fixed items are created after the hooks are set, because their layout pass already asks
    // the hooks for trace colours and OBD texts.
    readings.CreateFixedItems();
}

void TReadingsPage::FillGaugeMenu(std::function<void()> closeAll) {
    model_.BuildParameterMenu(*gaugeMenu_);
    gaugeMenu_->AddCloseAll(std::move(closeAll));
    // Every controller reading is shown again by the one visibility rule once the menu holds the
    // model's items.
    panel_->UpdateReadingsVisibility(true);
}

void TReadingsPage::Translate() {
    const QString barHint = QString::fromStdString(language_.GetText("10", "001"));
    const QString checkHint = QString::fromStdString(language_.GetText("10", "002"));
    for (auto* item : panel_->InjectionItems()) {
        item->First()->SetHint(barHint);
        item->Second()->SetHint(barHint);
        item->SetHint(checkHint);
    }
}

void TReadingsPage::Lock(TBusyLock lock, bool on) {
    // The injection panel keeps its rows while a connection is set up.
    if (lock != TBusyLock::Connecting) return;
    panel_->FoldButton()->setEnabled(!on);
    panel_->UnfoldButton()->setEnabled(!on);
}

// Bars are shown only while the scope page is the shown page.
void TReadingsPage::Activate(TPageId shown) { panel_->SetReadingBarsHeight(shown == TPageId::Scope); }

void TReadingsPage::WriteReach() { panel_->WriteReach(); }

void TReadingsPage::ScaleLayout() {
    panel_->FitBottomPanel();  // the window's new height
    if (!Hooks.ReadingsBoxHeight) return;
    // The side column is resized only when the window returns a height for its readings box.
    if (const auto box = Hooks.ReadingsBoxHeight(panel_->InjectionHeaderHeight())) panel_->SetReadingsBoxHeight(*box);
}
