#include "dialogs/FrmAdaptacja.h"

TFrmAdaptacja::TFrmAdaptacja(QWidget* owner)
    : TSettingDialogForm(TDialogForm::Adaptation, owner, {"grdpnl", "grdpnlWynikiDzialaniaAdaptacji"}) {}
