#pragma once
// The controller menu and its one-shot service commands: buzzer and switch
// tests, the unconditional switch-over to gas or petrol, the tightness test,
// factory settings, the quick settings upload, the master or slave choice,
// and the two one-shot message timers that follow the model's news. Every
// command passes the connection guard first; a question answered anything
// but Yes ends it. The commands do not wait for the controller: results come
// back as model events. The object reaches the window only through its
// hooks. GUI thread only.
#include <QObject>
#include <functional>
#include <string>

#include "pages/ServiceMenuRules.h"
#include "shell/Page.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class QWidget;
class TModulJezyka;
class TSterownik;

struct TServiceCommandsHooks {
    // The controller is connected; otherwise the no-connection message, owned by owner
    // (null: the main window), and false.
    std::function<bool(QWidget* owner)> CheckConnected;
    // Controller firmware is written or the firmware-update view is locked in: navigation does nothing.
    std::function<bool()> Busy;
    // The data shown come from a settings file.
    std::function<bool()> FileView;
    // The window's own notification handler, for the events the commands raise themselves.
    std::function<void(std::int32_t code)> Notify;
    // The switch-over sound window when it is visible (it owns the buzzer test's message), else null.
    std::function<QWidget*()> VisibleSoundWindow;
    // The controller information tab shown and activated.
    std::function<void()> ShowControllerInfo;
    // The firmware tab shown and activated.
    std::function<void()> ShowFirmwarePage;
    // The change-history window.
    std::function<void()> ShowChangeHistoryWindow;
    // The gas level window with its refuelling register.
    std::function<void()> ShowRefuelRegister;
    // The emergency-starts dialog shown.
    std::function<void()> ShowEmergencyStarts;
    // After factory settings: the switch status panel re-applied and the settings grid fitted.
    std::function<void()> AfterDefaultsRestored;
    // The owner of the ignition-wire warning: the settings-transfer window the model keeps.
    std::function<QWidget*()> IgnitionWarningOwner;
};

class TServiceCommands : public QObject, public TPage {
public:
    // window: the owner of the message boxes.
    TServiceCommands(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TServiceCommands() override;
    TServiceCommands(const TServiceCommands&) = delete;
    TServiceCommands& operator=(const TServiceCommands&) = delete;

    // The controller menu on the menu bar, its master/slave sub-menu hidden.
    void BuildMenu(QMenuBar& bar);
    // The buttons on the controller information tab and the factory-settings button of the settings tab.
    void BuildButtons(QWidget& informationSheet, QWidget& settingsSheet);

    TServiceCommandsHooks Hooks;

    // The menu opens: its items enabled by the rules.
    void menuSterownikClick();
    void BeeperTest();
    void SwitchTest();
    void ForceGas();
    void ForcePetrol();
    void TightnessTest();
    void FactorySettings();
    void QuickLoadSettings();
    void ShowControllerInfo();
    void ShowFirmwarePage();
    void ShowChangeHistoryWindow();
    void ShowEmergencyStarts();
    // The sub-menu opens, or a choice was made: its check marks follow the model's target device.
    void menuMasterSlaveClick();
    void SelectTargetDevice(int device);  // 1 master, 2 slave
    void ShowMasterSlaveMenu(bool present);
    // The one-shot follow-ups of the model's news.
    void StartDefaultsTimer();
    void StartIgnitionWireWarningTimer();

    QMenu* Menu() const { return menuSterownik_; }
    QMenu* MasterSlaveMenu() const { return menuMasterSlave_; }

    void Lock(TBusyLock lock, bool on) override;
    void ShowControllerFeatures(bool on) override;
    // The information page shown: its buzzer test only for a classic switch panel, which has the buzzer.
    void Activate(TPageId shown) override;

private:
    bool guarded(QWidget* owner = nullptr);
    bool yes(const std::string& text, bool warning);
    void forceSwitch(bool gas);
    void defaultsRestored();
    void ignitionWireWarning();
    QAction* item(QMenu& menu, const char* name, std::int32_t tag, void (TServiceCommands::*handler)());
    QAction* find(const char* name) const;

    QWidget& window_;
    QPushButton* beeperButton_ = nullptr;
    TSterownik& model_;
    TModulJezyka& language_;
    QMenu* menuSterownik_ = nullptr;
    QMenu* menuMasterSlave_ = nullptr;
    QAction* menuMaster_ = nullptr;
    QAction* menuSlave_ = nullptr;
    QTimer* tmrNastawyDomyslne_ = nullptr;
    QTimer* tmrKomunikatVARERAV_ = nullptr;
};
