#include "dialogs/FrmTypSilnika.h"

TFrmTypSilnika::TFrmTypSilnika(QWidget* owner)
    : TSettingDialogForm(TDialogForm::EngineType, owner,
                         {"grdpnl", "grdpnlTurbo", "grdpnlUstawieniaGlowne", "grdpnlUstawieniaMaf"}) {}
