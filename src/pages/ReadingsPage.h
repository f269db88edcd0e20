#pragma once
// The live readings of the window: the readings panel (the side column the
// window places in its side panel, the bottom panel it places under its
// pages), the gauges menu and the gauge windows. It has no tab: it joins the
// window's broadcasts as a part of the window. It owns its parts and reaches
// the window only through its hooks. GUI thread only.
#include <functional>
#include <memory>
#include <optional>

#include "shell/Page.h"

class QMenu;
class QWidget;
class TAfr;
class TGaugeMenu;
class TGaugeWindows;
class TModulJezyka;
class TReadingsPanel;
class TSterownik;

struct TReadingsPageHooks {
    // True while a gauge may not be opened or closed (busy locks, no live data).
    std::function<bool()> GaugesRefused;
    // Shows a gauge window with the window's placement rules for auxiliary windows.
    std::function<void(QWidget& window)> ShowAuxiliary;
    // The injection panel was folded or unfolded to this mode (the window stores it).
    std::function<void(int mode)> InjectionPanelModeChanged;
    // The permanent switch-off of a gas injector 0..7; true when it was switched.
    std::function<bool(int injectorIndex)> ToggleInjectorSwitchOff;
    // The readings box's height in the layout pass, given the injection header's height; nothing
    // while the side column is not to be resized (its panel collapsed or hidden).
    std::function<std::optional<int>(int injectionHeader)> ReadingsBoxHeight;
};

class TReadingsPage : public TPage {
public:
    // window: the owner of the gauge windows; gaugesMenu: the menu the gauges' items go in.
    TReadingsPage(QWidget& window, QMenu& gaugesMenu, TSterownik& model, TModulJezyka& language, const TAfr& afr);
    ~TReadingsPage() override;
    TReadingsPage(const TReadingsPage&) = delete;
    TReadingsPage& operator=(const TReadingsPage&) = delete;

    // Wires the side column and makes the fixed items (the window places the column).
    void Build();
    // After identification: the model's items in the gauges menu, "Close all", the readings shown.
    void FillGaugeMenu(std::function<void()> closeAll);

    TReadingsPanel& Panel() { return *panel_; }
    TGaugeWindows& Gauges() { return *gauges_; }

    void Translate() override;
    void Lock(TBusyLock lock, bool on) override;
    void Activate(TPageId shown) override;
    // The injector check boxes follow what the link carries.
    void WriteReach() override;
    // The readings box takes its share of the side panel.
    void ScaleLayout() override;

    TReadingsPageHooks Hooks;

private:
    TSterownik& model_;
    TModulJezyka& language_;
    std::unique_ptr<TReadingsPanel> panel_;
    std::unique_ptr<TGaugeMenu> gaugeMenu_;
    std::unique_ptr<TGaugeWindows> gauges_;
};
