#pragma once
// The nozzle calculator: the diameter of the calibrated nozzle a gas injector
// needs for an engine, with a bar against the injector's recommended range,
// or, for the calibrated-nozzle injectors, a quality class in its colour.
// The main window fills it from the controller's settings and the vehicle
// data. The arithmetic is in NozzleCalculation.h. GUI thread only.
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/ScrollCode.h"
#include "dialogs/NozzleCalculation.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TModulJezyka;
namespace Vcl::Ixenctrls {
class TSpinner;
}

class TWndNozzleCalc : public QWidget {
    Q_OBJECT
public:
    explicit TWndNozzleCalc(TModulJezyka& language, QWidget* parent = nullptr);

    // Selects the first row of a controller's injector id (setting 9) and recalculates; no match changes nothing.
    void SelectInjector(int id);
    // The power from elsewhere, in hp; 0 or less means none is given, and no result shows.
    void SetHorsePower(double hp);
    double HorsePower() const { return powerHp_.value_or(0); }
    // A power in a unit: stored in hp, the unit chosen, recalculated.
    void SetPower(nozzle::TPowerUnit unit, double value);
    void SetPowerUnit(nozzle::TPowerUnit unit);
    nozzle::TPowerUnit GetPowerUnit() const;
    void ShowPowerInUnit();
    // The input of a setting the calculator takes (9 injector type, 4 petrol injection type,
    // 8 fuel type, 1 cylinders), then recalculates; other settings change nothing.
    void SetSettingInput(int settingId, int value);
    // Every input the main window takes from the controller, then the power of the vehicle data.
    void Fill(int injectorId, int injectionMode, int fuel, int cylinders, double powerHp);

    // The formula on the fields; false (nothing changed) when they cannot be computed.
    bool ComputeNozzle(double& diameter, double& minimum, nozzle::TLimFmtValue& quality, double& maximum) const;
    void Recalculate();
    void ShowIndicator();
    void ScaleLayout();

    // The published handlers.
    void Button1Click();
    void ComboBoxSelect(QComboBox* sender);
    void SpinnerScroll(Vcl::Ixenctrls::TSpinner* sender, Vcl::Ixenctrls::TScrollCode code, int& position);
    void LabelxDblClick(QLabel* label);

    // A label's double click (labels 1-8 and the two warnings); none at construction.
    std::function<void(QLabel* label)> OnLabelDoubleClick;

    QComboBox* ComboBox(int n) const;          // 1 injector, 2 injection mode, 3 fuel, 4 power unit
    Vcl::Ixenctrls::TSpinner* Spinner(int n) const;  // 1 cylinders, 2 power, 3 longest injection, 4 pressure
    QLineEdit* Edit1() const { return edit1_; }
    QWidget* Bar() const { return panel1_; }
    QWidget* BarArea() const { return gridPanel2_; }
    QWidget* Scale() const { return gridPanel3_; }
    QLabel* TooSmall() const { return label12_; }
    QLabel* TooBig() const { return label13_; }
    QWidget* Warnings() const { return panel5_; }
    QLabel* Unit() const { return label11_; }
    QLabel* NoPower() const { return noPower_; }  // why nothing is computed without a power

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(QGridLayout* grid, int row, const char* name, std::int32_t tag);
    nozzle::TInputs inputs() const;

    TModulJezyka& language_;
    QComboBox* comboBoxes_[4] = {};
    Vcl::Ixenctrls::TSpinner* spinners_[4] = {};
    QWidget* gridPanel1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLabel* label11_ = nullptr;
    QWidget* gridPanel2_ = nullptr;
    QWidget* panel1_ = nullptr;
    QWidget* gridPanel3_ = nullptr;
    QLabel* panel2_ = nullptr;
    QLabel* panel4_ = nullptr;
    QWidget* panel5_ = nullptr;
    QLabel* label12_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* noPower_ = nullptr;
    std::vector<QLabel*> labels_;

    std::optional<double> powerHp_ = 100;
    double diameter_ = 0;
    double minimum_ = 1.5;
    double maximum_ = 0;
    nozzle::TLimFmtValue quality_;

private:
    // The form's caption: [6]032300 "Nozzle calculator".
    static constexpr std::int32_t kCaptionTag = -600632300;
};
