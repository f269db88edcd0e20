/*
 * Petrol extra-injection settings form: TSettingDialogForm with one grdpnl panel.
 */
#include "dialogs/FrmDotryskiBenzynowe.h"

TFrmDotryskiBenzynowe::TFrmDotryskiBenzynowe(QWidget* owner)
    : TSettingDialogForm(TDialogForm::PetrolExtraInjections, owner, {"grdpnl"}) {}
