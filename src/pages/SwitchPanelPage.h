#pragma once
// The dashboard switch panel in the main window: the status picture beside
// the readings (petrol on its button, the settings elsewhere), the
// switch-panel tab with the panel's information and buttons, the settings
// dialog the gas level window hosts, its settings files, and the 2-second
// live preview. The model's copy of the settings block is the one true
// copy: every change the dialog makes goes into it before it goes to the
// panel. The page reaches the window only through its hooks. GUI thread only.
#include <QImage>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "model/SwitchPanelBlock.h"
#include "model/SwitchSettingsFile.h"
#include "pages/SwitchPanelPicture.h"
#include "platform/Time.h"
#include "shell/Page.h"

class QEvent;
class QLabel;
class QMenu;
class QObject;
class QPushButton;
class QWidget;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TRGBSwitchForm;
class TSterownik;

struct TSwitchPanelPageHooks {
    // The controller is connected; otherwise the installer is told and false comes back.
    std::function<bool()> CheckConnected;
    // Controller firmware is written, or the firmware-update or connecting lock holds.
    std::function<bool()> Busy;
    // The gas level window is visible on its switch page.
    std::function<bool()> SwitchPageShown;
    // Opens the gas level window on its switch page.
    std::function<void()> ShowSwitchSettings;
    // The gas level window's switch page enabled (a panel whose settings the dialog knows) or not.
    std::function<void(bool enabled)> EnableSwitchPage;
    std::function<void()> CloseGasLevelWindow;
    // The switch panel's firmware: choose an image, exchange it (the firmware topic).
    std::function<void()> ChooseFirmware, ExchangeFirmware;
    // The window's layout pass.
    std::function<void()> RequestLayout;
};

class TSwitchPanelPage : public TPage {
public:
    // window: the owner of message boxes and file dialogs; options: where the
    // dialog's join option and custom colours are kept.
    TSwitchPanelPage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options);
    ~TSwitchPanelPage() override;
    TSwitchPanelPage(const TSwitchPanelPage&) = delete;
    TSwitchPanelPage& operator=(const TSwitchPanelPage&) = delete;

    // The tab's contents on its sheet.
    void Build(QWidget& sheet);
    // The show/hide item (F3) of the status picture, at the end of the given menu.
    void BuildMenuItem(QMenu& menu);
    // The status picture panel (the window places it beside the readings).
    QWidget* StatusPanel() const { return statusPanel_; }
    // The settings dialog (the gas level window hosts it on its switch page).
    TRGBSwitchForm& Dialog() { return *dialog_; }

    TSwitchPanelPageHooks Hooks;

    // Status picture.
    void ShowSwitchStatusPanel(bool visible, bool redraw);
    void ShowSwitchPanelState(bool connected, bool connectingLock);
    void RefreshSwitchStatusPanel();
    void menuPokazUkryjCentralkeClick();
    void SwitchToPetrol();
    void UpdateSwitchPanelPicture(int fuelState, int level);
    void ForceSwitchPictureRedraw() { status_.ForceRedraw(); }
    const QImage& StatusPicture() const { return status_.Picture(); }

    // The model's news of the panel.
    void ShowSwitchInfo();
    void ShowSwitchSettings();

    // The tab's buttons and the firmware exchange.
    void btnCzytajInfoCentralkiClick();
    // The installer changed the switch type (setting 112) from previousType.
    void SwitchTypeChanged(int previousType);
    void BeginSwitchFirmwareExchange();
    // Where the firmware page puts the panel's image list; the exchange button follows that list.
    QWidget* FirmwareArea() const { return firmwareArea_; }
    void EnableFirmwareExchange(bool on);
    void EndSwitchFirmwareExchange(bool readInfo);

    // The preview timer: on while the gas level window shows the switch page of a digital panel.
    void SwitchTimerTimer();
    void SwitchTabSetChange();
    // Starts the timer when its condition holds, stops it otherwise.
    void UpdateSwitchTimer();
    // The gas level window's say: on (for a digital panel) or off.
    void SetSwitchTimer(bool on);
    // The dialog's preview on the panel now (a digital panel), the timer's next one a full interval later.
    void SendSwitchPreview();
    bool SwitchTimerRunning() const { return timer_ != 0; }

    // Settings files; their dialogs open in this folder.
    void SetSettingsFolder(std::string folder) { settingsFolder_ = std::move(folder); }
    void ButtonSwitchSaveSettings();
    void ButtonSwitchLoadSettings();
    void ButtonSwitchFactorySettings();
    void OnSwitchSettingsFileDropped(const std::string& path, int index);

    void Translate() override;
    void ScaleLayout() override;
    // The switch panel page shown: the panel's serial number as the model holds it, the preview
    // stopped, and its information read anew.
    void Activate(TPageId shown) override;
    // The settings dialog is read-only while the link cannot carry a write to the controller.
    void WriteReach() override;

private:
    using Block = model::switchblock::Block;

    void wireDialog();
    Block& modelBlock();
    void onSettingsChange(unsigned offset, unsigned length, const Block& block);
    void enableSettings(bool known);
    // A write of the block can reach the panel, over its own block of this link.
    bool blockWritable() const;
    void refuseUnwritten();
    QImage smallPicture(const Block& block, int level, int fuelState, bool send);
    void sendPreview(int level, int fuelState);
    // A file over the dialog's block; on success the model, the panel and the dialog take it.
    bool applySettingsFile(const std::string& path);
    void fileRefused(const model::SwitchFileResult& result);
    void startTimer();
    void stopTimer();
    void restartTimer();
    // Where a point of a status picture falls. A click acts on the place both its press and its release
    // fall on; a double click acts once, as its second press arms nothing.
    enum class StatusPlace { None, Button, Picture };
    StatusPlace statusPlace(const QLabel& picture, QPoint pos);
    bool statusMouse(QObject* watched, QEvent* event);

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TOpcjeProgramuRejestr& options_;
    std::unique_ptr<TRGBSwitchForm> dialog_;
    pages::TSwitchStatusPicture status_;

    QWidget* statusPanel_ = nullptr;  // pnlCentralkaStanPolaczenia
    QLabel* fixedPicture_ = nullptr;  // imgCentralka2
    QLabel* composedPicture_ = nullptr;  // imgCentralka3
    bool overButton_ = false;  // CentralkaNadPrzyciskiem
    QPoint fixedMouse_;        // PozycjaMyszyCentralki
    StatusPlace pressedAt_ = StatusPlace::None;  // the place of the left button's press, until its release

    // pnlInfoCentralkiNazwa, pnlInfoCentralkiWersja, pnlInfoCentralkiSerial, pnlInfoCentralkiStanProgramu:
    // the captions, each holding its value.
    static constexpr std::size_t kInfoRows = 4;
    std::array<QLabel*, kInfoRows> infoRows_{};
    QLabel* infoName_ = nullptr;     // infoCentralkiNazwa
    QLabel* infoState_ = nullptr;    // infoCentralkiStanProgramu
    bool stateShowsOk_ = false;      // the state panel shows [10]039, which a language change writes again
    bool panelKnown_ = false;        // the dialog knows the panel's settings (its information came)
    bool exchanging_ = false;        // the panel's firmware is being exchanged: its buttons stay greyed
    QLabel* infoVersion_ = nullptr;  // infoCentralkiWersja
    QLabel* infoSerial_ = nullptr;   // infoCentralkiNumerSeryjny
    QPushButton* button9_ = nullptr;          // the switch settings
    QPushButton* readInfo_ = nullptr;         // btnCzytajInfoCentralki
    QPushButton* exchange_ = nullptr;         // btnWymianaFirmwareCentralka
    QPushButton* button11_ = nullptr;         // choose firmware
    QWidget* firmwareArea_ = nullptr;         // the firmware page's image list

    platform::TimeSource* timeSource_ = nullptr;
    platform::TimeSource::TimerId timer_ = 0;
    class StatusFilter;
    std::unique_ptr<StatusFilter> statusFilter_;
    std::string settingsFolder_;
};
