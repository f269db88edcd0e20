#include "dialogs/FrmSzybkiStart.h"

TFrmSzybkiStart::TFrmSzybkiStart(QWidget* owner) : TSettingDialogForm(TDialogForm::FastStart, owner, {"grdpnl"}) {}
