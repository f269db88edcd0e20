#pragma once
// The calibration's start dialog: the instruction, the engine speed and the
// detected injection type as live frames bring them, the choice of tests,
// the calibration settings (their controls go in the named panels) and the
// start and cancel buttons. Start fires the start callback; cancel and Esc
// close the dialog. GUI thread only.
#include <functional>
#include <string>

#include "dialogs/SettingDialogForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFrmKalibracjaStart : public TSettingDialogForm {
public:
    explicit TFrmKalibracjaStart(QWidget* owner);

    // The start callback (empty until set).
    void SetOnStart(std::function<void()> onStart) { onStart_ = std::move(onStart); }

    QLabel* Memo1 = nullptr;
    QLineEdit* edtObroty = nullptr;
    QLabel* pnlTypWtryskuWykryty = nullptr;
    QCheckBox* chbxSprawdzenieNastaw = nullptr;
    QCheckBox* chbxTestPodlaczenia = nullptr;
    QCheckBox* chbxKalibracjaWolneObroty = nullptr;  // always on: the idle calibration is the calibration
    QCheckBox* chbxBezKontroliCisnienia = nullptr;
    QCheckBox* chbxWszystkieWtryskiwaczeJednoczesnie = nullptr;
    QPushButton* btnStartKalibracja = nullptr;
    QPushButton* btnStopKalibracja = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onStart_;

private:
    // The form's caption: [4]11 "Calibration settings".
    static constexpr std::int32_t kFormTag = 11;
};
