#include "dialogs/FrmProtokolOBD.h"

TFrmProtokolOBD::TFrmProtokolOBD(QWidget* owner)
    : TSettingDialogForm(TDialogForm::ObdProtocol, owner, {"grdpnlProtokolObd", "grdpnlUserECU"}) {}
