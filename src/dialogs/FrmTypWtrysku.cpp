#include "dialogs/FrmTypWtrysku.h"

TFrmTypWtrysku::TFrmTypWtrysku(QWidget* owner) : TSettingDialogForm(TDialogForm::PetrolInjection, owner, {"grdpnl"}) {}
