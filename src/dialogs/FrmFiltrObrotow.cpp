/*
 * Engine-speed signal settings form: TSettingDialogForm with one grdpnl panel.
 */
#include "dialogs/FrmFiltrObrotow.h"

TFrmFiltrObrotow::TFrmFiltrObrotow(QWidget* owner) : TSettingDialogForm(TDialogForm::RpmSignal, owner, {"grdpnl"}) {}
