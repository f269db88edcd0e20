/*
 * Acceleration options dialog: the shared setting form with one grdpnl grid panel.
 */
#include "dialogs/FrmOpcjePrzyspieszenia.h"

TFrmOpcjePrzyspieszenia::TFrmOpcjePrzyspieszenia(QWidget* owner)
    : TSettingDialogForm(TDialogForm::AccelerationOptions, owner, {"grdpnl"}) {}
