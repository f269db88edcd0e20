#pragma once
// The settings file's selection dialog: readout or upload, and for an upload
// the parts to write. The model shows it modally after the open dialog and
// reads the choice back (model::SettingsTransferWindow). The corrections
// always travel with the settings. GUI thread only.
#include <QDialog>
#include <array>
#include <functional>

#include "model/ModelServices.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TFrmOdczytWgrywanieUstawien : public QDialog, public model::SettingsTransferWindow {
    Q_OBJECT
public:
    explicit TFrmOdczytWgrywanieUstawien(QWidget* owner);

    // The mode list's change, wired by the main window (it refuses an upload off petrol).
    std::function<void()> OnModeChange;
    // Before the dialog shows modally (its texts by Tag).
    std::function<void()> BeforeModal;

    void UpdateMode();
    void UpdateNextButton();
    QComboBox* ModeList() const { return cbxTrybPracy; }
    QCheckBox* Box(Box box) const { return boxes_[std::size_t(box)]; }
    QPushButton* NextButton() const { return btnDalej; }

    // model::SettingsTransferWindow
    void SetWorkModeItems(const std::vector<std::string>& items) override;
    void SetWorkModeEnabled(bool enabled) override;
    void SetWorkModeIndex(int index) override;
    int WorkModeIndex() const override;
    bool Checked(model::SettingsTransferWindow::Box box) const override;
    void SetChecked(model::SettingsTransferWindow::Box box, bool checked) override;
    void ShowModal() override;
    bool Confirmed() const override { return result_; }
    bool Upload() const override { return upload_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* cbxTrybPracy;
    std::array<QCheckBox*, BoxCount> boxes_{};
    QPushButton* btnDalej;
    QPushButton* btnAnuluj;
    bool result_ = false;
    bool upload_ = false;

private:
    // The form's caption: [4]19 "Work with settings file".
    static constexpr int kCaptionTag = 19;
};
