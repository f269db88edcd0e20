#pragma once
// The calibration page: the automatic calibration started from its start
// dialog (errors cleared and non-default corrections confirmed first),
// followed through its stage caption, its two progress bars and its notice
// window (questions answered once per click, faults and the result shown),
// stopped after a question, and the idle multiplier slider that writes
// setting 55 around the value the calibration left. The calibration itself
// runs in the model; the page owns its widgets, its start dialog and notice
// window, and reaches the window only through its hooks. GUI thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/Page.h"

class QHBoxLayout;
class QLabel;
class QObject;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class TFrmKalibracjaPomijanie;
class TFrmKalibracjaStart;
class TModulJezyka;
class TSterownik;
namespace Vcl::Ixenctrls {
class TSuwak;
}

struct TCalibrationPageHooks {
    // The controller is connected; otherwise the installer is told (owner: the window asking) and false comes back.
    std::function<bool(QWidget* owner)> CheckConnected;
    // A Yes/No question with the warning icon, owned by owner (null: the main window); true for Yes.
    std::function<bool(QWidget* owner, const std::string& text)> Ask;
    // The controller's error and message counts of the errors page.
    std::function<bool()> HasErrorsOrMessages;
    // The calibration page, and the maps page, shown and activated.
    std::function<void()> ShowCalibrationTab;
    std::function<void()> ShowMapTab;
    // An auxiliary window shown, placed and translated.
    std::function<void(QWidget& window)> ShowWindow;
    std::function<void(std::int32_t type)> AddWorkStateEvent;
    // The page-navigation buttons, and the controller and colour menus, enabled or disabled.
    std::function<void(bool on)> EnableNavigation;
    std::function<void(bool on)> EnableMenus;
    // The injection-time items' check boxes (all ticked when enabled again).
    std::function<void(bool on)> EnableInjectionItems;
    // The map chart's non-default corrections (its correction flags), and its correction curve reset.
    std::function<int()> ActiveCorrections;
    std::function<void()> SetDefaultCorrectionCurve;
    // The display text of the engine speed (live parameter 1).
    std::function<std::string()> SpeedText;
    // The page shown for the first time in the run (the settings controls fitted).
    std::function<void()> FirstShown;
    // The model's calibration was ended (success, fault, stop, link lost): it waits for nothing more.
    std::function<void()> CalibrationEnded;
};

class TCalibrationPage : public TPage {
public:
    // The pause before the buttons answer again after a start, a stop and a notice answer.
    static constexpr int kStartPauseMs = 500;
    static constexpr int kStopPauseMs = 300;
    static constexpr int kAnswerPauseMs = 200;
    // The slider's width beside the page's panel.
    static constexpr int kSliderWidth = 80;

    // startDialog: the calibration's settings dialog (the window's setting dialogs own it).
    TCalibrationPage(QWidget& window, TSterownik& model, TModulJezyka& language, TFrmKalibracjaStart& startDialog);
    ~TCalibrationPage() override;
    TCalibrationPage(const TCalibrationPage&) = delete;
    TCalibrationPage& operator=(const TCalibrationPage&) = delete;

    void Build(QWidget& sheet);
    // The calibration oscilloscope beside the slider: made by the oscilloscope page on this panel.
    QWidget& ScopePanel() { return *pnlKalibracja; }
    void PlaceScope(QWidget& view);

    // The page's start button: errors cleared when asked, the start dialog shown.
    void btnStartKalibracjaClick();
    // The start dialog's callback: corrections confirmed, the model's calibration started.
    void OnCalibrationStart();
    void btnStopKalibracjaClick();
    void SetCalibrationRunning(bool on);
    bool Running() const { return running_; }

    // The model's calibration events.
    void ShowCalibrationStage();
    void ShowCalibrationNoticeEvent();
    void ShowCalibrationFault();
    void ShowCalibrationSuccess();
    void ShowCalibrationNotice(int state, const std::string& text);
    void CloseCalibrationNotice();
    void OnCalibrationNoticeButton(QObject* button);

    // The slider moved: setting 55 = base + position, within its limits. A move the link cannot carry (made
    // before the slider was greyed) is refused over the window, the knob showing the controller's value again.
    void OnIdleSliderChange();
    // The slider is movable only while the link carries its write to the controller.
    void WriteReach() override;
    // After a settings read: the slider's base is the controller's value and its knob at 0.
    void SettingsRead(bool fromFile) override;
    // The start dialog's no-pressure-control box follows the engine type.
    void SyncCalibrationPressureCheck();

    // Live-frame steps: the start dialog's speed and injection type while it shows.
    void ShowLiveFrame();
    bool Showing() const;

    TFrmKalibracjaStart& StartDialog() { return startDialog_; }
    TFrmKalibracjaPomijanie& NoticeWindow() { return *notice_; }
    Vcl::Ixenctrls::TSuwak& Slider() { return *suwak_; }
    int SliderBase() const { return sliderBase_; }

    void Translate() override;
    void ScaleLayout() override;
    // Another page shown: the slider goes (the idle stage shows it again).
    void Activate(TPageId shown) override;

    TCalibrationPageHooks Hooks;

private:
    void startTimerStep();
    void stopTimerStep();
    void stop();
    bool ask(QWidget* owner, const std::string& text);
    // The slider movable as the calibration leaves it (on) and as far as the link carries its write.
    void enableSlider(bool on);
    void applySliderEnabled();
    // The knob at a position that shows the controller's value (base + position), which writes nothing.
    void placeKnob(int position);

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TFrmKalibracjaStart& startDialog_;
    TFrmKalibracjaPomijanie* notice_ = nullptr;
    QWidget* sheet_ = nullptr;
    QWidget* GridPanel20 = nullptr;
    QWidget* pnlKalibracja = nullptr;
    QHBoxLayout* panelRow_ = nullptr;  // the oscilloscope (or room for it), then the slider
    QPushButton* btnStartKalibracja = nullptr;
    QPushButton* btnStopKalibracja = nullptr;
    QLabel* pnlNazwaEtapu = nullptr;
    QProgressBar* pbarAutoKalibracja = nullptr;
    QProgressBar* pbarKalibracjaKrok = nullptr;
    QTimer* tmrStartKalibracja = nullptr;
    QTimer* tmrStopKalibracja = nullptr;
    QTimer* tmrKalibracjaKomunikatyPrzyciski = nullptr;
    Vcl::Ixenctrls::TSuwak* suwak_ = nullptr;
    int sliderBase_ = 0;  // the slider's Tag: setting 55 when it was shown or last read
    bool sliderOn_ = true;      // what the calibration leaves to the installer
    bool placingKnob_ = false;  // the page sets the knob to the controller's value: nothing to write
    bool running_ = false;
    bool shownBefore_ = false;
};
