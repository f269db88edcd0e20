#pragma once
// One trouble code on a small panel: a listed code read from the car (kind,
// code, description and a button that moves it to the auto-erase list) or a
// slot of the auto-erase list (number, editable code, description and a
// delete button). The page wires the callbacks. GUI thread only.
#include <QFrame>
#include <functional>
#include <string>

class QLineEdit;
class QToolButton;
class QWidget;

class TFrmKontrolkaBleduObd : public QFrame {
public:
    explicit TFrmKontrolkaBleduObd(QWidget* parent);

    // The code text as the installer typed it (OnChange of edtBlad), delete and move clicks.
    std::function<void(TFrmKontrolkaBleduObd&)> OnCodeChange, OnDelete, OnCopy;

    // Empties code and description without OnCodeChange, in black.
    void ClearTexts();
    // Sets the code without OnCodeChange.
    void SetCodeText(const std::string& code);
    void ShowManagement(bool on);
    // Move button shown and delete hidden (on), or the reverse.
    void SetCopyMode(bool on);
    void HideKind();

    std::string Code() const;
    void SetKind(const std::string& kind);
    void SetDescription(const std::string& text);
    std::string Description() const;
    // Code and description in red (an invalid code) or black.
    void SetInvalid(bool invalid);
    void SetNumber(int number);
    int Number() const { return number_; }
    void SetEditable(bool on);
    void SetManagementEnabled(bool on);  // code edit, move and delete buttons

    QLineEdit* edtLp = nullptr;
    QLineEdit* edtBlad = nullptr;
    QLineEdit* edtRodzaj = nullptr;
    QLineEdit* edtNazwaBledu = nullptr;
    QWidget* pnlZarzadzanieBledami = nullptr;
    QToolButton* spdbtnUsunBlad = nullptr;
    QToolButton* spdBtnKopiujBlad = nullptr;

private:
    int number_ = 1;
    bool quiet_ = false;
};
