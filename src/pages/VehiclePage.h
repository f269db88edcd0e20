#pragma once
// The vehicle page: the vehicle data the controller keeps in its vehicle
// block (make and model chosen from the program's lists with case-sensitive
// auto-suggest, VIN, engine code, power, capacity, year, mileage, reducer
// maker and model), the installer's own data (kept in the options), the
// service-inspection interval (settings 120-122) and the working-time lock
// button with its dialog. In file view the edits are read-only. The page
// reaches the window only through its hooks. GUI thread only.
#include <QObject>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/Page.h"

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TSterownik;
class TWndPasswordLock;
namespace Vcl::Ixenctrls {
class TSpinner;
}

struct TVehiclePageHooks {
    // The engine power typed in, for the nozzle calculator.
    std::function<void(int power)> PowerChanged;
    // The installer's name, e-mail or telephone changed (0, 1, 2), for the window's copy.
    std::function<void(int field, const std::string& text)> InstallerChanged;
    // Shows a modal dialog (placed and translated by the window).
    std::function<void(QDialog& dialog)> ShowModal;
    // The settings controls' font as the layout pass fitted it; nothing before the first fit.
    std::function<std::optional<int>()> SettingFontSize;
    // The settings controls' caption width as the layout pass fitted it.
    std::function<int()> SettingCaptionWidth;
};

class TVehiclePage : public QObject, public TPage {
public:
    TVehiclePage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options);
    ~TVehiclePage() override;
    TVehiclePage(const TVehiclePage&) = delete;
    TVehiclePage& operator=(const TVehiclePage&) = delete;

    void Build(QWidget& sheet);
    // The vehicle's own settings controls (the settings page makes them in this container) go under
    // the vehicle data; the layout pass gives them the page's font.
    void PlaceSettings(QWidget& container);
    TVehiclePageHooks Hooks;

    // Vehicle data.
    void ShowVehicleInfo();
    void StoreVehicleInfo();
    void LoadVehicleModels(int brandNumber);
    // File view: every edit read-only (the spinners edit-only), or editable again.
    void FileView(bool on) override;
    // The controller's data, service interval and lock are read-only while the link cannot carry a write to it.
    void WriteReach() override;

    // Service interval.
    int RemainingInspectionHours() const;
    void ShowInspectionInterval(bool showHours, bool selectFromHours);
    void ApplyInspectionInterval(int averageSpeed);
    void spdbtnUstawieniePrzegladuClick();
    // After a settings read: the interval, the lock and the emergency-start count as the controller reports them.
    void ShowServiceSettings();

    // After a normal controller's identification: its name, software version,
    // serial number and working times.
    void ShowControllerIdentity();

    // Working-time lock.
    // After an identification: the lock button for controllers that support it.
    void ShowLockSupport();
    void UpdateLockButton();
    void Button10Click();
    void PwdLockClick();
    TWndPasswordLock& LockDialog() { return *lockDialog_; }

    void Translate() override;
    // The layout pass (VehiclePageLayout.cpp): the data a point above the settings font, each row's
    // caption share, the inspection button square, the lock button's icon.
    void ScaleLayout() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TSpinner = Vcl::Ixenctrls::TSpinner;
    void buildVehicle(QGroupBox& group);
    void buildInstaller(QGroupBox& group);
    void buildService(QGroupBox& group);
    void buildController(QGroupBox& group);
    void edtInfoMarkaChange();
    void spinnerScroll(TSpinner* spinner, int code, int& position);
    bool lockActive() const;
    void shareCaptions(QGroupBox& group, int pairs) const;
    // The controller's values each as wide as its text needs, two pairs to a row where they all stand
    // whole beside their captions in the page's width, one otherwise.
    void arrangeController();
    void placeControllerCells(int pairs);
    void fitLockIcon();

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TOpcjeProgramuRejestr& options_;
    std::unique_ptr<TWndPasswordLock> lockDialog_;
    // The groups and how many caption and edit pairs each row holds.
    struct CaptionGroup {
        QGroupBox* group;
        int pairs;
    };
    std::array<CaptionGroup, 4> captionGroups_{};
    static constexpr std::size_t kControllerGroup = 3;
    // Where the page's groups stand: the room they have across.
    QWidget* view_ = nullptr;
    // The controller's captions and values in reading order.
    struct ControllerCell {
        QLabel* caption;
        QLineEdit* value;
    };
    static constexpr int kControllerPairs = 2;
    std::array<ControllerCell, 6> controllerCells_{};
    QWidget* settingsGrid_ = nullptr;
    QComboBox* edtInfoMarka = nullptr;
    QComboBox* edtInfoModel = nullptr;
    QLineEdit* edtInfoVin = nullptr;
    QLineEdit* edtInfoKodSilnika = nullptr;
    TSpinner* edtInfoMocSilnika = nullptr;
    TSpinner* edtInfoPojemnosc = nullptr;
    TSpinner* edtInfoRok = nullptr;
    TSpinner* edtInfoPrzebieg = nullptr;
    QLineEdit* edtInfoReduktorProd = nullptr;
    QLineEdit* edtInfoReduktorModel = nullptr;
    QLineEdit* edtImieNazwisko = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtTelefon = nullptr;
    TSpinner* edtInfoKMH = nullptr;
    QLabel* pnlInfoCzasDoPrzegladu = nullptr;
    QComboBox* cbxInfoCzasDoPrzegladu = nullptr;
    QLineEdit* edtInfoCzasDoPrzegladu = nullptr;
    QToolButton* spdbtnUstawieniePrzegladu = nullptr;
    QPushButton* Button10 = nullptr;
    QLineEdit* edtInfoNazwaSterownika = nullptr;
    QLineEdit* edtInfWersjaFirmware = nullptr;
    QLineEdit* edtInfoNumerSeryjny = nullptr;
    QLineEdit* edtInfoCzasPracyBenzyna = nullptr;
    QLineEdit* edtInfoCzasPracyGaz = nullptr;
    QLineEdit* edtLicznikAwaryjnych = nullptr;
    // The four vehicle spinners and the speed: the position each last applied.
    std::array<TSpinner*, 4> vehicleSpinners_{};
    std::array<int, 4> lastPositions_{};
    int lastSpeed_ = 0;
    bool showingHours_ = false;
    bool fileView_ = false;
    void applyEnabled();
    void refuseUnwritten();
    void refuseLock();
};
