/*
 * Injector heating dialog: the shared setting form with one grdpnl grid panel.
 */
#include "dialogs/FrmPodrzewanieWtryskiwaczy.h"

TFrmPodrzewanieWtryskiwaczy::TFrmPodrzewanieWtryskiwaczy(QWidget* owner)
    : TSettingDialogForm(TDialogForm::InjectorHeating, owner, {"grdpnl"}) {}
