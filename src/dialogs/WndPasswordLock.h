#pragma once
// The working-time lock dialog ("Uptime lock"): the password and, for
// locking, its repeat, which must be typed (a paste into it is refused).
// Button1 locks or unlocks through its OnClick, set by the window, while
// the link carries that to the controller; the dialog shows the state the
// controller's settings last reported. Made at start and kept. GUI thread
// only.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QPixmap;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The padlock of the dialog and the page's lock button, open or closed, drawn at size x size pixels
// (the dialog's at its drawing grid's own size).
constexpr int kPadlockSize = 32;
QPixmap PadlockPicture(bool closed, int size = kPadlockSize);

class TWndPasswordLock : public QDialog {
public:
    explicit TWndPasswordLock(QWidget* owner);

    // The controller's state: locked, the repeat controls off; unlocked, they are on.
    void SetLocked(bool locked);
    bool Locked() const { return locked_; }
    // Whether the link carries a lock or unlock to the controller now: Button1 works only then.
    void SetWritable(bool writable);
    // Captions of Button1: index 0 for locking, 1 for unlocking; an empty one is not applied.
    void SetButtonText(int index, const std::string& text);
    void UpdateButtonCaption();
    void ValidatePasswords();
    void ClearPasswords();
    // The password as typed (UTF-8).
    std::string Password() const;

    // Button1's click (the window's lock or unlock).
    std::function<void()> OnClick;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckBox1Click();
    bool locked_ = false;
    bool writable_ = false;
    bool buttonWasEnabled_ = false;
    std::array<std::string, 2> captions_{"Zablokuj", "Odblokuj"};
    QLabel* Label3 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* Button1 = nullptr;
};
