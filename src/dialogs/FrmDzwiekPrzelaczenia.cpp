#include "dialogs/FrmDzwiekPrzelaczenia.h"

TFrmDzwiekPrzelaczenia::TFrmDzwiekPrzelaczenia(QWidget* owner)
    : TSettingDialogForm(TDialogForm::SwitchSound, owner, {"grdpnl"}) {}
