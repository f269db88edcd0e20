#include "dialogs/FrmKalibracjaStart.h"

TFrmKalibracjaStart::TFrmKalibracjaStart(QWidget* owner)
    : TSettingDialogForm(TDialogForm::CalibrationStart, owner,
                         {"pnlTypWtrysku", "pnlTypSilnika", "pnlKalibracjaAlgorytm", "pnlRodzajPaliwa",
                          "pnlIloscCylindrow", "pnlCylindrowNaCewke", "pnlPoziomObrotow", "pnlWtryskiwaczGazowy",
                          "Panel37", "Panel38", "pnlBlokadaDotryskow"}) {}
