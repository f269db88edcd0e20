#pragma once
// TFrmAdministracja: the administration window, a service tool behind the
// administration password. It shows the model's log in colour and switches
// its sources, sends raw requests to the controller, the OBD module and the
// switch panel, dumps OBD data of the oscilloscope store and of the OBD
// module's recording into the log, and switches a few hidden controller
// options. Its own buttons call the model directly; the ones the main window
// wires reach it through the hooks. Its texts are not translated. A raw entry
// that is not hexadecimal sends nothing and says why. GUI thread only.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/AdminPanelRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TAdminLogView;
class TModulJezyka;
class TScope;
class TSterownik;

struct TAdminPanelHooks {
    // The log's sources the main window switches: live frames, OBD live values, the on-wire echo.
    std::function<void(bool on)> LogLiveTransmission;
    std::function<void(bool on)> LogObdLive;
    std::function<void(bool on)> LogOnWireEcho;
    // Reset into the boot loader, the restart after an upload, erasing the change history
    // (asks first), the calibration averages reset.
    std::function<void()> BootOn;
    std::function<void()> BootOff;
    std::function<void()> EraseHistory;
    std::function<void()> ResetAverages;
    // The OBD source's PID list, then its supported PIDs.
    std::function<void()> ObdTransmit;
    // The OBD source chosen (1 controller, 2 module).
    std::function<void(int source)> ObdSourceChosen;
    // The OBD map tab made visible.
    std::function<void()> ShowObdMap;
    // The idle multiplier slider box changed (after its own checked/grey rule).
    std::function<void(bool checked)> IdleSlider;
    // AFR: the input chosen (1 or 2), the display switched; absolute pressure switched.
    std::function<void(int input)> AfrInput;
    std::function<void(bool on)> AfrSwitch;
    std::function<void(bool on)> AbsolutePressure;
    // Each opening, before the window's own: the AFR list and check mark from the window.
    std::function<void()> Showing;
};

class TFrmAdministracja : public QWidget {
public:
    // The OBD monitor's setting, the OBD source's own.
    static constexpr int kObdMonitorSetting = 193;

    // The model and the oscilloscope view stay the owner's; language: the messages' texts.
    TFrmAdministracja(QWidget* owner, TSterownik& model, TScope& scope, TModulJezyka& language);
    ~TFrmAdministracja() override;

    TAdminPanelHooks Hooks;

    // One coloured line of the log (class-library colour); empty texts are ignored.
    void AddLogLine(const std::string& text, std::uint32_t colour);
    // The options the devices hold (the two pressure options, the OBD monitor) as the model has them, sending
    // nothing; each box on only while the link carries its write.
    void ShowDeviceOptions();
    // The AFR list: its inputs (text, input number), the one selected, the switch's state.
    void FillAfr(const std::array<std::string, 2>& inputs, int selected, bool on);
    // Unticks the AFR switch; true when it was ticked.
    bool UncheckAfrSwitch();
    void SetAbsolutePressure(bool on);
    bool OfflineMapCursor() const;
    // The calibration page's twelve live values (formatted only while the window shows).
    void ShowCalibrationValues(const std::array<std::string, admin::kDiagnosticValues>& texts);

    // The window's handlers, by the controls' names.
    void Button12Click();  // raw switch-panel page request from the hex entry
    void Button16Click();  // the bit byte to page 6
    void Button23Click();  // pages 4 and 5 in one packet
    void Button1Click();   // OBD module command
    void Button2Click();   // OBD frame dump of the oscilloscope store
    void Button4Click();   // OBD-module recording dump
    void ReadSwitchPage(int page);
    void SetBitBoxes(std::uint8_t bits);
    void InvertBitBoxes();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildLogGroup();
    QWidget* buildCalibrationPage();
    QWidget* buildObdModulePage();
    QWidget* buildExtrasPage();
    QWidget* buildObdCommandPage();
    QWidget* buildSwitchPanelPage();
    QPushButton* button(const char* name, const char* caption);
    QCheckBox* checkBox(const char* name, const char* caption, bool checked = false);
    void bitBoxClicked(int index);
    void sendBitByte();
    void sendBitByteWhenAutoUpdate();
    void idleSliderClicked();
    // A device option's change refused: the devices' state shown again, and the message over the window.
    void refuseChange(unsigned message);
    bool hasLink() const;

    TSterownik& model_;
    TScope& scope_;
    TModulJezyka& language_;
    TAdminLogView* memoLogi_ = nullptr;
    QCheckBox* chbxAutoScroll_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* edtIloscLini_ = nullptr;
    QLineEdit* edtObdModulAdmin_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QSpinBox* spinner1_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* button12_ = nullptr;
    std::array<QCheckBox*, admin::kBitBoxes> bitBoxes_{};
    QCheckBox* single_ = nullptr;
    QCheckBox* autoUpdate_ = nullptr;
    QCheckBox* monitorObd_ = nullptr;
    QCheckBox* korekta5Bar_ = nullptr;
    QCheckBox* tabelkaOdCisnienia_ = nullptr;
    QCheckBox* cisnienieAbs_ = nullptr;
    QCheckBox* obslugaAfr_ = nullptr;
    QComboBox* cbxAfr_ = nullptr;
    QCheckBox* kursorMapyOffline_ = nullptr;
    QCheckBox* idleSlider_ = nullptr;
    QComboBox* cbxObslugaObd_ = nullptr;
    std::array<QLineEdit*, admin::kDiagnosticValues> calibrationEdits_{};
};
