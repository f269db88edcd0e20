#pragma once
// The AFR settings window: the two (voltage, AFR) points of the wideband
// lambda line in four edits, the line's worth of one hundredth of a volt, and
// the save, close and defaults buttons. It has no logic of its own: the main
// window fills it and wires the buttons each time it opens it. Main thread
// only.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmUstawieniaAFR : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUstawieniaAFR(QWidget* owner);

    // Voltage 1, AFR 1, voltage 2, AFR 2 (the edits in that order).
    std::array<QLineEdit*, 4> Edits() const { return {edtAfrProgMinV, edtIloscAVRMin, edtAfrProgMaxV, edtIloscAVRMax}; }

    QLineEdit* edtAfrProgMinV = nullptr;
    QLineEdit* edtIloscAVRMin = nullptr;
    QLineEdit* edtAfrProgMaxV = nullptr;
    QLineEdit* edtIloscAVRMax = nullptr;
    QLabel* pnlPrzelicznikAVR = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnZamknij = nullptr;
    QPushButton* btnDomyslne = nullptr;

private:
    // The caption "AFR settings".
    static constexpr std::int32_t kFormTag = 37;
};
