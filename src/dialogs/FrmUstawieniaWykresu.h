#pragma once
// The plot-line settings window of one oscilloscope trace: its name, colour,
// Y position (1-100), gain (1-50) and visibility. Every change is reported
// through the change callback (kind 1 Y position, 2 gain, 3 colour, 4
// visible); the owner detaches the callback while it fills the fields. The
// colour panel asks the owner for a colour. Esc and the close button close
// it. Main thread only.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmUstawieniaWykresu : public QDialog {
    Q_OBJECT
public:
    enum TChange { YPosition = 1, Gain = 2, ColourChange = 3, Visible = 4 };
    static constexpr int kMinimumPosition = 1, kMaximumPosition = 100;
    static constexpr int kMinimumGain = 1, kMaximumGain = 50;

    explicit TFrmUstawieniaWykresu(QWidget* owner);

    // The change callback (kind, value); null while detached.
    std::function<void(int kind, int value)> OnChange;
    // The colour dialog with the trace's colour (red in the low byte); nothing when cancelled.
    std::function<std::optional<std::uint32_t>(std::uint32_t initial)> ChooseColour;
    // btnDomyslneWykresu.
    std::function<void()> OnDefaults;

    void SetColour(std::uint32_t colour);
    std::uint32_t Colour() const { return colour_; }

    void pnlKolorClick();

    QLineEdit* edtNazwa = nullptr;
    QPushButton* pnlKolor = nullptr;
    QSpinBox* edtPoyzcjaY = nullptr;
    QSpinBox* edtWzmocnienie = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnDomyslneWykresu = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void report(int kind, int value);

    std::uint32_t colour_ = 0;

private:
    // The caption "Chart settings".
    static constexpr std::int32_t kFormTag = 23;
};
