#pragma once
// The emergency starts: the blocking of emergency starts and the number of
// emergency starts the controller counted.
#include "dialogs/SettingDialogForm.h"

class QLineEdit;

class TFrmStartyAwaryjne : public TSettingDialogForm {
public:
    explicit TFrmStartyAwaryjne(QWidget* owner);
    // The counter as the controller information tab shows it.
    void SetCounter(const QString& text);

private:
    QLineEdit* counter_ = nullptr;
};
