#pragma once
// The calibration's notice window: a fault (red, close only), a question of
// the running calibration (yellow, continue or end the calibration) or the
// result (green, close only). The main window wires the three buttons to its
// own handler and fills the text. GUI thread only.
#include <QSize>
#include <QWidget>
#include <functional>
#include <string>

class QPushButton;
class QTextEdit;

// The window's states.
enum TCalibrationNoticeState : int { cnsFault = 0, cnsQuestion = 1, cnsResult = 2 };

class TFrmKalibracjaPomijanie : public QWidget {
    Q_OBJECT
public:
    explicit TFrmKalibracjaPomijanie(QWidget* owner);

    // Buttons and colours of the state (0 fault, 1 question, 2 result); the end
    // button stands at the right end of the button row.
    void SetState(int state);
    int State() const { return state_; }
    // The text, replaced only when it differs (no repaint for the same text).
    void SetText(const std::string& text);
    std::string Text() const;

    // OnClick of the three buttons (the main window's handler, given the button).
    std::function<void(QObject* button)> OnButton;

    QWidget* pnlGlowny = nullptr;
    QWidget* pnlPrzyciski = nullptr;
    QTextEdit* rchedtKomunikat = nullptr;
    QPushButton* btnZamknijOkno = nullptr;
    QPushButton* btnKontynuuj = nullptr;
    QPushButton* btnPrzerwijKalibracje = nullptr;

protected:
    // FormShow: the continue button takes the focus for a question, the close button otherwise.
    void showEvent(QShowEvent* event) override;

private:
    int state_ = 0;

private:
    // The form's caption: [4]16 "Calibration messages".
    static constexpr std::int32_t kFormTag = 16;
    static constexpr QSize kDesignedSize{460, 220};
};
