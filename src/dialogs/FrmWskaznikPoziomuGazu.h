#pragma once
// The gas level window: on its first page the five level LEDs as the
// controller reports them, the four sensor-voltage thresholds of the levels
// (settings 16 to 19) with the check of their order, the gas installation's
// setting rows and the refuelling register chart; on its second page the
// switch settings dialog, for a digital switch panel. It holds the main
// window's operations on it; what reaches beyond it (message boxes, the
// switch page's timer and preview, showing it as a sub-window) comes in
// through TGasLevelWindowHooks. GUI thread only.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "controls/ScrollCode.h"
#include "model/ModelServices.h"

class QLabel;
class QTabBar;
class TFrmRejestrTankowania;
class TModulJezyka;
class TSterownik;
namespace Vcl::Ixenctrls {
class TSpinner;
}
namespace ui {
class LimitedScrollArea;
}

struct TGasLevelWindowHooks {
    // A file is viewed instead of a controller (the window then opens without one).
    std::function<bool()> FileView;
    // A warning with the product caption, owned by the given window.
    std::function<void(QWidget* owner, const std::string& text)> Warn;
    // Shows the window as a sub-window of the main window.
    std::function<void(QWidget& window)> Show;
    // The gas level (live parameter 9) as the readings show it.
    std::function<std::string()> LevelText;
    // The switch page: the main window's switch tab activated (digital panel), the
    // dialog's live preview sent to the panel, the 2-second preview timer, the tab changed.
    std::function<void()> ActivateSwitchTab;
    std::function<void()> SendSwitchPreview;
    std::function<void(bool on)> SwitchTimer;
    std::function<void(int tab)> TabChanged;
};

class TFrmWskaznikPoziomuGazu : public QWidget, public model::GasLevelSpinners {
    Q_OBJECT
public:
    TFrmWskaznikPoziomuGazu(TSterownik& model, TModulJezyka& language, QWidget* parent = nullptr);

    // --- the main window's operations ---
    // Opens on page 0 (gas level sensor) or 1 (switch settings); refused with [11]025
    // without a controller or a file, and silently while a calibration runs.
    void ShowGasLevelWindow(int page);
    // The threshold spinners on while the link carries a write to the controller (and no file is shown).
    void ShowWriteReach();
    // The LEDs of a level state -1 to 4; other states change nothing.
    void ShowGasLevelImages(int state);
    // The order check of the thresholds, shown under them.
    void ShowGasLevelValidation();
    // Every live frame while the window shows: the LEDs when the state changed, the level text.
    void RefreshLive();
    // The level text, while the window shows and when it differs (a live frame's or a recorded one's).
    void ShowLevelText(const std::string& text);
    // The thresholds were written (the chart follows them), the register was read.
    void ThresholdsWritten();
    void RefuelRegisterRead();
    // The scroll handler of Spinner1 to Spinner4.
    void SpinnerScroll(Vcl::Ixenctrls::TSpinner* sender, Vcl::Ixenctrls::TScrollCode code, int& position);
    // The texts the window builds itself, after its translation by Tag.
    void Translate();

    // --- the window's page logic ---
    void ShowPage();
    void SelectPage(int page);
    int CurrentPage() const;
    // The window's size: the width of its widest visible part, within the work area of the monitor it
    // opens on; what that leaves too small scrolls, the tabs and Close staying in sight.
    void FitWidth();

    // GasLevelSpinners: the model sets up the threshold spinners (index 0-3: settings 16-19)
    // once the window's owner has handed it to the model (TSterownik::SetGasLevelSpinners).
    void SetupSpinner(int index, const model::SpinnerSetup& setup) override;

    // A setting row's container by name (pnlWPG, pnlRodzajCentralki, pnlZasilanieElektrozawor, pnlEmuPB).
    QWidget* Container(const std::string& name) const;
    QWidget* Panel8() const { return panel8_; }
    QWidget* Panel9() const { return panel9_; }  // hosts the switch settings dialog
    QWidget* RegisterPanel() const { return pnlRejestTankowania_; }
    TFrmRejestrTankowania& Register() const { return *register_; }
    Vcl::Ixenctrls::TSpinner* Spinner(int index) const { return spinners_[std::size_t(index)]; }
    QLabel* Led(int index) const { return leds_[std::size_t(index)]; }
    int LedState() const { return ledState_; }  // LED0's Tag: the state shown last, -2 to force the next
    QTabBar* TabSet1() const { return tabSet1_; }
    QWidget* ValidationPanel() const { return pnlWalidacjaPoziomow_; }
    QLabel* ValidationText() const { return pnlWynikTestu_; }
    QLabel* LevelLabel() const { return pnlPoziomGazu_; }

    TGasLevelWindowHooks Hooks;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSensorPage();
    void buildSwitchPage();
    void escapePressed();
    void focusFirstControl();

    TSterownik& model_;
    TModulJezyka& language_;
    QTabBar* tabSet1_;
    QWidget* panel8_ = nullptr;
    QWidget* panel1_ = nullptr;
    QWidget* panel9_ = nullptr;
    QWidget* pnlRejestTankowania_ = nullptr;
    ui::LimitedScrollArea* pagesArea_ = nullptr;  // holds the pages
    QWidget* pnlWalidacjaPoziomow_ = nullptr;
    QLabel* pnlWynikTestu_ = nullptr;
    QLabel* pnlPoziomGazu_ = nullptr;
    TFrmRejestrTankowania* register_ = nullptr;
    std::array<QLabel*, 5> leds_{};
    std::array<Vcl::Ixenctrls::TSpinner*, 4> spinners_{};
    std::array<QWidget*, 2> pages_{};
    int ledState_ = -2;

private:
    // The form's caption: [4]7 "Gas level indicator - settings".
    static constexpr int kCaptionTag = 7;
};
