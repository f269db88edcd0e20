#include "dialogs/FrmWskaznikPoziomuGazu.h"

TFrmWskaznikPoziomuGazu::TFrmWskaznikPoziomuGazu(QWidget* owner)
    : TSettingDialogForm(TDialogForm::GasLevel, owner,
                         {"pnlRodzajCentralki", "pnlWPG", "pnlZasilanieElektrozawor", "pnlEmuPB"}) {}
