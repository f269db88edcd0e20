/*
 * Switch-over delay dialog: the shared setting form with one grdpnl grid panel.
 */
#include "dialogs/FrmOpoznieniePrzelaczenia.h"

TFrmOpoznieniePrzelaczenia::TFrmOpoznieniePrzelaczenia(QWidget* owner)
    : TSettingDialogForm(TDialogForm::SwitchOverDelay, owner, {"grdpnl"}) {}
