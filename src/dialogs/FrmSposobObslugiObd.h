#pragma once
// The choice of the OBD source when both the controller's built-in OBD and
// the OBD module answered: a message and one button per source. While its
// close is refused (as the main window shows it) neither the close box, nor
// Alt+F4, nor Esc closes it: only a choice does. Main thread only.
#include <QSize>
#include <QDialog>
#include <functional>

class QPushButton;
class QTextEdit;

class TFrmSposobObslugiObd : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSposobObslugiObd(QWidget* owner);

    // OnClick of both buttons (the window's ObdModeChosen, given the button).
    std::function<void(QObject* button)> OnChoice;
    // FormCloseQuery: every close refused while on.
    void SetCloseRefused(bool on) { closeRefused_ = on; }
    bool CloseRefused() const { return closeRefused_; }

    QTextEdit* rchedtKomunikat = nullptr;
    QPushButton* btnWyborSterownik = nullptr;
    QPushButton* btnWyborModul = nullptr;

    void reject() override;
    // Each showing starts as the first: the message has the focus (Enter picks the default button).
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeRefused_ = false;

private:
    // The form's caption: "OBD handling".
    static constexpr std::int32_t kFormTag = 30;
    static constexpr QSize kDesignedSize{420, 200};
};
