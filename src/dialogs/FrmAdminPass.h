#pragma once
// The administration password dialog: one edit that shows "*" for every
// character; Enter and Esc close it, and whatever way it closes, the text
// typed so far is what is compared. Made for one entry and freed after it.
#include <QDialog>
#include <string>

class QLineEdit;

class TFrmAdminPass : public QDialog {
public:
    explicit TFrmAdminPass(QWidget* owner);
    // The typed text as 8-bit text; the edit is emptied.
    std::string TakeText();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* edit_ = nullptr;
};
